#pragma once

#if defined(__SSE2__) && ! defined(BRINDLEX_PORTABLE_LANES)
 #include <emmintrin.h>
#else
 #include <cmath>
 #include <cstdint>
 #include <cstring>
#endif

namespace pellax
{

// Two doubles side by side, lane 0 and lane 1, with the few operations the signal chain's
// lanes need. The same type holds values and masks: a comparison gives a lane of all one bits
// where it holds and of zero bits where it does not, and the bitwise operations work on those
// bits. On SSE2 every operation is one instruction; elsewhere plain doubles give the same bits
// lane for lane, so a build for any processor plays the same audio.
// The functions are found through their arguments, so they hide nothing of the same name.

#if defined(__SSE2__) && ! defined(BRINDLEX_PORTABLE_LANES)

struct DoubleLanes
{
    __m128d v;

    static DoubleLanes of (double both) { return { _mm_set1_pd (both) }; }
    static DoubleLanes of (double lane0, double lane1) { return { _mm_set_pd (lane1, lane0) }; }
    static DoubleLanes allBitsSet() { return { _mm_castsi128_pd (_mm_set1_epi32 (-1)) }; }

    double lane0() const { return _mm_cvtsd_f64 (v); }
    double lane1() const { return _mm_cvtsd_f64 (_mm_unpackhi_pd (v, v)); }

    friend DoubleLanes add (DoubleLanes a, DoubleLanes b) { return { _mm_add_pd (a.v, b.v) }; }
    friend DoubleLanes sub (DoubleLanes a, DoubleLanes b) { return { _mm_sub_pd (a.v, b.v) }; }
    friend DoubleLanes mul (DoubleLanes a, DoubleLanes b) { return { _mm_mul_pd (a.v, b.v) }; }
    friend DoubleLanes div (DoubleLanes a, DoubleLanes b) { return { _mm_div_pd (a.v, b.v) }; }
    friend DoubleLanes neg (DoubleLanes a) { return { _mm_xor_pd (a.v, _mm_set1_pd (-0.0)) }; }
    friend DoubleLanes abs (DoubleLanes a) { return { _mm_andnot_pd (_mm_set1_pd (-0.0), a.v) }; }

    // b unless a > b: a NaN in either lane, or two zeros, give b.
    friend DoubleLanes max (DoubleLanes a, DoubleLanes b) { return { _mm_max_pd (a.v, b.v) }; }
    // b unless a < b, likewise.
    friend DoubleLanes min (DoubleLanes a, DoubleLanes b) { return { _mm_min_pd (a.v, b.v) }; }

    // Ordered comparisons: false where either lane is NaN.
    friend DoubleLanes equal (DoubleLanes a, DoubleLanes b) { return { _mm_cmpeq_pd (a.v, b.v) }; }
    friend DoubleLanes less (DoubleLanes a, DoubleLanes b) { return { _mm_cmplt_pd (a.v, b.v) }; }
    friend DoubleLanes greater (DoubleLanes a, DoubleLanes b) { return { _mm_cmpgt_pd (a.v, b.v) }; }
    friend DoubleLanes greaterOrEqual (DoubleLanes a, DoubleLanes b) { return { _mm_cmpge_pd (a.v, b.v) }; }

    friend DoubleLanes bitAnd (DoubleLanes a, DoubleLanes b) { return { _mm_and_pd (a.v, b.v) }; }
    friend DoubleLanes bitAndNot (DoubleLanes a, DoubleLanes b) { return { _mm_andnot_pd (a.v, b.v) }; } // ~a & b
    friend DoubleLanes bitOr (DoubleLanes a, DoubleLanes b) { return { _mm_or_pd (a.v, b.v) }; }

    // Bit k is the sign bit of lane k.
    friend int signBits (DoubleLanes a) { return _mm_movemask_pd (a.v); }

    // Each lane rounded towards zero, as ints and back as doubles. Lanes must fit an int.
    friend DoubleLanes truncate (DoubleLanes a, int& lane0, int& lane1)
    {
        const __m128i whole = _mm_cvttpd_epi32 (a.v);
        lane0 = _mm_cvtsi128_si32 (whole);
        lane1 = _mm_cvtsi128_si32 (_mm_shuffle_epi32 (whole, 1));
        return { _mm_cvtepi32_pd (whole) };
    }

    friend DoubleLanes select (DoubleLanes mask, DoubleLanes a, DoubleLanes b) { return bitOr (bitAnd (mask, a), bitAndNot (mask, b)); }
};

#else

struct DoubleLanes
{
    double v[2];

    static DoubleLanes of (double both) { return { { both, both } }; }
    static DoubleLanes of (double lane0, double lane1) { return { { lane0, lane1 } }; }
    static DoubleLanes allBitsSet() { return fromBits (~std::uint64_t {}, ~std::uint64_t {}); }

    double lane0() const { return v[0]; }
    double lane1() const { return v[1]; }

