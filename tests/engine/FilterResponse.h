#pragma once

#include "engine/FilterSections.h"

#include <cmath>
#include <complex>

namespace pellax
{

// A section's transfer function, evaluated from its coefficients at a frequency in Hz.
inline std::complex<double> responseAt (const Biquad& s, double hz, double rate)
{
    const auto zInv = std::polar (1.0, -2.0 * M_PI * hz / rate);
    return (s.b0 + zInv * (s.b1 + zInv * s.b2)) / (1.0 + zInv * (s.a1 + zInv * s.a2));
}

inline std::complex<double> responseAt (const OnePole& s, double hz, double rate)
{
    const auto zInv = std::polar (1.0, -2.0 * M_PI * hz / rate);
    return (s.b0 + zInv * s.b1) / (1.0 + zInv * s.a1);
}

} // namespace pellax
