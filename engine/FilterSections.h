#pragma once

namespace pellax
{

// First-order section, transposed form. Defaults to pass-through.
struct OnePole
{
    double b0 = 1.0;
    double b1 = 0.0;
    double a1 = 0.0;
    double s1 = 0.0;

    double process (double x)
    {
        const double y = x * b0 + s1;
        s1 = x * b1 - y * a1;
        return y;
    }

    void reset() { s1 = 0.0; }
};

// Second-order section, transposed direct form II, a0 normalised to 1. Defaults to pass-through.
struct Biquad
{
    double b0 = 1.0;
    double b1 = 0.0;
    double b2 = 0.0;
    double a1 = 0.0;
    double a2 = 0.0;
    double s1 = 0.0;
    double s2 = 0.0;

    double process (double x)
    {
        const double y = x * b0 + s1;
        s1 = (x * b1 - y * a1) + s2;
        s2 = x * b2 - y * a2;
        return y;
    }

    void reset()
    {
        s1 = 0.0;
        s2 = 0.0;
    }
};

// Bilinear transform (s = K(1 - 1/z)/(1 + 1/z)) of (a s^2 + b s + c) / (d s^2 + e s + f).
// Writes the coefficients only: the states run on, so a redesign mid-stream does not click.
void designBiquad (Biquad& biquad, double a, double b, double c, double d, double e, double f, double K);

// Bilinear transform of (num1 s + num0) / (den1 s + den0). Writes the coefficients only.
void designOnePole (OnePole& onePole, double num1, double num0, double den1, double den0, double K);

} // namespace pellax
