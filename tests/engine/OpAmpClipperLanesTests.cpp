// The two-lane solver must give each lane exactly what a lone solver gives: the same output
// and the same state, bit for bit, however differently the two lanes iterate. The oracle is a
// literal scalar evaluation of the iteration that also tells how it ended.
#include "engine/OpAmpClipperSolver.h"
#include "engine/SoftKneeLimit.h"
#include "tests/DoubleBits.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>

namespace pellax
{
namespace
{

// This records which test ended solveLiterally's iteration: a small residual, a small step, or all
// 16 passes used.
enum class Exit
{
    residual,
    step,
    passLimit
};

struct Call
{
    double input, distConductance, modeResistance;
};

// passes counts the evaluated passes, 1..16. output is H from the last pass.
struct Outcome
{
    double output;
    int passes;
    Exit exit;
};

// This runs a bracketed Newton iteration on the diode variable t, for one sample, in scalar form.
// It then writes the solver's state from the last pass exactly as the lanes are expected to, so
// the two records can be compared byte for byte. The capacitor histories are folded into o, m and
// q once, before the loop. G is 2.5e-9 × (e^t - e^-t), and dG is its derivative.
Outcome solveLiterally (OpAmpClipperSolver& s, const Call& call)
{
    // A NaN or infinite input is solved as 0, so the fault inputs RandomCalls makes cannot spread
    // into the state.
    const double x = std::isfinite (call.input) ? call.input : 0.0;
    const double gD = call.distConductance;
    const double Rm = call.modeResistance;
    const double o = (-(s.cap2Conductance * s.cap2Voltage + s.cap2Current)) * s.cap2HistoryScale;
    const double m = -(s.cap1Conductance * s.cap1Voltage + s.cap1Current);
    const double q = (-(s.cap3Conductance * s.cap3Voltage + s.cap3Current)) * s.cap3Resistance;
    const double bp = s.cap1Conductance + gD;
    const double bh = bp + s.cap2SeriesConductance;
    const double lc = s.cap3Resistance + Rm;

    // t starts from the previous sample's value, inside the bracket ±diodeTLimit. prevW = 1e300
    // lets the first Newton step pass the shrinking-residual test.
    double t = s.lastDiodeT, lo = -s.diodeTLimit, hi = s.diodeTLimit, prevW = 1e300;
    double G = 0.0, v = 0.0, E = 0.0, D = 0.0, C = 0.0, B = 0.0, H = 0.0;
    // The pass-limit outcome stands unless a break replaces it.
    Outcome outcome { 0.0, 16, Exit::passLimit };

    for (int pass = 0; pass < 16; ++pass)
    {
        const double I = std::exp (t);
        const double invI = 1.0 / I;
        G = (I - invI) * 2.5e-09;
        const double dG = (invI + I) * 2.5e-09;
        v = t * 0.0452375;
        E = (G * lc + v) - q;
        const double P = (G + m) - o;
        D = (E * bp + P) * s.cap2SeriesResistance;
        const double L = (E * bh + P) * s.cap2SeriesResistance;
        C = (x - D) * s.opAmpInputGain;
        B = C + s.opAmpState;
        double M;
        // softKneeLimit also writes M, which enters the Jacobian J below.
        H = softKneeLimit (B, 3.6, 0.8, M);
        const double res = H - L;
        const double A = std::abs (L) + 3.6;
        const double w = std::abs (res);

        // Convergence is tested before the bracket moves. With L = 0 the bound is 3.6e-9.
        if (A * 1e-09 >= w)
        {
            outcome = { 0.0, pass + 1, Exit::residual };
            break;
        }

        // The residual's sign decides which end of the bracket t replaces. A zero residual never
        // reaches here, because A is at least 3.6.
        if (res > 0.0)
            lo = std::max (lo, t);
        else
            hi = std::min (hi, t);

        const double N = dG * lc + 0.0452375;
        const double J = ((N * bp + dG) * (-M * s.opAmpInputGain)) * s.cap2SeriesResistance - (N * bh + dG) * s.cap2SeriesResistance;
        double tn = t - res / J;

        // The midpoint is used when the Newton point leaves the open bracket or the residual has
        // not shrunk. The negated test also sends a NaN tn (from J = 0) to the midpoint, since
        // every comparison with NaN is false.
        if (! (lo < tn && tn < hi && w < prevW))
            tn = (hi + lo) * 0.5;

        prevW = w;
        const double step = std::abs (tn - t);
        t = tn;

        // The step bound is relative: tn = 2 allows steps up to 3e-12. t already holds tn here, so
        // the state keeps it.
        if ((std::abs (tn) + 1.0) * 1e-12 >= step)
        {
            outcome = { 0.0, pass + 1, Exit::step };
            break;
        }
    }

    // On a step exit, lastDiodeT holds the updated t, while H, E, D, G and v belong to the t
    // evaluated before it.
    s.lastDiodeT = t;
    s.opAmpState = B * s.opAmpPoleCoefficient + C;
    s.cap1Voltage = E;
    s.cap1Current = s.cap1Conductance * E + m;
    s.cap2Current = s.cap2SeriesConductance * D + o;
    s.cap2Voltage = D - (s.cap2SeriesConductance * D + o) * 1000.0;
    s.cap3Current = G;
    s.cap3Voltage = (E - G * Rm) - v;
    outcome.output = H;
    return outcome;
}

// Whole-record memcmp compares every byte, padding included, and tells -0.0 from 0.0 and one NaN
// from another.
bool sameRecord (const OpAmpClipperSolver& a, const OpAmpClipperSolver& b)
{
    return std::memcmp (&a, &b, sizeof a) == 0;
}

double lane (DoubleLanes value, int index)
{
    return index == 0 ? value.lane0() : value.lane1();
}

OpAmpClipperSolver preparedSolver (double oversampledRate)
{
    OpAmpClipperSolver solver;
    solver.prepare (oversampledRate);
    return solver;
}

// How the pairs of lanes ended, so a test can show it reached every way of leaving.
struct Coverage
{
    int residualExits = 0, stepExits = 0, passLimitExits = 0;
    int unequalPassCounts = 0, stepExitsWhileTheOtherWentOn = 0;

