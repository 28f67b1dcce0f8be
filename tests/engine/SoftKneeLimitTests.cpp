/*
 * Checks softKneeLimit, which maps an input through a limit and a knee fraction, against exact
 * values, against random shape properties, and for continuity at the knee point knee * limit. The
 * four-argument overload also reports the slope. The tests require that slope to match the
 * three-argument value and a central-difference derivative.
 */
#include "engine/SoftKneeLimit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace pellax
{
namespace
{

TEST (SoftKneeLimit, TellingValues)
{
    const struct
    {
        // The expected values are compared with EXPECT_EQ, so each one must be exact to the last
        // bit. That is why the curved cases are written as hex floats.
        double x, limit, knee, expected;
    } cases[] = {
        { 2.88, 3.6, 0.8, 2.88 },                    // 2.88 / 3.6 rounds to just below the knee
        { -2.0, 3.6, 0.8, -2.0 },
        { 3.0, 3.6, 0.8, 0x1.7dce434a9b101p+1 },     // 2.98286
        { -4.0, 3.6, 0.8, -0x1.a8bcc5ad30876p+1 },   // -3.31826
        { 1e20, 3.6, 0.8, 3.6 },
        { -1e20, 3.6, 0.8, -3.6 },
        { 0.0, 1.0390871084001958, 0.75, 0.0 },
    };

    for (const auto& c : cases)
        EXPECT_EQ (softKneeLimit (c.x, c.limit, c.knee), c.expected) << c.x;

    // These repeat the two curved cases at a readable tolerance, so a mismatch can be judged
    // without reading hex.
    EXPECT_NEAR (softKneeLimit (3.0, 3.6, 0.8), 2.98286, 1e-5);
    EXPECT_NEAR (softKneeLimit (-4.0, 3.6, 0.8), -3.31826, 1e-5);
}

// Odd, rising, bounded by the limit, and the slope it reports is its derivative.
TEST (SoftKneeLimit, ShapeAndSlope)
{
    std::mt19937_64 random (3);
    std::uniform_real_distribution<double> unit (0.0, 1.0);

    for (int n = 0; n < 20000; ++n)
    {
        const double limit = 0.1 + 5.0 * unit (random);
        const double knee = 0.95 * unit (random);
        // Magnitudes span limit * 0.01 to limit * 10, so inputs fall below the knee, inside the
        // curve and far beyond the limit. Even and odd n alternate the sign.
        const double x = limit * std::pow (10.0, 3.0 * unit (random) - 2.0) * (n % 2 == 0 ? 1.0 : -1.0);

        double slope;
        const double y = softKneeLimit (x, limit, knee, slope);
        EXPECT_EQ (y, softKneeLimit (x, limit, knee));
        EXPECT_EQ (softKneeLimit (-x, limit, knee), -y);
        EXPECT_LE (std::abs (y), limit);
        EXPECT_LE (std::abs (y), std::abs (x));

        // Scaling the step to |x| keeps the central difference at a similar relative precision for
        // every magnitude.
        const double h = 1e-6 * std::abs (x);
        const double numeric = (softKneeLimit (x + h, limit, knee) - softKneeLimit (x - h, limit, knee)) / (2.0 * h);
        EXPECT_NEAR (slope, numeric, 1e-5) << x << " " << limit << " " << knee;
        EXPECT_GT (slope, 0.0);
        EXPECT_LE (slope, 1.0);
    }
}

TEST (SoftKneeLimit, KneeIsSmooth)
{
    const double limit = 4.020002259870154, knee = 0.75;
    const double kneePoint = knee * limit;

    for (const double offset : { 1e-9, 1e-6 })
    {
        double below, above;
        const double yBelow = softKneeLimit (kneePoint - offset, limit, knee, below);
        const double yAbove = softKneeLimit (kneePoint + offset, limit, knee, above);
        // Over a width of 2 * offset the output must rise by about 2 * offset. This means there is
        // no jump in value across the knee point.
        EXPECT_NEAR (yAbove - yBelow, 2.0 * offset, 1e-5 * offset + 1e-15);
        // Below the knee the slope is exactly 1, which matches the first test case returning 2.88
        // and -2.0 unchanged.
        EXPECT_EQ (below, 1.0);
        // The tolerance grows with offset over the curve width (1 - knee) * limit. For example,
        // 0.25 * 4.02 ≈ 1.005, so an offset of 1e-6 allows about 3.98e-6.
        EXPECT_NEAR (above, 1.0, 4.0 * offset / ((1.0 - knee) * limit));
    }
}

} // namespace
} // namespace pellax
