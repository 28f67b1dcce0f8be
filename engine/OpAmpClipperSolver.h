#pragma once

#include "engine/DoubleLanes.h"
#include "engine/SoftKneeLimit.h"

#include <juce_core/juce_core.h>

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
    inline double process (double input, double distConductance, double modeResistance);
};

// One or two solvers stepped side by side, lane k of every register belonging to solver k.
// A Newton pass is one long dependency chain, so two independent channels iterating in
// lockstep take little longer than one. Each lane performs exactly the operations of a lone
// solver in the same order (the lanes' add, sub, mul and div round as their scalar forms do, and
// exp is std::exp per lane), leaves the iteration where it would alone, and no longer changes
// once finished. Given one solver, lane 1 repeats lane 0.
// The lanes hold the solvers' state from construction until store() writes it back.
class OpAmpClipperLanes
{
public:
    explicit OpAmpClipperLanes (OpAmpClipperSolver& only) : OpAmpClipperLanes (only, only, false) {}
    OpAmpClipperLanes (OpAmpClipperSolver& first, OpAmpClipperSolver& second) : OpAmpClipperLanes (first, second, true) {}

    // One oversampled sample for each lane (arguments and result lane by lane). Forced inline
    // so that the lanes' state stays in registers across a whole block.
    forcedinline DoubleLanes process (DoubleLanes input, DoubleLanes distConductance, DoubleLanes modeResistance)
    {
        // A non-finite input would poison opAmpState until the next prepare; play silence
        // instead (x - x is 0 only for finite x).
        const DoubleLanes x = bitAnd (input, equal (sub (input, input), DoubleLanes::of (0.0)));
        const DoubleLanes gD = distConductance;
        const DoubleLanes Rm = modeResistance;

        // History terms of the three capacitors, from the previous sample.
        const DoubleLanes o = mul (neg (add (mul (cap2Conductance, cap2Voltage), cap2Current)), cap2HistoryScale);
        const DoubleLanes m = neg (add (mul (cap1Conductance, cap1Voltage), cap1Current));
        const DoubleLanes q = mul (neg (add (mul (cap3Conductance, cap3Voltage), cap3Current)), cap3Resistance);
        const DoubleLanes bp = add (cap1Conductance, gD);
        const DoubleLanes bh = add (bp, cap2SeriesConductance);
        const DoubleLanes lc = add (cap3Resistance, Rm);

        DoubleLanes lo = neg (diodeTLimit);
        DoubleLanes hi = diodeTLimit;
        DoubleLanes prevW = DoubleLanes::of (1e300);
        DoubleLanes going = DoubleLanes::allBitsSet(); // lanes still iterating
        Evaluation last {};
        DoubleLanes leftOnStep = DoubleLanes::of (0.0), leavingT = leftOnStep; // lanes that left on the step test, their t

        for (int pass = 0; pass < 16; ++pass)
        {
            // exp(t) is kept from the last evaluation; only lanes whose t moved need it anew.
            if (tMoved != 0)
            {
                const double e0 = (tMoved & 1) != 0 ? std::exp (t.lane0()) : I.lane0();
                const double e1 = ! paired ? e0 : (tMoved & 2) != 0 ? std::exp (t.lane1()) : I.lane1();
                I = DoubleLanes::of (e0, e1);
                tMoved = 0;
            }

            const DoubleLanes invI = div (DoubleLanes::of (1.0), I);
            last.G = mul (sub (I, invI), DoubleLanes::of (2.5e-09));
            const DoubleLanes dG = mul (add (invI, I), DoubleLanes::of (2.5e-09));
            last.v = mul (t, DoubleLanes::of (0.0452375));

            last.E = sub (add (mul (last.G, lc), last.v), q);
            const DoubleLanes P = sub (add (last.G, m), o);
            last.D = mul (add (mul (last.E, bp), P), cap2SeriesResistance);
            const DoubleLanes L = mul (add (mul (last.E, bh), P), cap2SeriesResistance);
            last.C = mul (sub (x, last.D), opAmpInputGain);
            last.B = add (last.C, opAmpState);

            DoubleLanes M;
            last.H = softKneeLimit (last.B, DoubleLanes::of (3.6), DoubleLanes::of (0.8), M);

            const DoubleLanes res = sub (last.H, L);
            const DoubleLanes A = add (abs (L), DoubleLanes::of (3.6));
            const DoubleLanes w = abs (res);

            // A lane that stopped on the residual test keeps its t, so the passes the other lane
            // still runs evaluate the same values for it again.
            going = bitAndNot (greaterOrEqual (mul (A, DoubleLanes::of (1e-09)), w), going);

            if (signBits (going) == 0)
                break;

            // res falls as t rises, so its sign tells which side of t the root lies. The bracket
            // and prevW of a stopped lane no longer matter.
            const DoubleLanes rising = greater (res, DoubleLanes::of (0.0));
            lo = select (rising, max (t, lo), lo);
            hi = select (rising, hi, min (t, hi));

            const DoubleLanes N = add (mul (dG, lc), DoubleLanes::of (0.0452375));
            const DoubleLanes J = sub (mul (mul (add (mul (N, bp), dG), mul (neg (M), opAmpInputGain)), cap2SeriesResistance),
                                       mul (add (mul (N, bh), dG), cap2SeriesResistance));
            const DoubleLanes newton = sub (t, div (res, J));

            // Distrust a Newton step that leaves the bracket, is NaN, or did not shrink the residual.
            const DoubleLanes trusted = bitAnd (bitAnd (less (lo, newton), less (newton, hi)), less (w, prevW));
            const DoubleLanes tn = select (trusted, newton, mul (add (hi, lo), DoubleLanes::of (0.5)));

            prevW = w;
            const DoubleLanes step = abs (sub (tn, t));
            const DoubleLanes stepped = bitAnd (greaterOrEqual (mul (add (abs (tn), DoubleLanes::of (1.0)), DoubleLanes::of (1e-12)), step), going);
            const DoubleLanes evaluatedT = t;
            t = select (going, tn, t);
            tMoved = signBits (going);
            going = bitAndNot (stepped, going);

            if (signBits (going) == 0)
                break;

            // A lane that stops on the step test leaves with its new t, but while the other lane
            // goes on it is evaluated at its old t again, which repeats its last values.
            if (signBits (stepped) != 0)
            {
                leftOnStep = bitOr (leftOnStep, stepped);
                leavingT = select (stepped, t, leavingT);
                t = select (stepped, evaluatedT, t);
                tMoved = signBits (going);
            }
        }

        if (signBits (leftOnStep) != 0)
        {
            t = select (leftOnStep, leavingT, t);
            tMoved |= signBits (leftOnStep);
        }

        opAmpState = add (mul (last.B, opAmpPoleCoefficient), last.C);
        cap1Voltage = last.E;
        cap1Current = add (mul (cap1Conductance, last.E), m);
        const DoubleLanes i2 = add (mul (cap2SeriesConductance, last.D), o);
        cap2Current = i2;
        cap2Voltage = sub (last.D, mul (i2, DoubleLanes::of (1000.0)));
        cap3Current = last.G;
        cap3Voltage = sub (sub (last.E, mul (last.G, Rm)), last.v);
        return last.H;
    }