    void add (const Outcome& a, const Outcome& b)
    {
        for (const auto* o : { &a, &b })
        {
            residualExits += o->exit == Exit::residual;
            stepExits += o->exit == Exit::step;
            passLimitExits += o->exit == Exit::passLimit;
        }

        unequalPassCounts += a.passes != b.passes;
        // This counts pairs where one lane left on the step test while the other needed more
        // passes, the case where the lanes must stop updating one side.
        stepExitsWhileTheOtherWentOn += (a.exit == Exit::step && b.passes > a.passes) || (b.exit == Exit::step && a.passes > b.passes);
    }
};

// States a solver can be left in by any history, extremes included: these reach the step test
// and the pass limit, which ordinary audio never does.
struct RandomCalls
{
    // Seeded by each test, so every run draws the same sequence.
    std::mt19937_64 random;
    std::uniform_real_distribution<double> unit { 0.0, 1.0 };

    double signedPowerOfTen (double lowest, double highest)
    {
        // The magnitude is log-uniform between 10^lowest and 10^highest, with a random sign: (-3,
        // 2) spans 1e-3 to 1e2. Each call consumes two draws.
        return std::pow (10.0, lowest + (highest - lowest) * unit (random)) * (unit (random) < 0.5 ? -1.0 : 1.0);
    }

    void scramble (OpAmpClipperSolver& s)
    {
        s.cap2Voltage = signedPowerOfTen (-3.0, 2.0);
        s.cap2Current = signedPowerOfTen (-6.0, 0.0);
        s.cap1Voltage = signedPowerOfTen (-3.0, 2.0);
        s.cap1Current = signedPowerOfTen (-6.0, 0.0);
        s.cap3Voltage = signedPowerOfTen (-3.0, 2.0);
        s.cap3Current = signedPowerOfTen (-6.0, 0.0);
        s.lastDiodeT = (2.0 * unit (random) - 1.0) * s.diodeTLimit;
        s.opAmpState = signedPowerOfTen (-3.0, 3.0);
    }

