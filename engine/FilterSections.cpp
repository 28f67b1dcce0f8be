#include "engine/FilterSections.h"

namespace pellax
{

// Every quotient is a true division by A0, never a multiplication by its reciprocal:
// the coefficients must come out bit for bit the same on every build.
void designBiquad (Biquad& biquad, double a, double b, double c, double d, double e, double f, double K)
{
    const double K2 = K * K;
    const double A0 = (e * K + d * K2) + f;

    biquad.b0 = ((b * K + a * K2) + c) / A0;
    biquad.b1 = ((c + c) - (a + a) * K2) / A0;
    biquad.b2 = ((a * K2 - b * K) + c) / A0;
    biquad.a1 = ((f + f) - (d + d) * K2) / A0;
    biquad.a2 = ((d * K2 - e * K) + f) / A0;
}

void designOnePole (OnePole& onePole, double num1, double num0, double den1, double den0, double K)
{
    const double num1K = num1 * K;
    const double den1K = den1 * K;

    onePole.b0 = (num1K + num0) / (den1K + den0);
    onePole.b1 = (num0 - num1K) / (den1K + den0);
    onePole.a1 = (den0 - den1K) / (den1K + den0);
}

} // namespace pellax