    friend DoubleLanes add (DoubleLanes a, DoubleLanes b) { return { { a.v[0] + b.v[0], a.v[1] + b.v[1] } }; }
    friend DoubleLanes sub (DoubleLanes a, DoubleLanes b) { return { { a.v[0] - b.v[0], a.v[1] - b.v[1] } }; }
    friend DoubleLanes mul (DoubleLanes a, DoubleLanes b) { return { { a.v[0] * b.v[0], a.v[1] * b.v[1] } }; }
    friend DoubleLanes div (DoubleLanes a, DoubleLanes b) { return { { a.v[0] / b.v[0], a.v[1] / b.v[1] } }; }
    // Negation and magnitude touch only the sign bit, NaNs included.
    friend DoubleLanes neg (DoubleLanes a) { return { { -a.v[0], -a.v[1] } }; }
    friend DoubleLanes abs (DoubleLanes a) { return { { std::abs (a.v[0]), std::abs (a.v[1]) } }; }

    // b unless a > b: a NaN in either lane, or two zeros, give b.
    friend DoubleLanes max (DoubleLanes a, DoubleLanes b) { return { { a.v[0] > b.v[0] ? a.v[0] : b.v[0], a.v[1] > b.v[1] ? a.v[1] : b.v[1] } }; }
    // b unless a < b, likewise.
    friend DoubleLanes min (DoubleLanes a, DoubleLanes b) { return { { a.v[0] < b.v[0] ? a.v[0] : b.v[0], a.v[1] < b.v[1] ? a.v[1] : b.v[1] } }; }

    // Ordered comparisons: false where either lane is NaN.
    friend DoubleLanes equal (DoubleLanes a, DoubleLanes b) { return fromBits (maskOf (a.v[0] == b.v[0]), maskOf (a.v[1] == b.v[1])); }
    friend DoubleLanes less (DoubleLanes a, DoubleLanes b) { return fromBits (maskOf (a.v[0] < b.v[0]), maskOf (a.v[1] < b.v[1])); }
    friend DoubleLanes greater (DoubleLanes a, DoubleLanes b) { return fromBits (maskOf (a.v[0] > b.v[0]), maskOf (a.v[1] > b.v[1])); }
    friend DoubleLanes greaterOrEqual (DoubleLanes a, DoubleLanes b) { return fromBits (maskOf (a.v[0] >= b.v[0]), maskOf (a.v[1] >= b.v[1])); }

    friend DoubleLanes bitAnd (DoubleLanes a, DoubleLanes b) { return fromBits (bits (a, 0) & bits (b, 0), bits (a, 1) & bits (b, 1)); }
    friend DoubleLanes bitAndNot (DoubleLanes a, DoubleLanes b) { return fromBits (~bits (a, 0) & bits (b, 0), ~bits (a, 1) & bits (b, 1)); } // ~a & b
    friend DoubleLanes bitOr (DoubleLanes a, DoubleLanes b) { return fromBits (bits (a, 0) | bits (b, 0), bits (a, 1) | bits (b, 1)); }

    // Bit k is the sign bit of lane k.
    friend int signBits (DoubleLanes a) { return (int) ((bits (a, 0) >> 63) | ((bits (a, 1) >> 63) << 1)); }

    // Each lane rounded towards zero, as ints and back as doubles. Lanes must fit an int.
    friend DoubleLanes truncate (DoubleLanes a, int& lane0, int& lane1)
    {
        lane0 = (int) a.v[0];
        lane1 = (int) a.v[1];
        return { { (double) lane0, (double) lane1 } };
    }

    friend DoubleLanes select (DoubleLanes mask, DoubleLanes a, DoubleLanes b) { return bitOr (bitAnd (mask, a), bitAndNot (mask, b)); }

private:
    static std::uint64_t maskOf (bool holds) { return holds ? ~std::uint64_t {} : 0; }

    static std::uint64_t bits (DoubleLanes a, int lane)
    {
        std::uint64_t b;
        std::memcpy (&b, &a.v[lane], sizeof b);
        return b;
    }

    static DoubleLanes fromBits (std::uint64_t lane0, std::uint64_t lane1)
    {
        DoubleLanes a;
        std::memcpy (&a.v[0], &lane0, sizeof lane0);
        std::memcpy (&a.v[1], &lane1, sizeof lane1);
        return a;
    }
};

#endif

// The arithmetic as operators too, so that a filter is written once for a double or for lanes.
inline DoubleLanes operator+ (DoubleLanes a, DoubleLanes b) { return add (a, b); }
inline DoubleLanes operator- (DoubleLanes a, DoubleLanes b) { return sub (a, b); }
inline DoubleLanes operator* (DoubleLanes a, DoubleLanes b) { return mul (a, b); }
inline DoubleLanes operator/ (DoubleLanes a, DoubleLanes b) { return div (a, b); }

// A constant in every lane of Value, where Value is double or DoubleLanes.
template <typename Value>
Value broadcast (double value);

template <>
inline double broadcast<double> (double value) { return value; }

template <>
inline DoubleLanes broadcast<DoubleLanes> (double value) { return DoubleLanes::of (value); }

} // namespace pellax