    // Writes the lanes' state back into their solvers.
    void store()
    {
        storeField (&OpAmpClipperSolver::cap2Voltage, cap2Voltage);
        storeField (&OpAmpClipperSolver::cap2Current, cap2Current);
        storeField (&OpAmpClipperSolver::cap1Voltage, cap1Voltage);
        storeField (&OpAmpClipperSolver::cap1Current, cap1Current);
        storeField (&OpAmpClipperSolver::cap3Voltage, cap3Voltage);
        storeField (&OpAmpClipperSolver::cap3Current, cap3Current);
        storeField (&OpAmpClipperSolver::lastDiodeT, t);
        storeField (&OpAmpClipperSolver::opAmpState, opAmpState);
    }

private:
    // What one pass evaluates at t and, from its last evaluated pass, a lane keeps.
    struct Evaluation
    {
        DoubleLanes G, v, E, D, C, B, H;
    };

    OpAmpClipperLanes (OpAmpClipperSolver& first, OpAmpClipperSolver& second, bool twoSolvers)
        : solver0 (first),
          solver1 (second),
          paired (twoSolvers),
          cap1Conductance (load (&OpAmpClipperSolver::cap1Conductance)),
          cap2Conductance (load (&OpAmpClipperSolver::cap2Conductance)),
          cap3Conductance (load (&OpAmpClipperSolver::cap3Conductance)),
          cap2SeriesConductance (load (&OpAmpClipperSolver::cap2SeriesConductance)),
          opAmpInputGain (load (&OpAmpClipperSolver::opAmpInputGain)),
          cap3Resistance (load (&OpAmpClipperSolver::cap3Resistance)),
          cap2SeriesResistance (load (&OpAmpClipperSolver::cap2SeriesResistance)),
          cap2HistoryScale (load (&OpAmpClipperSolver::cap2HistoryScale)),
          diodeTLimit (load (&OpAmpClipperSolver::diodeTLimit)),
          cap2Voltage (load (&OpAmpClipperSolver::cap2Voltage)),
          cap2Current (load (&OpAmpClipperSolver::cap2Current)),
          cap1Voltage (load (&OpAmpClipperSolver::cap1Voltage)),
          cap1Current (load (&OpAmpClipperSolver::cap1Current)),
          cap3Voltage (load (&OpAmpClipperSolver::cap3Voltage)),
          cap3Current (load (&OpAmpClipperSolver::cap3Current)),
          t (load (&OpAmpClipperSolver::lastDiodeT)),
          opAmpState (load (&OpAmpClipperSolver::opAmpState)),
          opAmpPoleCoefficient (load (&OpAmpClipperSolver::opAmpPoleCoefficient))
    {
    }

    DoubleLanes load (double OpAmpClipperSolver::*field) const { return DoubleLanes::of (solver0.*field, solver1.*field); }

    void storeField (double OpAmpClipperSolver::*field, DoubleLanes value)
    {
        solver0.*field = value.lane0();
        if (paired)
            solver1.*field = value.lane1();
    }

    OpAmpClipperSolver& solver0;
    OpAmpClipperSolver& solver1;
    const bool paired;
    const DoubleLanes cap1Conductance, cap2Conductance, cap3Conductance, cap2SeriesConductance, opAmpInputGain,
        cap3Resistance, cap2SeriesResistance, cap2HistoryScale, diodeTLimit;
    DoubleLanes cap2Voltage, cap2Current, cap1Voltage, cap1Current, cap3Voltage, cap3Current, t, opAmpState;
    const DoubleLanes opAmpPoleCoefficient;
    DoubleLanes I = DoubleLanes::of (0.0); // exp(t)
    int tMoved = 3;                        // lanes whose t moved since I was computed
};

inline double OpAmpClipperSolver::process (double input, double distConductance, double modeResistance)
{
    OpAmpClipperLanes lane (*this);
    const DoubleLanes h = lane.process (DoubleLanes::of (input), DoubleLanes::of (distConductance), DoubleLanes::of (modeResistance));
    lane.store();
    return h.lane0();
}

} // namespace pellax
