// The XML guard's walk over 300 KB documents of the shapes that make it work hardest. Each
// ends in an unfinished "&#x", so the guard walks everything, refuses, and the framework's
// reader never runs: what is timed is the walk alone. It must grow linearly with the size.
#include "engine/BoundedXml.h"

#include <benchmark/benchmark.h>

namespace
{

constexpr int documentBytes = 300 * 1024;

juce::String document (const juce::String& piece)
{
    return "<R>" + juce::String::repeatedString (piece, documentBytes / piece.getNumBytesAsUTF8()) + "&#x";
}

void walk (benchmark::State& state, const juce::String& piece)
{
    const auto text = document (piece);

    for (auto _ : state)
        benchmark::DoNotOptimize (pellax::parseBoundedXml (text));

    state.SetBytesProcessed ((int64_t) state.iterations() * (int64_t) text.getNumBytesAsUTF8());
}

} // namespace

BENCHMARK_CAPTURE (walk, Attributes, juce::String ("<a b=\"x&amp;y&#65;\" c='>'/>"));
BENCHMARK_CAPTURE (walk, Comments, juce::String ("<!-- a & b <? -->"));
BENCHMARK_CAPTURE (walk, InstructionsAheadOfElements, juce::String ("<?pi x?><a/>"));
BENCHMARK_CAPTURE (walk, TextAndReferences, juce::String ("text &lt; &#x41; &name; "));
BENCHMARK_CAPTURE (walk, Cdata, juce::String ("<![CDATA[a <b> & ]]>"));
BENCHMARK_CAPTURE (walk, NestedToTheLimit, juce::String::repeatedString ("<a>", 250) + juce::String::repeatedString ("</a>", 250));
BENCHMARK_CAPTURE (walk, MultiByteText, juce::String (juce::CharPointer_UTF8 ("gr\xc3\xbc\xc3\x9f \xe6\x97\xa5 ")));
