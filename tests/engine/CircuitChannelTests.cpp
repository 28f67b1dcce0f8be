/*
 * Tests CircuitChannel through its public fields: a default-constructed channel, a channel that
 * was prepared again after it had been played, the exact filter coefficients, the filter
 * responses, and when the tone control redesigns its filter. The member-pointer arrays onePoles
 * and biquads let one loop visit every first-order and every second-order section, so a section
 * that is not listed in them is not checked by these loops. Coefficients are compared bit for bit.
 * Frequency checks go through responseAt. Clipper tables and the solver are compared byte for byte
 * with copies built directly.
 */
#include "engine/CircuitChannel.h"
#include "tests/AllocationCounter.h"
#include "tests/engine/FilterResponse.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace pellax
{
namespace
{

// Pointers to members, so that the same loop can call process or read s1 on these sections of any
// channel instance.
constexpr OnePole CircuitChannel::*onePoles[] = {
    &CircuitChannel::inputHighPass1, &CircuitChannel::inputHighPass2, &CircuitChannel::shelf,
    &CircuitChannel::highPass3, &CircuitChannel::dcBlocker,
};

// toneBiquad is listed with the other biquads, so prepare has to clear its state too.
constexpr Biquad CircuitChannel::*biquads[] = {
    &CircuitChannel::biquadA, &CircuitChannel::biquadC, &CircuitChannel::biquadB,
    &CircuitChannel::toneBiquad, &CircuitChannel::biquadM, &CircuitChannel::biquadP,
};

// Compares raw bytes, not values, so -0.0 against 0.0 or a NaN with different bits counts as a
// difference.
bool sameBits (const void* a, const void* b, std::size_t size)
{
    return std::memcmp (a, b, size) == 0;
}

// Before any prepare, the current controls sit at zero below their targets, and appliedTone holds
// -1. That value lies outside the 0..1 range that setTone clamps to.
TEST (CircuitChannel, FreshChannelHoldsItsConstructorValues)
{
    CircuitChannel c;

    EXPECT_EQ (c.sampleRate, 44100.0);
    EXPECT_EQ (c.oversampledRampStep, 0.001);
    EXPECT_EQ (c.baseRampStep, 0.001);
    EXPECT_EQ (c.appliedTone, -1.0);
    EXPECT_EQ (c.distConductanceTarget, 7.936507936507936e-06);
    EXPECT_EQ (c.modeBlendTarget, 0.0);
    EXPECT_EQ (c.levelGainTarget, 0.5);
    EXPECT_EQ (c.distConductance, 0.0);
    EXPECT_EQ (c.modeBlend, 0.0);
    EXPECT_EQ (c.levelGain, 0.0);
    EXPECT_EQ (c.clipScale, 1.0);

    // Every section passes a signal through unchanged.
    for (const double x : { 0.5, -1.25, 3.0, 1e-3 })
    {
        // For every section to return x unchanged for both signs and for large and tiny inputs,
        // its starting coefficients must be an identity.
        for (auto section : onePoles)
            EXPECT_EQ ((c.*section).process (x), x);
        for (auto section : biquads)
            EXPECT_EQ ((c.*section).process (x), x);
    }

    // A value-initialised table is all zero bits, so construction leaves both clipper tables
    // unbuilt and prepare fills them.
    const ClipperTable zeros {};
    EXPECT_TRUE (sameBits (c.clipperTable1, zeros, sizeof zeros));
    EXPECT_TRUE (sameBits (c.clipperTable2, zeros, sizeof zeros));

    const OpAmpClipperSolver zeroSolver {};
    EXPECT_TRUE (sameBits (&c.solver, &zeroSolver, sizeof zeroSolver));
}

// A channel that has been played: its targets moved, every section and the solver carry state.
struct PlayedChannel : ::testing::Test
{
    CircuitChannel c;

    // Prepares at 48 kHz with a 4x oversampled rate. It then pulls the targets and the current
    // controls apart, so that a later prepare has something to snap. Finally it runs 64 samples of
    // a sine through every section and the solver, so that each one holds nonzero state.
    void SetUp() override
    {
        c.prepare (48000.0, 192000.0);
        c.distConductanceTarget = 2.5e-05;
        c.modeBlendTarget = 1.0;
        c.levelGainTarget = 0.8;
        c.distConductance = 1e-4;
        c.modeBlend = 0.3;
        c.levelGain = 0.1;

        for (int n = 0; n < 64; ++n)
        {
            const double x = std::sin (0.3 * n);
            for (auto section : onePoles)
                (c.*section).process (x);
            for (auto section : biquads)
                (c.*section).process (x);
            c.solver.process (x, c.distConductance, 1000.0);
        }
    }
};

// A second prepare at another rate must zero every filter state and reset the solver. It must keep
// the targets the fixture set, and jump each current control straight to its target.
TEST_F (PlayedChannel, PrepareClearsStateAndSnapsControlsToTargets)
{
    c.prepare (44100.0, 176400.0);

    for (auto section : onePoles)
        EXPECT_EQ ((c.*section).s1, 0.0);

    for (auto section : biquads)
    {
        EXPECT_EQ ((c.*section).s1, 0.0);
        EXPECT_EQ ((c.*section).s2, 0.0);
    }

    // The reference is a solver prepared at the new oversampled rate, so nothing from the 64
    // played samples may survive in c.solver.
    OpAmpClipperSolver dischargedSolver;
    dischargedSolver.prepare (176400.0);
    EXPECT_TRUE (sameBits (&c.solver, &dischargedSolver, sizeof dischargedSolver));

    EXPECT_EQ (c.distConductanceTarget, 2.5e-05);
    EXPECT_EQ (c.modeBlendTarget, 1.0);
    EXPECT_EQ (c.levelGainTarget, 0.8);
    EXPECT_EQ (c.distConductance, c.distConductanceTarget);
    EXPECT_EQ (c.modeBlend, c.modeBlendTarget);
    EXPECT_EQ (c.levelGain, c.levelGainTarget);

    EXPECT_EQ (c.sampleRate, 44100.0);
    // prepare applies a tone of 0.5, replacing the constructor's -1.
    EXPECT_EQ (c.appliedTone, 0.5);
    EXPECT_EQ (c.clipScale, 7.349969257004387);
    // Each ramp step is the increment of a 20 ms ramp at its own rate. At 44100 Hz that is 1 /
    // 882, so a control needs 882 base samples, or 3528 oversampled samples at 176400 Hz, to cross
    // a range of 1.
    EXPECT_EQ (c.baseRampStep, 1.0 / (44100.0 * 0.02));
    EXPECT_EQ (c.oversampledRampStep, 1.0 / (176400.0 * 0.02));

    // The DC blocker is designed at the base rate. Here b0 = 44100 / 44101 and b1 = -b0, so the
    // numerator cancels at DC, and a1 = -44099 / 44101.
    EXPECT_EQ (c.dcBlocker.b0, 44100.0 / (44100.0 + 1.0));
    EXPECT_EQ (c.dcBlocker.b1, -44100.0 / (44100.0 + 1.0));
    EXPECT_EQ (c.dcBlocker.a1, (1.0 - 44100.0) / (44100.0 + 1.0));
}

// An unforced setTone only replaces the coefficients. The fixture's s1 and s2 must remain, so the
// filter carries on from its current state.
TEST_F (PlayedChannel, RedesigningTheToneKeepsItsState)
{
    const double s1 = c.toneBiquad.s1, s2 = c.toneBiquad.s2;
    // Guards that the fixture really left state in the filter; otherwise the checks below would
    // pass on zeros.
    ASSERT_NE (s1, 0.0);

    c.setTone (0.9, false);
    EXPECT_EQ (c.appliedTone, 0.9);
    EXPECT_EQ (c.toneBiquad.s1, s1);
    EXPECT_EQ (c.toneBiquad.s2, s2);
}

// The clipper tables do not depend on the sample rate. Two channels at 44.1 kHz and one at 96 kHz
// must hold exactly the tables built here from fixed parameters.
TEST (CircuitChannel, EveryChannelGetsTheSameTablesAtAnyRate)
{
    ClipperTable input, output;
    buildClipperTable (input, 4700.0, 38196.13058698377, 2.5e-09, 0.0452375);
    buildClipperTable (output, 4700.0, 16000.0, 2.5e-09, 0.0452375);

    CircuitChannel channels[3];
    channels[0].prepare (44100.0, 176400.0);
    channels[1].prepare (44100.0, 176400.0);
    channels[2].prepare (96000.0, 384000.0);

    for (const auto& c : channels)
    {
        EXPECT_TRUE (sameBits (c.clipperTable1, input, sizeof input));
        EXPECT_TRUE (sameBits (c.clipperTable2, output, sizeof output));
    }
}

// The counter starts after the channels exist, so only allocations made inside prepare are
// counted. Building the tables and designing the filters must use storage the channel already
// owns.
TEST (CircuitChannel, PrepareDoesNotAllocate)
{
    CircuitChannel channels[2];
    ScopedAllocationCounter allocations;

    for (auto& c : channels)
        c.prepare (44100.0, 176400.0);

    EXPECT_EQ (allocations.count(), 0u);
}

// Bits of a literal evaluation of the designs: a reordered formula or a mistyped constant shows here.
TEST (CircuitChannel, ExactCoefficientsAt44100)
{
    CircuitChannel c;
    c.prepare (44100.0, 176400.0);

    // Forces the tone to each end of its range, so the tone design is pinned at 0 and 1 as well as
    // at prepare's 0.5.
    CircuitChannel toneEnds[2];
    for (int i = 0; i < 2; ++i)
    {
        toneEnds[i].prepare (44100.0, 176400.0);
        toneEnds[i].setTone ((double) i, true);
    }

    const struct
    {
        const char* name;
        double actual, expected;
    } coefficients[] = {
        { "inputHighPass1.b0", c.inputHighPass1.b0, 0x1.ffe0b3adbc3d4p-1 },
        { "inputHighPass1.b1", c.inputHighPass1.b1, -0x1.ffe0b3adbc3d4p-1 },
        { "inputHighPass1.a1", c.inputHighPass1.a1, -0x1.ffc1675b787a8p-1 },
        { "inputHighPass2.b0", c.inputHighPass2.b0, 0x1.fd2306149291bp-1 },
        { "inputHighPass2.b1", c.inputHighPass2.b1, -0x1.fd2306149291bp-1 },
        { "inputHighPass2.a1", c.inputHighPass2.a1, -0x1.fa460c2925237p-1 },
        { "shelf.b0", c.shelf.b0, 0x1.d5e808cdae84ap+2 },
        { "shelf.b1", c.shelf.b1, -0x1.d5c064848b3adp+2 },
        { "shelf.a1", c.shelf.a1, -0x1.fec2ddb6e5b18p-1 },
        { "highPass3.b0", c.highPass3.b0, 0x1.f4aeda9091a72p-1 },
        { "highPass3.b1", c.highPass3.b1, -0x1.f4aeda9091a72p-1 },
        { "highPass3.a1", c.highPass3.a1, -0x1.ff6566aeaabcfp-1 },
        { "biquadA.b0", c.biquadA.b0, 0x1.4ecfece92d8d9p-12 },
        { "biquadA.b1", c.biquadA.b1, 0x1.4ecfece92d8d9p-11 },
        { "biquadA.b2", c.biquadA.b2, 0x1.4ecfece92d8d9p-12 },
        { "biquadA.a1", c.biquadA.a1, -0x1.fd0224d3d8becp+0 },
        { "biquadA.a2", c.biquadA.a2, 0x1.faabb19e26144p-1 },
        { "biquadC.b0", c.biquadC.b0, 0x1.9f25fdb0277f0p-2 },
        { "biquadC.b1", c.biquadC.b1, -0x1.9958d4f016eaep-1 },
        { "biquadC.b2", c.biquadC.b2, 0x1.938bac300656bp-2 },
        { "biquadC.a1", c.biquadC.a1, -0x1.df46241dcb928p+0 },
        { "biquadC.a2", c.biquadC.a2, 0x1.bed557893eb29p-1 },
        { "biquadB.b0", c.biquadB.b0, 0x1.141259d72bb92p-1 },
        { "biquadB.b1", c.biquadB.b1, -0x1.f367413963a3bp-1 },
        { "biquadB.b2", c.biquadB.b2, 0x1.bea9cec46fd51p-2 },
        { "biquadB.a1", c.biquadB.a1, -0x1.df46241dcb928p+0 },
        { "biquadB.a2", c.biquadB.a2, 0x1.bed557893eb29p-1 },
        { "biquadM.b0", c.biquadM.b0, 0x1.d1ebd7eb8c286p-1 },
        { "biquadM.b1", c.biquadM.b1, -0x1.a1db9bbc82fdbp+0 },
        { "biquadM.b2", c.biquadM.b2, 0x1.7b4b11b09de4fp-1 },
        { "biquadM.a1", c.biquadM.a1, -0x1.a1db9bbc82fdbp+0 },
        { "biquadM.a2", c.biquadM.a2, 0x1.4d36e99c2a0d5p-1 },
        { "biquadP.b0", c.biquadP.b0, 0x1.5c681da59eb26p-2 },
        { "biquadP.b1", c.biquadP.b1, 0x1.8e50ceaff0c12p-4 },
        { "biquadP.b2", c.biquadP.b2, -0x1.f1a7d3f345042p-3 },
        { "biquadP.a1", c.biquadP.a1, -0x1.974420c7cefafp-2 },
        { "biquadP.a2", c.biquadP.a2, -0x1.79be96683a2aep-2 },
        { "toneBiquad.b0", c.toneBiquad.b0, -0x1.e9e1805397f63p-1 },
        { "toneBiquad.b1", c.toneBiquad.b1, -0x1.6cd19bf4d4707p-4 },
        { "toneBiquad.b2", c.toneBiquad.b2, 0x1.bc474cd4fd682p-1 },
        { "toneBiquad.a1", c.toneBiquad.a1, -0x1.ac201f31d8001p-1 },
        { "toneBiquad.a2", c.toneBiquad.a2, -0x1.5357be7b6799ap-4 },
        { "toneBiquad.b0 at 0", toneEnds[0].toneBiquad.b0, -0x1.4d76b0efa19fbp-2 },
        { "toneBiquad.b1 at 0", toneEnds[0].toneBiquad.b1, -0x1.45cad035eba47p-3 },
        { "toneBiquad.b2 at 0", toneEnds[0].toneBiquad.b2, 0x1.552291a9579aep-3 },
        { "toneBiquad.a1 at 0", toneEnds[0].toneBiquad.a1, -0x1.8dae5d9c48d19p-3 },
        { "toneBiquad.a2 at 0", toneEnds[0].toneBiquad.a2, -0x1.52893946db263p-1 },
        { "toneBiquad.b0 at 1", toneEnds[1].toneBiquad.b0, -0x1.7534241484401p+2 },
        { "toneBiquad.b1 at 1", toneEnds[1].toneBiquad.b1, -0x1.1c2fc3ef6bcecp+0 },
        { "toneBiquad.b2 at 1", toneEnds[1].toneBiquad.b2, 0x1.2e283318a94c5p+2 },
        { "toneBiquad.a1 at 1", toneEnds[1].toneBiquad.a1, 0x1.8173e14d88601p-4 },
        { "toneBiquad.a2 at 1", toneEnds[1].toneBiquad.a2, -0x1.5bd4623eae15fp-4 },
    };

    for (const auto& coefficient : coefficients)
        EXPECT_EQ (coefficient.actual, coefficient.expected) << coefficient.name;
}

// The first-order sections are designed at the right rate: their corners stay put when it changes.
TEST (CircuitChannel, FirstOrderCornersDoNotMoveWithTheRate)
{
    // For each high pass, the table gives the rate it is designed at, its corner, and its gain at
    // Nyquist. highPass3 runs at the oversampled rate and passes a little less than unity.
    const struct
    {
        OnePole CircuitChannel::*section;
        bool oversampled;
        double cornerHz, passGain;
    } highPasses[] = {
        { &CircuitChannel::inputHighPass1, false, 3.3527, 1.0 },
        { &CircuitChannel::inputHighPass2, false, 78.94, 1.0 },
        { &CircuitChannel::highPass3, true, 33.134, 0.004699999999999999 / 0.004803399999999999 },
        { &CircuitChannel::dcBlocker, false, 0.31831, 1.0 },
    };

    for (const double rate : { 44100.0, 96000.0 })
    {
        CircuitChannel c;
        c.prepare (rate, 4.0 * rate);

        for (const auto& h : highPasses)
        {
            const auto& section = c.*h.section;
            const double sectionRate = h.oversampled ? 4.0 * rate : rate;
            // A high pass gives exactly zero at DC and passGain / sqrt 2 at its corner. The
            // tolerance there is 1e-4 because the corners are written to only a few digits. At
            // Nyquist it gives passGain to 1e-12.
            EXPECT_EQ (std::abs (responseAt (section, 0.0, sectionRate)), 0.0);
            EXPECT_NEAR (std::abs (responseAt (section, h.cornerHz, sectionRate)), h.passGain / std::sqrt (2.0), 1e-4);
            EXPECT_NEAR (std::abs (responseAt (section, 0.5 * sectionRate, sectionRate)), h.passGain, 1e-12);
        }

        // The shelf lifts the top by exactly the factor that clipScale divides out again.
        EXPECT_NEAR (std::abs (responseAt (c.shelf, 0.0, 4.0 * rate)), 1.0, 1e-12);
        // 2 * rate is the Nyquist frequency of the oversampled rate 4 * rate, so the shelf is
        // designed at the oversampled rate and its lift at the top equals clipScale.
        EXPECT_NEAR (std::abs (responseAt (c.shelf, 2.0 * rate, 4.0 * rate)), c.clipScale, 1e-12);
    }
}

// The rows run in order on one channel, and each one depends on the appliedTone the row before
// left behind. Starting at 0.5, values 1.7 and 3.0 both clamp to 1.0, so the second of them
// changes nothing, and -2.0 clamps to 0.0. A forced call redesigns even when the value is
// unchanged.
TEST (CircuitChannel, ToneRedesignsOnlyForARealChange)
{
    const struct
    {
        double tone;
        bool force, redesigns;
        double applied;
    } steps[] = {
        { 0.5, false, false, 0.5 },
        { 0.5001, false, false, 0.5 }, // 0.5001 - 0.5 is just below 1e-4
        { 0.50011, false, true, 0.50011 },
        { 1.7, false, true, 1.0 },
        { 3.0, false, false, 1.0 },    // clamped to the same bound
        { -2.0, false, true, 0.0 },
        { 0.0, true, true, 0.0 },
        { 1e-4, false, true, 1e-4 },   // a move of exactly 1e-4 is enough
        { 0.5, true, true, 0.5 },
    };

    CircuitChannel c;
    c.prepare (44100.0, 176400.0);

    for (const auto& step : steps)
    {
        const Biquad before = c.toneBiquad;
        // The value 42 survives only if setTone leaves the coefficients alone. b0 is then
        // restored, so that the channel holds real coefficients again.
        c.toneBiquad.b0 = 42.0; // overwritten only by a redesign
        c.setTone (step.tone, step.force);

        EXPECT_EQ (c.appliedTone, step.applied) << step.tone;
        if (! step.redesigns)
        {
            EXPECT_EQ (c.toneBiquad.b0, 42.0) << step.tone;
            c.toneBiquad.b0 = before.b0;
            continue;
        }

        // A redesign must give exactly the bits of a fresh channel forced to the applied value,
        // whatever the tone was before.
        CircuitChannel reference;
        reference.prepare (44100.0, 176400.0);
        reference.setTone (step.applied, true);
        EXPECT_TRUE (sameBits (&c.toneBiquad, &reference.toneBiquad, sizeof (Biquad))) << step.tone;
    }
}

// An inverting stage with a bass gain of 2.2 at every setting; turning it up lifts the treble.
TEST (CircuitChannel, ToneKeepsTheBassAndLiftsTheTreble)
{
    CircuitChannel c;
    c.prepare (44100.0, 176400.0);
    double previousTreble = 0.0;

    for (const double tone : { 0.0, 0.25, 0.5, 0.75, 1.0 })
    {
        c.setTone (tone, true);
        // At 0 Hz the response of this stage is real. Its value is -2.2 whatever the setting.
        const auto bass = responseAt (c.toneBiquad, 0.0, 44100.0);
        EXPECT_NEAR (bass.real(), -2.2, 1e-9) << tone;

        const double treble = std::abs (responseAt (c.toneBiquad, 3000.0, 44100.0));
        // The magnitude at 3 kHz must rise strictly across the five settings. previousTreble
        // starts at 0, so the first setting only has to be nonzero.
        EXPECT_GT (treble, previousTreble) << tone;
        previousTreble = treble;
    }
}

} // namespace
} // namespace pellax
