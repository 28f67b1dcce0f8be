#pragma once

#include "engine/PellaxAudioProcessor.h"

namespace pellax
{

// Moves a parameter to a value in its own units, as a knob or the footswitch would.
inline void setParam (PellaxAudioProcessor& processor, const char* id, float realValue)
{
    auto* p = processor.apvts.getParameter (id);
    p->setValueNotifyingHost (p->convertTo0to1 (realValue));
}

} // namespace pellax