    Call call (int n)
    {
        double input = signedPowerOfTen (-3.0, 3.0);
        // The random draw still happens, so faults do not shift the sequence. n = 0 hits both
        // tests, and -inf, applied second, wins.
        if (n % 101 == 0) input = std::numeric_limits<double>::quiet_NaN();
        if (n % 103 == 0) input = -std::numeric_limits<double>::infinity();

        // u = 0 gives 1/1000 and u = 1 gives 1/251000, the lowDist and fullDist used below.
        const double distConductance = 1.0 / (std::pow (unit (random), 1.5) * 250000.0 + 1000.0);
        // The linear map sends u = 0 to about 149.98 and u = 1 to 1e6, the same map streamCall
        // applies to its blend.
        const double modeResistance = unit (random) < 0.5 ? 1000000.0 : 999850.0224966255 * unit (random) + 149.97750337449384;
        return { input, distConductance, modeResistance };
    }
};

// From scrambled states, a few samples through the same lanes each time, so that a lane
// which left on the step test must also start its next sample right.
// One call on both lanes and on the two literal solvers; the outputs must agree bit for bit.
::testing::AssertionResult stepBoth (OpAmpClipperLanes& lanes, OpAmpClipperSolver& expected0, OpAmpClipperSolver& expected1,
                                     const Call& call0, const Call& call1, Coverage& coverage)
{
    // The literal solvers go first. Each call advances the state of both the copies and the lanes
    // by one sample.
    const auto outcome0 = solveLiterally (expected0, call0);
    const auto outcome1 = solveLiterally (expected1, call1);
    coverage.add (outcome0, outcome1);

    const auto output = lanes.process (DoubleLanes::of (call0.input, call1.input),
                                       DoubleLanes::of (call0.distConductance, call1.distConductance),
                                       DoubleLanes::of (call0.modeResistance, call1.modeResistance));

    // Comparing bit patterns makes NaN outputs and signed zeros count as equal only when
    // identical.
    for (int k = 0; k < 2; ++k)
        if (bitsOf (lane (output, k)) != bitsOf ((k == 0 ? outcome0 : outcome1).output))
            return ::testing::AssertionFailure() << "lane " << k << ": " << lane (output, k) << " vs " << (k == 0 ? outcome0 : outcome1).output;

    return ::testing::AssertionSuccess();
}

TEST (OpAmpClipperLanes, EachLaneMatchesALoneSolverFromAnyState)
{
    RandomCalls calls { std::mt19937_64 (11) };
    Coverage coverage;

    for (int run = 0; run < 15000; ++run)
    {
        // Two rates, so that the lanes' constants differ too.
        auto first = preparedSolver (176400.0), second = preparedSolver (192000.0);
        calls.scramble (first);
        calls.scramble (second);
        // The copies are taken after scrambling. store() must write the lanes' state back into
        // first and second, which are then compared whole with the copies.
        auto expected0 = first, expected1 = second;
        OpAmpClipperLanes lanes (first, second);

        for (int n = 0; n < 3; ++n)
        {
            // Each run uses six consecutive call indices, so NaN and -inf inputs land on one lane
            // at a time.
            const auto call0 = calls.call (6 * run + 2 * n), call1 = calls.call (6 * run + 2 * n + 1);
            ASSERT_TRUE (stepBoth (lanes, expected0, expected1, call0, call1, coverage)) << run << ' ' << n;
        }

        lanes.store();
        ASSERT_TRUE (sameRecord (first, expected0)) << run;
        ASSERT_TRUE (sameRecord (second, expected1)) << run;
    }

    // These show the scrambled states really reach every way of leaving, including lanes that stop
    // on different passes.
    EXPECT_GT (coverage.residualExits, 0);
    EXPECT_GT (coverage.stepExits, 0);
    EXPECT_GT (coverage.passLimitExits, 0);
    EXPECT_GT (coverage.unequalPassCounts, 0);
    EXPECT_GT (coverage.stepExitsWhileTheOtherWentOn, 0);
}

// Signals as the chain delivers them, per lane.
double sawtooth (int n) { return ((n % 40) - 20) * 0.01; }
double pluck (int n) { return 0.3 * std::sin (n * 0.013) * std::exp (-(n % 6000) * 4e-4) + 0.05 * std::sin (n * 0.21); }
double loudChord (int n) { return 1.5 * std::sin (n * 0.007) + 0.8 * std::sin (n * 0.0093) - 0.4 * std::sin (n * 0.031); }
double silence (int) { return 0.0; }
double withFaults (int n) { return n % 97 == 13 ? std::numeric_limits<double>::quiet_NaN() : pluck (n); }

struct LaneSetting
{
    double (*signal) (int);
    double distFrom, distTo; // the dist conductance glides between these over the stream
    double modeFrom, modeTo; // and the mode blend likewise
};

struct StreamCase
{
    const char* name;
    LaneSetting lanes[2];
};

// lowDist and fullDist are the ends of RandomCalls' conductance range.
constexpr double lowDist = 0.001, halfDist = 1.1187140452962738e-05, fullDist = 1.0 / 251000.0;

const StreamCase streamCases[] = {
    { "sawtooth, mode I against mode II", { { sawtooth, halfDist, halfDist, 0.0, 0.0 }, { sawtooth, halfDist, halfDist, 1.0, 1.0 } } },
    { "pluck against a loud chord", { { pluck, halfDist, halfDist, 0.0, 0.0 }, { loudChord, fullDist, fullDist, 1.0, 1.0 } } },
    { "gliding dist and mode, opposite ways", { { pluck, lowDist, fullDist, 0.0, 1.0 }, { loudChord, fullDist, lowDist, 1.0, 0.0 } } },
    { "silence against faults", { { silence, halfDist, halfDist, 0.0, 0.0 }, { withFaults, fullDist, fullDist, 1.0, 1.0 } } },
};

Call streamCall (const LaneSetting& setting, int n, int length)
{
    // progress runs from 0 to (length - 1) / length, so the To values are approached but never
    // reached.
    const double progress = (double) n / length;
    const double blend = setting.modeFrom + (setting.modeTo - setting.modeFrom) * progress;
    return { setting.signal (n), setting.distFrom + (setting.distTo - setting.distFrom) * progress,
             999850.0224966255 * blend + 149.97750337449384 };
}

// One set of lanes lives through a run of samples, as in a block, and carries what it knows
// about exp(t) from sample to sample; runs of every length, one sample included.
TEST (OpAmpClipperLanes, LongLivedLanesMatchLoneSolversOnAudio)
{
    constexpr int length = 12000;
    // New lanes are built for each run from first and second, so every run boundary tests the
    // hand-off through store(), single-sample runs included.
    const int runLengths[] = { 1, 2, 64, 511, 7, 2048, 3 };

    for (const auto& c : streamCases)
    {
        auto first = preparedSolver (192000.0), second = preparedSolver (192000.0);
        auto expected0 = first, expected1 = second;
        Coverage coverage;
        int n = 0;

        for (int run = 0; n < length; ++run)
        {
            OpAmpClipperLanes lanes (first, second);

            for (const int end = std::min (length, n + runLengths[run % 7]); n < end; ++n)
            {
                const auto call0 = streamCall (c.lanes[0], n, length), call1 = streamCall (c.lanes[1], n, length);
                ASSERT_TRUE (stepBoth (lanes, expected0, expected1, call0, call1, coverage)) << c.name << ", sample " << n;
            }

            lanes.store();
            ASSERT_TRUE (sameRecord (first, expected0)) << c.name << ", sample " << n;
            ASSERT_TRUE (sameRecord (second, expected1)) << c.name << ", sample " << n;
        }

        // The case whose lane 0 is silent is exempt from the unequal-pass-count check.
        if (c.lanes[0].signal != silence)
        {
            EXPECT_GT (coverage.unequalPassCounts, 0) << c.name;
        }
    }
}

// One solver runs as lane 0 with lane 1 repeating it: the lone process() and long-lived
// single lanes both match the literal iteration, from ordinary and from extreme states.
TEST (OpAmpClipperLanes, OneSolverAloneMatchesTheLiteralIteration)
{
    RandomCalls calls { std::mt19937_64 (23) };
    // All three start from one prepared state. viaProcess uses the scalar process(), viaLanes a
    // single-solver lanes object, and expected the literal iteration.
    auto viaProcess = preparedSolver (176400.0), viaLanes = viaProcess, expected = viaProcess;

    for (int block = 0; block < 40; ++block)
    {
        // Every fourth block resets all three to one scrambled state, reaching extremes that audio
        // input does not.
        if (block % 4 == 3)
        {
            calls.scramble (expected);
            viaProcess = viaLanes = expected;
        }

        OpAmpClipperLanes single (viaLanes);

        for (int n = 0; n < 300; ++n)
        {
            // Even blocks continue the gliding stream; odd blocks use random calls. Those restart
            // at n = 0 each block, so block sample 0 is -inf, and 101 and 206 give NaN and -inf.
            const auto call = block % 2 == 0 ? streamCall (streamCases[2].lanes[0], block * 300 + n, 12000) : calls.call (n);
            const auto outcome = solveLiterally (expected, call);
            const auto fromLanes = single.process (DoubleLanes::of (call.input), DoubleLanes::of (call.distConductance), DoubleLanes::of (call.modeResistance));

            ASSERT_EQ (bitsOf (viaProcess.process (call.input, call.distConductance, call.modeResistance)), bitsOf (outcome.output)) << block << ' ' << n;
            // viaProcess's full record is checked every sample. viaLanes is checked only after
            // store() at the block's end.
            ASSERT_TRUE (sameRecord (viaProcess, expected)) << block << ' ' << n;
            ASSERT_EQ (bitsOf (lane (fromLanes, 0)), bitsOf (outcome.output)) << block << ' ' << n;
        }

        single.store();
        ASSERT_TRUE (sameRecord (viaLanes, expected)) << block;
    }
}

} // namespace
} // namespace pellax
