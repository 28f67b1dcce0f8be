// The C library's math functions the sound is made with (the chain's exp and pow, the clipper
// table's sinh, and what the framework's oversampler designs its filters and measures its
// latency with) must give the same bits on every thread and every system, or the chain drifts
// apart sample by sample. The cases are arguments the sound path gives them, several where an
// x87 implementation rounds otherwise (some only at a new thread's double precision, some only
// at the main thread's extended one); the expected bits are glibc's, on x86-64 with and without
// FMA and on aarch64.
#include "tests/DoubleBits.h"

#include <juce_core/juce_core.h>

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <iterator>
#include <vector>

namespace pellax
{
namespace
{

struct Case
{
    const char* call;
    double (*evaluate) (double, double);
    double x, y;
    double expected;
};

double stdExp (double x, double) { return std::exp (x); }
double stdPow (double x, double y) { return std::pow (x, y); }
double stdPowFloat (double x, double y) { return (double) std::pow ((float) x, (float) y); }
double stdLog (double x, double) { return std::log (x); }
double stdSinh (double x, double) { return std::sinh (x); }
double stdSin (double x, double) { return std::sin (x); }
double stdCos (double x, double) { return std::cos (x); }
double stdTan (double x, double) { return std::tan (x); }
double complexExpReal (double x, double y) { return std::exp (std::complex<double> (x, y)).real(); }
double complexExpImag (double x, double y) { return std::exp (std::complex<double> (x, y)).imag(); }
double complexArg (double x, double y) { return std::arg (std::complex<double> (x, y)); }

const Case cases[] = {
    { "exp", stdExp, -0x1.28e04f7512157p+2, 0.0, 0x1.3ce0c598693c6p-7 },
    { "exp", stdExp, 0x1.06eb0be5c566bp+3, 0.0, 0x1.ce8c536a877a2p+11 },
    { "exp", stdExp, -0x1.007895eae4bebp+3, 0.0, 0x1.5a9e3dd83c798p-12 },
    { "pow", stdPow, 0x1.42d205314a5b8p-5, 9.0, 0x1.0202ec8b5e7d5p-42 },
    { "pow", stdPow, 0x1.42d205314a5b8p-5, 72.0, 0x1.108a790087429p-336 },
    { "pow", stdPow, 0x1.4e4553989a7bcp-6, 0.25, 0x1.8301f75bec31p-2 },
    { "pow", stdPow, 0x1.e666666666667p-1, 1.5, 0x1.da158610d72cdp-1 },
    { "powf", stdPowFloat, 10.0, -4.5, 0x1.094566p-15 },
    { "log", stdLog, 0x1.203afac982d98p-54, 0.0, -0x1.2a7dacf885bfdp+5 },
    { "sinh", stdSinh, 0x1.2274483230f09p+1, 0.0, 0x1.322d1eeeb07bdp+2 },
    { "sinh", stdSinh, 0x1.a8d4385eadf7ep+3, 0.0, 0x1.1ca853b69866ep+18 },
    { "sin", stdSin, 0x1.0c152382d7365p+0, 0.0, 0x1.bb67ae8584caap-1 },
    { "sin", stdSin, 0x1.921fb54442d18p+3, 0.0, -0x1.1a62633145c07p-51 },
    { "cos", stdCos, 0x1.0c152382d7365p+1, 0.0, -0x1.ffffffffffffcp-2 },
    { "tan", stdTan, 0x1.319d37fbe8d5fp-1, 0.0, 0x1.5bf470a56c8b6p-1 },
    { "exp (complex).real", complexExpReal, -0.0, -0x1.496b7c53c5b02p-11, 0x1.fffff9606a38ep-1 },
    { "exp (complex).imag", complexExpImag, -0.0, -0x1.496b7c53c5b02p-11, -0x1.496b7ae82073dp-11 },
    { "arg (complex)", complexArg, 0x1.ffffcc401bac6p+0, -0x1.cd67a63ce72c9p-9, -0x1.cd67b5a5a188ep-10 },
};

std::vector<double> evaluateCases()
{
    std::vector<double> results;

    for (const auto& c : cases)
    {
        // Read at run time: the compiler would fold a call on known constants with its own
        // exact arithmetic, leaving the library untested.
        const volatile double x = c.x, y = c.y;
        results.push_back (c.evaluate (x, y));
    }

    return results;
}

void expectTheReferenceBits (const std::vector<double>& results)
{
    ASSERT_EQ (results.size(), std::size (cases));

    for (size_t i = 0; i < results.size(); ++i)
        EXPECT_EQ (bitsOf (results[i]), bitsOf (cases[i].expected))
            << cases[i].call << " (" << std::hexfloat << cases[i].x << ", " << cases[i].y << ") gave "
            << results[i] << ", not " << cases[i].expected;
}

// The audio device plays on a thread of its own, whose floating-point settings are its own:
// a new Windows thread's x87 unit rounds to double precision, the main thread's to extended.
class EvaluatingThread : public juce::Thread
{
public:
    EvaluatingThread() : juce::Thread ("MathFunctionsTests") {}

    void run() override { results = evaluateCases(); }

    std::vector<double> results;
};

TEST (MathFunctions, GiveTheReferenceBitsOnTheMainThread)
{
    expectTheReferenceBits (evaluateCases());
}

TEST (MathFunctions, GiveTheReferenceBitsOnANewThread)
{
    EvaluatingThread thread;
    ASSERT_TRUE (thread.startThread());
    ASSERT_TRUE (thread.waitForThreadToExit (-1));
    expectTheReferenceBits (thread.results);
}

} // namespace
} // namespace pellax
