#include "engine/OpAmpClipperSolver.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>

namespace pellax
{
namespace
{

constexpr double modeOneResistance = 149.97750337449384;
constexpr double modeTwoResistance = 1000000.0;
constexpr double halfDistConductance = 1.1187140452962738e-05;

OpAmpClipperSolver preparedSolver()
{
    OpAmpClipperSolver solver;
    solver.prepare (176400.0);
    return solver;
}

bool sameBits (const OpAmpClipperSolver& a, const OpAmpClipperSolver& b)
{
    return std::memcmp (&a, &b, sizeof a) == 0;
}

// A sawtooth of +-0.2 V: enough to reach the soft rails and make Newton fall back to bisection.
double sawtooth (int n)
{
    return ((n % 40) - 20) * 0.01;
}

TEST (OpAmpClipperSolver, ConstantsAt176400)
{
    OpAmpClipperSolver solver;
    solver.cap2Voltage = solver.cap1Current = solver.lastDiodeT = solver.opAmpState = 1.0; // prepare discharges
    solver.prepare (176400.0);

    EXPECT_DOUBLE_EQ (solver.cap1Conductance, 3.528e-05);
    EXPECT_DOUBLE_EQ (solver.cap2Conductance, 0.077616);
    EXPECT_DOUBLE_EQ (solver.cap3Conductance, 4.4e-09 * 176400.0);
    EXPECT_DOUBLE_EQ (solver.cap2SeriesConductance, 1.0 / (1.0 / 0.077616 + 1000.0));
    EXPECT_NEAR (solver.opAmpInputGain, 6.381665, 1e-6);
    EXPECT_NEAR (solver.opAmpPoleCoefficient, 0.974686, 1e-6);
    EXPECT_EQ (solver.diodeTLimit, std::asinh (2e8));
    EXPECT_NEAR (solver.diodeTLimit, 19.806975, 1e-6);
    EXPECT_DOUBLE_EQ (solver.cap3Resistance * solver.cap3Conductance, 1.0);
    EXPECT_DOUBLE_EQ (solver.cap2SeriesResistance * solver.cap2SeriesConductance, 1.0);
    EXPECT_DOUBLE_EQ (solver.cap2HistoryScale * solver.cap2Conductance, solver.cap2SeriesConductance);

    // One ampere through the diodes at the ends of the bracket.
    EXPECT_NEAR (2.5e-09 * 2.0 * std::sinh (solver.diodeTLimit), 1.0, 1e-12);

    for (const double state : { solver.cap2Voltage, solver.cap2Current, solver.cap1Voltage, solver.cap1Current,
                                solver.cap3Voltage, solver.cap3Current, solver.lastDiodeT, solver.opAmpState })
        EXPECT_EQ (state, 0.0);
}

TEST (OpAmpClipperSolver, SilenceAtRestStaysAtRest)
{
    auto solver = preparedSolver();
    const auto atRest = solver;

    for (int n = 0; n < 10; ++n)
        EXPECT_EQ (solver.process (0.0, halfDistConductance, modeOneResistance), 0.0);

    EXPECT_TRUE (sameBits (solver, atRest));
}

// Starting from a sample's own solution, the first pass already meets the residual test:
// the same sample solves to the same bits and leaves lastDiodeT where it was.
TEST (OpAmpClipperSolver, StartingAtTheSolutionKeepsIt)
{
    auto solver = preparedSolver();

    for (int n = 0; n < 300; ++n)
    {
        const double x = sawtooth (n);
        auto again = solver;
        const double first = solver.process (x, halfDistConductance, modeOneResistance);

        again.lastDiodeT = solver.lastDiodeT;
        EXPECT_EQ (again.process (x, halfDistConductance, modeOneResistance), first) << n;
        EXPECT_EQ (again.lastDiodeT, solver.lastDiodeT) << n;
    }
}

// Bits of a literal evaluation of the iteration; any reordering of its arithmetic shows here.
TEST (OpAmpClipperSolver, ExactTrajectory)
{
    auto solver = preparedSolver();
    const struct
    {
        int index;
        double output;
    } checkpoints[] = {
        { 0, -0x1.518589371146dp-1 },  { 1, -0x1.2eb77a7dcff8dp+0 }, { 37, 0x1.158f46922a052p+1 },
        { 99, -0x1.e6ca5455a9963p-1 }, { 100, -0x1.54057d1bfd58ap-1 }, { 120, 0x1.c76e32a6fa2ccp+1 },
        { 149, 0x1.69aa012ba5478p+1 }, { 150, 0x1.f09c6ddc814f4p-1 },  { 199, 0x1.668ac6ac48519p-2 },
    };

    double outputs[200];
    for (int n = 0; n < 200; ++n)
        outputs[n] = solver.process (sawtooth (n),
                                     n < 150 ? halfDistConductance : 0.001,
                                     n < 100 ? modeOneResistance : modeTwoResistance);

    for (const auto& c : checkpoints)
        EXPECT_EQ (outputs[c.index], c.output) << "sample " << c.index;

    EXPECT_EQ (solver.lastDiodeT, 0x1.66cf2c1083a0ep+2);
    EXPECT_EQ (solver.opAmpState, 0x1.49c3099ed0617p-2);
    EXPECT_EQ (solver.cap3Voltage, -0x1.8dc47e0ef006ap-1);
}

// Far beyond the rails Newton cannot settle within 16 passes: the output is the last
// evaluated one, and t keeps the last (unevaluated) update as the next starting point.
TEST (OpAmpClipperSolver, RunningOutOfPassesKeepsTheLastUpdate)
{
    auto solver = preparedSolver();
    solver.cap2Voltage = -0x1.4562d2ee6a14fp+0;
    solver.cap2Current = 0x1.1adfaf3976774p-9;
    solver.cap1Voltage = 0x1.5b3fc525e4274p+1;
    solver.cap1Current = 0x1.3369a56cda30ap-11;
    solver.cap3Voltage = 0x1.bc9d0b6f23c26p+1;
    solver.cap3Current = -0x1.2b1ffdc865da6p-10;
    solver.lastDiodeT = -0x1.a0ff7c7bd16e3p+3;
    solver.opAmpState = 0x1.f0d1b8cf8ce58p+991;

    EXPECT_EQ (solver.process (-0x1.6dab26941eecap+265, 1.0 / 251000.0, modeTwoResistance), 3.6);
    EXPECT_EQ (solver.lastDiodeT, 0x1.c5960e98e4208p+2);
    EXPECT_EQ (solver.opAmpState, 0x1.e43e23bbbfd9ap+991);
}

TEST (OpAmpClipperSolver, NonFiniteInputActsAsSilence)
{
    const double specials[] = { std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                                -std::numeric_limits<double>::infinity() };

    for (const double special : specials)
    {
        auto solver = preparedSolver();
        for (int n = 0; n < 50; ++n)
            solver.process (sawtooth (n), halfDistConductance, modeOneResistance);

        auto silent = solver;
        const double output = solver.process (special, halfDistConductance, modeOneResistance);
        EXPECT_EQ (output, silent.process (0.0, halfDistConductance, modeOneResistance)) << special;
        EXPECT_TRUE (sameBits (solver, silent)) << special;
    }
}

// Whatever arrives (tiny, up to 1e300, NaN or infinite, at any dist and mode), the output stays
// within the rails, the diode variable within its bracket, and no state goes non-finite.
TEST (OpAmpClipperSolver, StaysBoundedForAnyInput)
{
    std::mt19937_64 random (5);
    std::uniform_real_distribution<double> unit (0.0, 1.0);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double infinity = std::numeric_limits<double>::infinity();
    auto solver = preparedSolver();

    for (int n = 0; n < 30000; ++n)
    {
        double x = std::pow (10.0, 610.0 * unit (random) - 310.0) * (unit (random) < 0.5 ? -1.0 : 1.0);
        if (n % 97 == 0) x = nan;
        if (n % 89 == 0) x = (n % 2 == 0 ? infinity : -infinity);
        if (n % 3 == 0) x = 4.0 * unit (random) - 2.0; // keep the network moving between the extremes

        const double gD = 1.0 / (std::pow (unit (random), 1.5) * 250000.0 + 1000.0);
        const double Rm = 999850.0224966255 * unit (random) + modeOneResistance;
        const double y = solver.process (x, gD, Rm);

        ASSERT_TRUE (std::isfinite (y)) << x;
        ASSERT_LE (std::abs (y), 3.6) << x;
        ASSERT_LE (std::abs (solver.lastDiodeT), solver.diodeTLimit) << x;

        for (const double state : { solver.cap2Voltage, solver.cap2Current, solver.cap1Voltage, solver.cap1Current,
                                    solver.cap3Voltage, solver.cap3Current, solver.opAmpState })
            ASSERT_TRUE (std::isfinite (state)) << x;
    }
}

} // namespace
} // namespace pellax
