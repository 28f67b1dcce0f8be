/*
 * Copies two channel records' glide values, targets and filter sections into paired lanes when it
 * is built, so the stages can step both channels at once. store() writes back only what changes
 * per sample: the glide values and the filter states. Targets, ramp steps, clip scale and
 * coefficients are read once at construction and never written back, so a change to them on a
 * record takes effect only when new lanes are made. The lanes hold references, so both records
 * must outlive them.
 */
#include "engine/CircuitLanes.h"

namespace pellax
{

// Each member takes lane 0 from firstRecord and lane 1 from secondRecord. Passing one record twice
// gives identical lanes.
CircuitLanes::CircuitLanes (CircuitChannel& firstRecord, CircuitChannel& secondRecord)
    : first (firstRecord),
      second (secondRecord),
      oversampledRampStep (DoubleLanes::of (first.oversampledRampStep, second.oversampledRampStep)),
      baseRampStep (DoubleLanes::of (first.baseRampStep, second.baseRampStep)),
      distConductanceTarget (DoubleLanes::of (first.distConductanceTarget, second.distConductanceTarget)),
      modeBlendTarget (DoubleLanes::of (first.modeBlendTarget, second.modeBlendTarget)),
      levelGainTarget (DoubleLanes::of (first.levelGainTarget, second.levelGainTarget)),
      clipScale (DoubleLanes::of (first.clipScale, second.clipScale)),
      distConductance (DoubleLanes::of (first.distConductance, second.distConductance)),
      modeBlend (DoubleLanes::of (first.modeBlend, second.modeBlend)),
      levelGain (DoubleLanes::of (first.levelGain, second.levelGain)),
      inputHighPass1 (sideBySide (first.inputHighPass1, second.inputHighPass1)),
      inputHighPass2 (sideBySide (first.inputHighPass2, second.inputHighPass2)),
      shelf (sideBySide (first.shelf, second.shelf)),
      highPass3 (sideBySide (first.highPass3, second.highPass3)),
      dcBlocker (sideBySide (first.dcBlocker, second.dcBlocker)),
      biquadA (sideBySide (first.biquadA, second.biquadA)),
      biquadC (sideBySide (first.biquadC, second.biquadC)),
      biquadB (sideBySide (first.biquadB, second.biquadB)),
      toneBiquad (sideBySide (first.toneBiquad, second.toneBiquad)),
      biquadM (sideBySide (first.biquadM, second.biquadM)),
      biquadP (sideBySide (first.biquadP, second.biquadP))
{
}

// Call this once the stages have run for the block. Without it the records keep their block-start
// state, and the next block's glides and filters restart from there.
void CircuitLanes::store()
{
    first.distConductance = distConductance.lane0();
    first.modeBlend = modeBlend.lane0();
    first.levelGain = levelGain.lane0();
    // When both references name one record, these writes land on it a second time, with lane 1
    // carrying the same values as lane 0.
    second.distConductance = distConductance.lane1();
    second.modeBlend = modeBlend.lane1();
    second.levelGain = levelGain.lane1();

    // Only s1/s2 are copied, so coefficients redesigned on the records meanwhile survive.
    storeState (inputHighPass1, first.inputHighPass1, second.inputHighPass1);
    storeState (inputHighPass2, first.inputHighPass2, second.inputHighPass2);
    storeState (shelf, first.shelf, second.shelf);
    storeState (highPass3, first.highPass3, second.highPass3);
    storeState (dcBlocker, first.dcBlocker, second.dcBlocker);
    storeState (biquadA, first.biquadA, second.biquadA);
    storeState (biquadC, first.biquadC, second.biquadC);
    storeState (biquadB, first.biquadB, second.biquadB);
    storeState (toneBiquad, first.toneBiquad, second.toneBiquad);
    storeState (biquadM, first.biquadM, second.biquadM);
    storeState (biquadP, first.biquadP, second.biquadP);
}

} // namespace pellax
