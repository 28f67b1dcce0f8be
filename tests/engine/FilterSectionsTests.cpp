/*
 * Checks OnePole and Biquad from engine/FilterSections.h in four ways. Their process() must follow
 * the plain difference equation, with the final output and state pinned bit for bit. designBiquad
 * and designOnePole must match the analog prototype evaluated at the prewarped frequency. A
 * redesign must leave the running state alone. The two-lane form built by sideBySide must give
 * each channel the bits its scalar section gives, and storeState must hand that state back.
 */
#include "engine/FilterSections.h"
#include "tests/engine/FilterResponse.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>

namespace pellax
{
namespace
{

// A short, deterministic drive signal.
double drive (int n)
{
    // (n * 7) % 13 runs over 0..12, so values lie in -0.6..0.6 in steps of 0.1, and every 13
    // samples visit each value once because 7 and 13 are coprime: n = 0 gives -0.6, n = 1 gives
    // 0.1, n = 2 gives -0.5. Only non-negative n are used, so % never goes negative.
    return ((n * 7) % 13 - 6) * 0.1;
}

TEST (FilterSections, OnePoleFollowsItsDifferenceEquation)
{
    // From the check below, the order is b0, b1, a1, with a1 entering the recursion negated: y =
    // 0.6 x - 0.4 x1 + 0.8 y1, a pole at 0.8.
    OnePole section { 0.6, -0.4, -0.8 };
    // The test keeps its own past input and output, independent of the section's internal state
    // s1.
    double x1 = 0.0, y1 = 0.0, y = 0.0;

    for (int n = 0; n < 32; ++n)
    {
        const double x = drive (n);
        y = section.process (x);
        // The section keeps s1 rather than x1 and y1, so its rounding may differ from this form;
        // only closeness is asserted per sample, and exact bits only once at the end.
        EXPECT_NEAR (y, 0.6 * x - 0.4 * x1 + 0.8 * y1, 1e-12);
        x1 = x;
        y1 = y;
    }

    // The exact bits pin the evaluation order.
    EXPECT_EQ (y, 0x1.15cc04c6321abp-3);
    // Pinning s1 as well as y catches a change that reorders the state update without changing the
    // output.
    EXPECT_EQ (section.s1, -0x1.785bebd9a7a10p-7);
}

TEST (FilterSections, BiquadFollowsItsDifferenceEquation)
{
    // A notch-like section with its poles close to the unit circle.
    Biquad section { 0.9100024676354941, -1.6322572074159243, 0.740807106790223, -1.6322572074159243, 0.6508095744257171 };
    double x1 = 0.0, x2 = 0.0, y1 = 0.0, y2 = 0.0, y = 0.0;

    for (int n = 0; n < 32; ++n)
    {
        const double x = drive (n);
        y = section.process (x);
        EXPECT_NEAR (y, section.b0 * x + section.b1 * x1 + section.b2 * x2 - section.a1 * y1 - section.a2 * y2, 1e-12);
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
    }

    EXPECT_EQ (y, 0x1.61baf53fd4310p-2);
    EXPECT_EQ (section.s1, -0x1.22f01c7e75100p-11);
    EXPECT_EQ (section.s2, -0x1.514bcde3f6a00p-9);
}

// The bilinear transform maps the analog frequency K tan(w / 2) onto the digital w.
struct SecondOrderPrototype
{
    // The analog prototype is (a s² + b s + c) / (d s² + e s + f), with rate in Hz.
    double a, b, c, d, e, f, rate;
};

TEST (FilterSections, DesignBiquadIsTheBilinearTransform)
{
    const SecondOrderPrototype prototypes[] = {
        { 0.0, 0.0, 1.0, 2.50228e-08, 4.6200000000000005e-05, 1.0, 176400.0 },                                 // low-pass
        { 4.8399999999999995e-17, 2.42e-13, 0.0, 1.133528e-16, 2.7183639999999996e-12, 2.1e-09, 176400.0 },   // band-pass-like
        { 4.7e-17, 4.27e-13, 2.07e-09, 4.7e-17, 8.82e-13, 2.07e-09, 44100.0 },                                // notch-like
        { 0.0, 6.8e-09, 0.0001, 6.8e-14, 1.596e-08, 0.00012, 48000.0 },
        { 1.0, -3.0, 2.0, 0.5, 1.0, 4.0, 10.0 },                                                              // arbitrary, non-physical
    };

    for (const auto& p : prototypes)
    {
        Biquad section;
        // With K = 2 rate, s = j K tan(π hz / rate) is the analog frequency the bilinear transform
        // sends to hz. So the digital response at hz must equal the analog one at that s. At hz =
        // 0, s = 0 and the low-pass row gives c / f = 1.
        const double K = 2.0 * p.rate;
        designBiquad (section, p.a, p.b, p.c, p.d, p.e, p.f, K);

        for (const double hz : { 0.0, 20.0, 440.0, 3000.0, 0.3 * p.rate, 0.45 * p.rate })
        {
            const std::complex<double> s (0.0, K * std::tan (M_PI * hz / p.rate));
            const auto analog = (p.a * s * s + p.b * s + p.c) / (p.d * s * s + p.e * s + p.f);
            const auto digital = responseAt (section, hz, p.rate);
            // The tolerance is relative to |analog| with a 1e-12 floor, so zeros such as a
            // high-pass at 0 Hz or a notch centre are still checked.
            EXPECT_NEAR (std::abs (digital - analog), 0.0, 1e-9 * (std::abs (analog) + 1e-3)) << "at " << hz << " Hz";
        }
    }
}

TEST (FilterSections, DesignOnePoleIsTheBilinearTransform)
{
    struct FirstOrderPrototype
    {
        // The prototype is (num1 s + num0) / (den1 s + den0).
        double num1, num0, den1, den0, rate;
    };

    const FirstOrderPrototype prototypes[] = {
        { 0.04747, 0.0, 0.04747, 1.0, 44100.0 },                      // high-pass
        { 0.0172, 1.0, 0.0023401458425977377, 1.0, 176400.0 },       // shelf
        { 0.004699999999999999, 0.0, 0.004803399999999999, 1.0, 192000.0 },
        { 0.0, 1.0, 0.001, 1.0, 48000.0 },                           // low-pass
    };

    for (const auto& p : prototypes)
    {
        OnePole section;
        const double K = 2.0 * p.rate;
        designOnePole (section, p.num1, p.num0, p.den1, p.den0, K);

        for (const double hz : { 0.0, 5.0, 100.0, 2000.0, 0.3 * p.rate, 0.45 * p.rate })
        {
            const std::complex<double> s (0.0, K * std::tan (M_PI * hz / p.rate));
            const auto analog = (p.num1 * s + p.num0) / (p.den1 * s + p.den0);
            const auto digital = responseAt (section, hz, p.rate);
            EXPECT_NEAR (std::abs (digital - analog), 0.0, 1e-9 * (std::abs (analog) + 1e-3)) << "at " << hz << " Hz";
        }
    }
}

TEST (FilterSections, RedesignKeepsTheRunningState)
{
    Biquad biquad;
    biquad.s1 = 0.25;
    biquad.s2 = -0.125;
    // K is passed directly: 88200 = 2 × 44100.
    designBiquad (biquad, 0.0, 0.0, 1.0, 1e-8, 1e-4, 1.0, 88200.0);

    // This only shows the design wrote coefficients; the state checks are the point.
    EXPECT_NE (biquad.b0, 1.0);
    EXPECT_EQ (biquad.s1, 0.25);
    EXPECT_EQ (biquad.s2, -0.125);

    OnePole onePole;
    onePole.s1 = 0.75;
    designOnePole (onePole, 0.5, 0.0, 0.5, 1.0, 88200.0);

    EXPECT_NE (onePole.b0, 1.0);
    EXPECT_EQ (onePole.s1, 0.75);
}

// Two different channels side by side: each lane must give the bits its channel gives alone,
// and hand back exactly that channel's state.
TEST (FilterSections, LanesGiveEachChannelItsOwnBits)
{
    OnePole onePoles[2] = { { 0.6, -0.4, -0.8 }, { 0.9, 0.2, 0.35 } };
    Biquad biquads[2] = { { 0.9100024676354941, -1.6322572074159243, 0.740807106790223, -1.6322572074159243, 0.6508095744257171 },
                          { 0.2, 0.4, 0.2, -0.5, 0.25 } };

    // Each section's coefficients and state go into one lane of the pair.
    auto onePoleLanes = sideBySide (onePoles[0], onePoles[1]);
    auto biquadLanes = sideBySide (biquads[0], biquads[1]);

    for (int n = 0; n < 32; ++n)
    {
        // Lane 1 gets a shifted, scaled drive, so the two lanes never see the same input.
        const double x[2] = { drive (n), drive (n + 5) * 0.3 };
        const auto onePoleOut = onePoleLanes.process (DoubleLanes::of (x[0], x[1]));
        const auto biquadOut = biquadLanes.process (DoubleLanes::of (x[0], x[1]));

        // The scalar sections run in lockstep as the reference, one process() per sample, so their
        // state advances with the lanes.
        EXPECT_EQ (onePoleOut.lane0(), onePoles[0].process (x[0])) << n;
        EXPECT_EQ (onePoleOut.lane1(), onePoles[1].process (x[1])) << n;
        EXPECT_EQ (biquadOut.lane0(), biquads[0].process (x[0])) << n;
        EXPECT_EQ (biquadOut.lane1(), biquads[1].process (x[1])) << n;
    }

    OnePole storedOnePoles[2] = { onePoles[0], onePoles[1] };
    Biquad storedBiquads[2] = { biquads[0], biquads[1] };
    // Zeroing the copies first means matching state can only come from storeState writing it.
    storedOnePoles[0].s1 = storedOnePoles[1].s1 = 0.0;
    storedBiquads[0].s1 = storedBiquads[0].s2 = storedBiquads[1].s1 = storedBiquads[1].s2 = 0.0;
    storeState (onePoleLanes, storedOnePoles[0], storedOnePoles[1]);
    storeState (biquadLanes, storedBiquads[0], storedBiquads[1]);

    for (int k = 0; k < 2; ++k)
    {
        EXPECT_EQ (storedOnePoles[k].s1, onePoles[k].s1) << k;
        EXPECT_EQ (storedBiquads[k].s1, biquads[k].s1) << k;
        EXPECT_EQ (storedBiquads[k].s2, biquads[k].s2) << k;
    }
}

} // namespace
} // namespace pellax
