#pragma once

#include <juce_core/juce_core.h>

#include <cmath>
#include <emmintrin.h>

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
// solver in the same order (SSE2 add, sub, mul and div round as their scalar forms do, and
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
    forcedinline __m128d process (__m128d input, __m128d distConductance, __m128d modeResistance)
    {
        // A non-finite input would poison opAmpState until the next prepare; play silence
        // instead (x - x is 0 only for finite x).
        const __m128d x = _mm_and_pd (input, _mm_cmpeq_pd (_mm_sub_pd (input, input), _mm_setzero_pd()));
        const __m128d gD = distConductance;
        const __m128d Rm = modeResistance;

        // History terms of the three capacitors, from the previous sample.
        const __m128d o = mul (neg (add (mul (cap2Conductance, cap2Voltage), cap2Current)), cap2HistoryScale);
        const __m128d m = neg (add (mul (cap1Conductance, cap1Voltage), cap1Current));
        const __m128d q = mul (neg (add (mul (cap3Conductance, cap3Voltage), cap3Current)), cap3Resistance);
        const __m128d bp = add (cap1Conductance, gD);
        const __m128d bh = add (bp, cap2SeriesConductance);
        const __m128d lc = add (cap3Resistance, Rm);

        __m128d lo = neg (diodeTLimit);
        __m128d hi = diodeTLimit;
        __m128d prevW = _mm_set1_pd (1e300);
        __m128d going = _mm_castsi128_pd (_mm_set1_epi32 (-1)); // lanes still iterating
        Evaluation last {};
        __m128d leftOnStep = _mm_setzero_pd(), leavingT = leftOnStep; // lanes that left on the step test, their t

        for (int pass = 0; pass < 16; ++pass)
        {
            // exp(t) is kept from the last evaluation; only lanes whose t moved need it anew.
            if (tMoved != 0)
            {
                const double e0 = (tMoved & 1) != 0 ? std::exp (low (t)) : low (I);
                const double e1 = ! paired ? e0 : (tMoved & 2) != 0 ? std::exp (high (t)) : high (I);
                I = _mm_set_pd (e1, e0);
                tMoved = 0;
            }

            const __m128d invI = div (_mm_set1_pd (1.0), I);
            last.G = mul (sub (I, invI), _mm_set1_pd (2.5e-09));
            const __m128d dG = mul (add (invI, I), _mm_set1_pd (2.5e-09));
            last.v = mul (t, _mm_set1_pd (0.0452375));

            last.E = sub (add (mul (last.G, lc), last.v), q);
            const __m128d P = sub (add (last.G, m), o);
            last.D = mul (add (mul (last.E, bp), P), cap2SeriesResistance);
            const __m128d L = mul (add (mul (last.E, bh), P), cap2SeriesResistance);
            last.C = mul (sub (x, last.D), opAmpInputGain);
            last.B = add (last.C, opAmpState);

            __m128d M;
            last.H = railLimit (last.B, M);

            const __m128d res = sub (last.H, L);
            const __m128d A = add (abs (L), _mm_set1_pd (3.6));
            const __m128d w = abs (res);

            // A lane that stopped on the residual test keeps its t, so the passes the other lane
            // still runs evaluate the same values for it again.
            going = _mm_andnot_pd (_mm_cmpge_pd (mul (A, _mm_set1_pd (1e-09)), w), going);

            if (_mm_movemask_pd (going) == 0)
                break;

            // res falls as t rises, so its sign tells which side of t the root lies. The bracket
            // and prevW of a stopped lane no longer matter.
            const __m128d rising = _mm_cmpgt_pd (res, _mm_setzero_pd());
            lo = select (rising, _mm_max_pd (t, lo), lo);
            hi = select (rising, hi, _mm_min_pd (t, hi));

            const __m128d N = add (mul (dG, lc), _mm_set1_pd (0.0452375));
            const __m128d J = sub (mul (mul (add (mul (N, bp), dG), mul (neg (M), opAmpInputGain)), cap2SeriesResistance),
                                   mul (add (mul (N, bh), dG), cap2SeriesResistance));
            const __m128d newton = sub (t, div (res, J));

            // Distrust a Newton step that leaves the bracket, is NaN, or did not shrink the residual.
            const __m128d trusted = _mm_and_pd (_mm_and_pd (_mm_cmplt_pd (lo, newton), _mm_cmplt_pd (newton, hi)),
                                                _mm_cmplt_pd (w, prevW));
            const __m128d tn = select (trusted, newton, mul (add (hi, lo), _mm_set1_pd (0.5)));

            prevW = w;
            const __m128d step = abs (sub (tn, t));
            const __m128d stepped = _mm_and_pd (_mm_cmpge_pd (mul (add (abs (tn), _mm_set1_pd (1.0)), _mm_set1_pd (1e-12)), step), going);
            const __m128d evaluatedT = t;
            t = select (going, tn, t);
            tMoved = _mm_movemask_pd (going);
            going = _mm_andnot_pd (stepped, going);

            if (_mm_movemask_pd (going) == 0)
                break;

            // A lane that stops on the step test leaves with its new t, but while the other lane
            // goes on it is evaluated at its old t again, which repeats its last values.
            if (_mm_movemask_pd (stepped) != 0)
            {
                leftOnStep = _mm_or_pd (leftOnStep, stepped);
                leavingT = select (stepped, t, leavingT);
                t = select (stepped, evaluatedT, t);
                tMoved = _mm_movemask_pd (going);
            }
        }

        if (_mm_movemask_pd (leftOnStep) != 0)
        {
            t = select (leftOnStep, leavingT, t);
            tMoved |= _mm_movemask_pd (leftOnStep);
        }

        opAmpState = add (mul (last.B, opAmpPoleCoefficient), last.C);
        cap1Voltage = last.E;
        cap1Current = add (mul (cap1Conductance, last.E), m);
        const __m128d i2 = add (mul (cap2SeriesConductance, last.D), o);
        cap2Current = i2;
        cap2Voltage = sub (last.D, mul (i2, _mm_set1_pd (1000.0)));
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
        __m128d G, v, E, D, C, B, H;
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

    __m128d load (double OpAmpClipperSolver::*field) const { return _mm_set_pd (solver1.*field, solver0.*field); }

    void storeField (double OpAmpClipperSolver::*field, __m128d value)
    {
        solver0.*field = low (value);
        if (paired)
            solver1.*field = high (value);
    }

    static __m128d add (__m128d a, __m128d b) { return _mm_add_pd (a, b); }
    static __m128d sub (__m128d a, __m128d b) { return _mm_sub_pd (a, b); }
    static __m128d mul (__m128d a, __m128d b) { return _mm_mul_pd (a, b); }
    static __m128d div (__m128d a, __m128d b) { return _mm_div_pd (a, b); }
    static __m128d neg (__m128d a) { return _mm_xor_pd (a, _mm_set1_pd (-0.0)); }
    static __m128d abs (__m128d a) { return _mm_andnot_pd (_mm_set1_pd (-0.0), a); }
    static __m128d select (__m128d mask, __m128d a, __m128d b) { return _mm_or_pd (_mm_and_pd (mask, a), _mm_andnot_pd (mask, b)); }

    static double low (__m128d a) { return _mm_cvtsd_f64 (a); }
    static double high (__m128d a) { return _mm_cvtsd_f64 (_mm_unpackhi_pd (a, a)); }

    // softKneeLimit (b, 3.6, 0.8, slope) lane by lane. Unless both lanes are linear, the bend is
    // evaluated for both and each lane keeps its own side: the same operations, with no branch
    // that depends on one lane alone.
    static __m128d railLimit (__m128d b, __m128d& slope)
    {
        const double limit = 3.6, knee = 0.8;
        const __m128d r = div (abs (b), _mm_set1_pd (limit));
        const __m128d linear = _mm_cmpge_pd (_mm_set1_pd (knee), r);

        if (_mm_movemask_pd (linear) == 3)
        {
            slope = _mm_set1_pd (1.0);
            return b;
        }

        const __m128d q = div (sub (r, _mm_set1_pd (knee)), _mm_set1_pd (1.0 - knee));
        const __m128d q1 = add (q, _mm_set1_pd (1.0));
        const __m128d sign = select (_mm_cmplt_pd (b, _mm_setzero_pd()), _mm_set1_pd (-1.0), _mm_set1_pd (1.0));
        const __m128d bent = mul (mul (sign, add (div (mul (_mm_set1_pd (1.0 - knee), q), q1), _mm_set1_pd (knee))),
                                  _mm_set1_pd (limit));
        slope = select (linear, _mm_set1_pd (1.0), div (_mm_set1_pd (1.0), mul (q1, q1)));
        return select (linear, b, bent);
    }

    OpAmpClipperSolver& solver0;
    OpAmpClipperSolver& solver1;
    const bool paired;
    const __m128d cap1Conductance, cap2Conductance, cap3Conductance, cap2SeriesConductance, opAmpInputGain,
        cap3Resistance, cap2SeriesResistance, cap2HistoryScale, diodeTLimit;
    __m128d cap2Voltage, cap2Current, cap1Voltage, cap1Current, cap3Voltage, cap3Current, t, opAmpState;
    const __m128d opAmpPoleCoefficient;
    __m128d I = _mm_setzero_pd(); // exp(t)
    int tMoved = 3;               // lanes whose t moved since I was computed
};

inline double OpAmpClipperSolver::process (double input, double distConductance, double modeResistance)
{
    OpAmpClipperLanes lane (*this);
    const __m128d h = lane.process (_mm_set1_pd (input), _mm_set1_pd (distConductance), _mm_set1_pd (modeResistance));
    lane.store();
    return _mm_cvtsd_f64 (h);
}

} // namespace pellax
