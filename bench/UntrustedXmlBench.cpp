// The untrusted-XML reader on hostile documents, each refused within milliseconds, and on
// wide documents, whose time must grow linearly with their size.
#include "engine/UntrustedXml.h"
#include "tests/XmlDocuments.h"

#include <benchmark/benchmark.h>

namespace
{

void read (benchmark::State& state, const std::string& text)
{
    for (auto _ : state)
        benchmark::DoNotOptimize (pellax::parseUntrustedXml (text.data(), text.size()));

    state.SetBytesProcessed ((int64_t) state.iterations() * (int64_t) text.size());
}

void hostile (benchmark::State& state)
{
    const auto row = pellax::hostileXml()[(size_t) state.range (0)];
    state.SetLabel (row.what);
    read (state, pellax::withRoot (row.text, "<R>", "</R>"));
}

void siblings (benchmark::State& state)
{
    read (state, "<R>" + pellax::repeated ("<a/>", (int) state.range (0)) + "</R>");
}

// The most attributes an element may have.
void attributes (benchmark::State& state)
{
    std::string text = "<R";

    for (int i = 0; i < pellax::maxXmlAttributes; ++i)
        text += " a" + std::to_string (i) + "=\"1\"";

    read (state, text + "/>");
}

} // namespace

BENCHMARK (hostile)->DenseRange (0, (int) pellax::hostileXml().size() - 1)->Unit (benchmark::kMillisecond);
BENCHMARK (siblings)->Arg (10000)->Arg (100000)->Unit (benchmark::kMillisecond);
BENCHMARK (attributes)->Unit (benchmark::kMillisecond);
