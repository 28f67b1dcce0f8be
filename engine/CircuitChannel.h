#pragma once

#include "engine/ClipperTable.h"
#include "engine/FilterSections.h"
#include "engine/OpAmpClipperSolver.h"
#include "engine/SoftKneeLimit.h"

namespace pellax
{

// Everything one audio channel of the circuit model needs, in one fixed-size record:
// control targets and their glides, the filter sections, both clipper tables and the solver.
struct CircuitChannel
{
    double sampleRate = 44100.0;
    double oversampledRampStep = 0.001;
    double baseRampStep = 0.001;
    double appliedTone = -1.0;
    double distConductanceTarget = 7.936507936507936e-06;
    double modeBlendTarget = 0.0;
    double levelGainTarget = 0.5;
    double distConductance = 0.0;
    double modeBlend = 0.0;
    double levelGain = 0.0;
    OnePole inputHighPass1;
    OnePole inputHighPass2;
    OnePole shelf;
    OnePole highPass3;
    OnePole dcBlocker;
    double clipScale = 1.0;
    Biquad biquadA;
    Biquad biquadC; // runs in parallel with biquadA -> biquadB
    Biquad biquadB;
    Biquad toneBiquad;
    Biquad biquadM;
    Biquad biquadP;
    ClipperTable clipperTable1 {};
    ClipperTable clipperTable2 {};
    OpAmpClipperSolver solver;

    // Designs every section for these rates, fills both tables, clears all state and snaps
    // the smoothed controls to their targets. The targets themselves are kept.
    void prepare (double newSampleRate, double oversampledRate);

    // Redesigns toneBiquad for tone (clamped to 0..1) unless it moved by less than 1e-4;
    // force redesigns regardless. The section's state is kept.
    void setTone (double tone, bool force);
};

} // namespace pellax
