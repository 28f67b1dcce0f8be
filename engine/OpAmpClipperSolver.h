#pragma once

#include "engine/SoftKneeLimit.h"

#include <algorithm>
#include <cmath>

namespace pellax
{

// Inverting op-amp stage (gain 504.2, one pole, soft rails at +-3.6 V) whose feedback holds
// three capacitors (trapezoidal companions), the dist conductance, the mode resistance and
// two opposed diodes. Each sample solves for t, the diode voltage over 0.0452375 V, with a
// bracketed Newton iteration started from the previous sample's t.
struct OpAmpClipperSolver
{
    double cap1Conductance = 0.0;
    double cap2Conductance = 0.0;
    double cap3Conductance = 0.0;
    double cap2SeriesConductance = 0.0;
    double opAmpInputGain = 0.0;
    double cap3Resistance = 0.0;
    double cap2SeriesResistance = 0.0;
    double cap2HistoryScale = 0.0;
    double diodeTLimit = 0.0;
    double cap2Voltage = 0.0;
    double cap2Current = 0.0;
    double cap1Voltage = 0.0;
    double cap1Current = 0.0;
    double cap3Voltage = 0.0;
    double cap3Current = 0.0;
    double lastDiodeT = 0.0;
    double opAmpState = 0.0;
    double opAmpPoleCoefficient = 0.0;

    // Sets the constants for this rate and discharges everything.
    void prepare (double oversampledRate);

    // One oversampled sample; returns the output voltage, |result| <= 3.6.
    double process (double input, double distConductance, double modeResistance)
    {
        // A non-finite input would poison opAmpState until the next prepare; play silence instead.
        const double x = std::isfinite (input) ? input : 0.0;
        const double gD = distConductance;
        const double Rm = modeResistance;

        // History terms of the three capacitors, from the previous sample.
        const double o = (-(cap2Conductance * cap2Voltage + cap2Current)) * cap2HistoryScale;
        const double m = -(cap1Conductance * cap1Voltage + cap1Current);
        const double q = (-(cap3Conductance * cap3Voltage + cap3Current)) * cap3Resistance;
        const double bp = cap1Conductance + gD;
        const double bh = bp + cap2SeriesConductance;
        const double lc = cap3Resistance + Rm;

        double t = lastDiodeT;
        double lo = -diodeTLimit;
        double hi = diodeTLimit;
        double prevW = 1e300;
        double G = 0.0, v = 0.0, E = 0.0, D = 0.0, C = 0.0, B = 0.0, H = 0.0;

        for (int pass = 0; pass < 16; ++pass)
        {
            const double I = std::exp (t);
            const double invI = 1.0 / I;
            G = (I - invI) * 2.5e-09;
            const double dG = (invI + I) * 2.5e-09;
            v = t * 0.0452375;

            E = (G * lc + v) - q;
            const double P = (G + m) - o;
            D = (E * bp + P) * cap2SeriesResistance;
            const double L = (E * bh + P) * cap2SeriesResistance;
            C = (x - D) * opAmpInputGain;
            B = C + opAmpState;

            double M;
            H = softKneeLimit (B, 3.6, 0.8, M);

            const double res = H - L;
            const double A = std::abs (L) + 3.6;
            const double w = std::abs (res);

            if (A * 1e-09 >= w)
                break;

            // res falls as t rises, so its sign tells which side of t the root lies.
            if (res > 0.0)
                lo = std::max (lo, t);
            else
                hi = std::min (hi, t);

            const double N = dG * lc + 0.0452375;
            const double J = ((N * bp + dG) * (-M * opAmpInputGain)) * cap2SeriesResistance
                             - (N * bh + dG) * cap2SeriesResistance;
            double tn = t - res / J;

            // Distrust a Newton step that leaves the bracket, is NaN, or did not shrink the residual.
            if (! (lo < tn && tn < hi && w < prevW))
                tn = (hi + lo) * 0.5;

            prevW = w;
            const double step = std::abs (tn - t);
            t = tn;

            if ((std::abs (tn) + 1.0) * 1e-12 >= step)
                break;
        }

        lastDiodeT = t;
        opAmpState = B * opAmpPoleCoefficient + C;
        cap1Voltage = E;
        cap1Current = cap1Conductance * E + m;
        const double i2 = cap2SeriesConductance * D + o;
        cap2Current = i2;
        cap2Voltage = D - i2 * 1000.0;
        cap3Current = G;
        cap3Voltage = (E - G * Rm) - v;
        return H;
    }
};

} // namespace pellax
