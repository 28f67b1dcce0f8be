#pragma once

#include "engine/DoubleLanes.h"

namespace pellax
{

// The sections run on one channel (Value double) or on two side by side (Value DoubleLanes,
// lane k belonging to channel k); either way each lane does the same operations in the same order.

// First-order section, transposed form. Defaults to pass-through.
template <typename Value>
struct OnePoleSection
{
    Value b0 = broadcast<Value> (1.0);
    Value b1 = broadcast<Value> (0.0);
    Value a1 = broadcast<Value> (0.0);
    Value s1 = broadcast<Value> (0.0);

    Value process (Value x)
    {
        const Value y = x * b0 + s1;
        s1 = x * b1 - y * a1;
        return y;
    }

    void reset() { s1 = broadcast<Value> (0.0); }
};

// Second-order section, transposed direct form II, a0 normalised to 1. Defaults to pass-through.
template <typename Value>
struct BiquadSection
{
    Value b0 = broadcast<Value> (1.0);
    Value b1 = broadcast<Value> (0.0);
    Value b2 = broadcast<Value> (0.0);
    Value a1 = broadcast<Value> (0.0);
    Value a2 = broadcast<Value> (0.0);
    Value s1 = broadcast<Value> (0.0);
    Value s2 = broadcast<Value> (0.0);

    Value process (Value x)
    {
        const Value y = x * b0 + s1;
        s1 = (x * b1 - y * a1) + s2;
        s2 = x * b2 - y * a2;
        return y;
    }

    void reset()
    {
        s1 = broadcast<Value> (0.0);
        s2 = broadcast<Value> (0.0);
    }
};

using OnePole = OnePoleSection<double>;
using Biquad = BiquadSection<double>;

// Two channels' sections side by side, coefficients and state.
inline OnePoleSection<DoubleLanes> sideBySide (const OnePole& first, const OnePole& second)
{
    return { DoubleLanes::of (first.b0, second.b0), DoubleLanes::of (first.b1, second.b1),
             DoubleLanes::of (first.a1, second.a1), DoubleLanes::of (first.s1, second.s1) };
}

inline BiquadSection<DoubleLanes> sideBySide (const Biquad& first, const Biquad& second)
{
    return { DoubleLanes::of (first.b0, second.b0), DoubleLanes::of (first.b1, second.b1), DoubleLanes::of (first.b2, second.b2),
             DoubleLanes::of (first.a1, second.a1), DoubleLanes::of (first.a2, second.a2),
             DoubleLanes::of (first.s1, second.s1), DoubleLanes::of (first.s2, second.s2) };
}

// Hands each lane's state back to its channel's section; the coefficients never change on lanes.
inline void storeState (const OnePoleSection<DoubleLanes>& lanes, OnePole& first, OnePole& second)
{
    first.s1 = lanes.s1.lane0();
    second.s1 = lanes.s1.lane1();
}

inline void storeState (const BiquadSection<DoubleLanes>& lanes, Biquad& first, Biquad& second)
{
    first.s1 = lanes.s1.lane0();
    first.s2 = lanes.s2.lane0();
    second.s1 = lanes.s1.lane1();
    second.s2 = lanes.s2.lane1();
}

// Bilinear transform (s = K(1 - 1/z)/(1 + 1/z)) of (a s^2 + b s + c) / (d s^2 + e s + f).
// Writes the coefficients only: the states run on, so a redesign mid-stream does not click.
void designBiquad (Biquad& biquad, double a, double b, double c, double d, double e, double f, double K);

// Bilinear transform of (num1 s + num0) / (den1 s + den0). Writes the coefficients only.
void designOnePole (OnePole& onePole, double num1, double num0, double den1, double den0, double K);

} // namespace pellax
