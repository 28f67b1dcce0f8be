#pragma once

#include "engine/CircuitChannel.h"

namespace pellax
{

// The per-sample state of two channel records side by side, lane k from record k, for the
// length of one block: the glides and every filter section. The names are the records' own.
// Given the same record twice (mono), lane 1 repeats lane 0, so both hand back the same state.
// Coefficients and targets are read when the lanes are made; store() hands the state back.
struct CircuitLanes
{
    CircuitLanes (CircuitChannel& firstRecord, CircuitChannel& secondRecord);

    void store();

    CircuitChannel& first;
    CircuitChannel& second;
    const DoubleLanes oversampledRampStep, baseRampStep, distConductanceTarget, modeBlendTarget, levelGainTarget, clipScale;
    DoubleLanes distConductance, modeBlend, levelGain;
    OnePoleSection<DoubleLanes> inputHighPass1, inputHighPass2, shelf, highPass3, dcBlocker;
    BiquadSection<DoubleLanes> biquadA, biquadC, biquadB, toneBiquad, biquadM, biquadP;
};

} // namespace pellax
