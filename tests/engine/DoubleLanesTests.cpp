// The lanes must give the bits SSE2's instructions give, whichever way they are built, so that
// the op-amp clipper plays the same audio on any processor. Where plain C++ could differ is
// in NaNs, signed zeros, operand order and masks; every case runs with its operands in lane 0
// and swapped in lane 1.
#include "engine/DoubleLanes.h"
#include "tests/DoubleBits.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <limits>

namespace pellax
{
namespace
{

// Reinterprets 64 bits as a double, to make masks and NaN payloads that arithmetic would not give.
double fromBits (std::uint64_t bits)
{
    double value;
    std::memcpy (&value, &bits, sizeof value);
    return value;
}

const double nan = std::numeric_limits<double>::quiet_NaN();
// All ones is what an SSE2 comparison writes. Its pattern is a NaN, which is why every result is
// compared through bitsOf.
const double yes = fromBits (~std::uint64_t {}); // a lane of a mask where the comparison holds
const double no = 0.0;

using Binary = DoubleLanes (*) (DoubleLanes, DoubleLanes);

// Each case runs once, with a and b in lane 0 and the swapped operands in lane 1.
struct BinaryCase
{
    const char* name;
    Binary op;
    double a, b;
    double ab, ba; // op (a, b) and op (b, a)
};

// max and min return the second operand whenever the comparison fails. So max(nan, 1) is 1 but
// max(1, nan) is nan, and max(0.0, -0.0) is -0.0.
const BinaryCase binaryCases[] = {
    { "max, NaN first", [] (DoubleLanes a, DoubleLanes b) { return max (a, b); }, nan, 1.0, 1.0, nan },
    { "max, zeros", [] (DoubleLanes a, DoubleLanes b) { return max (a, b); }, 0.0, -0.0, -0.0, 0.0 },
    { "max", [] (DoubleLanes a, DoubleLanes b) { return max (a, b); }, 1.0, 2.0, 2.0, 2.0 },
    { "min, NaN first", [] (DoubleLanes a, DoubleLanes b) { return min (a, b); }, nan, 1.0, 1.0, nan },
    { "min, zeros", [] (DoubleLanes a, DoubleLanes b) { return min (a, b); }, 0.0, -0.0, -0.0, 0.0 },
    { "min", [] (DoubleLanes a, DoubleLanes b) { return min (a, b); }, 1.0, 2.0, 1.0, 1.0 },
    { "less", [] (DoubleLanes a, DoubleLanes b) { return less (a, b); }, 1.0, 2.0, yes, no },
    { "less, NaN", [] (DoubleLanes a, DoubleLanes b) { return less (a, b); }, nan, 1.0, no, no },
    { "less, zeros", [] (DoubleLanes a, DoubleLanes b) { return less (a, b); }, -0.0, 0.0, no, no },
    { "greater", [] (DoubleLanes a, DoubleLanes b) { return greater (a, b); }, 1.0, 2.0, no, yes },
    { "greater, NaN", [] (DoubleLanes a, DoubleLanes b) { return greater (a, b); }, nan, 1.0, no, no },
    { "greaterOrEqual", [] (DoubleLanes a, DoubleLanes b) { return greaterOrEqual (a, b); }, 1.0, 2.0, no, yes },
    { "greaterOrEqual, zeros", [] (DoubleLanes a, DoubleLanes b) { return greaterOrEqual (a, b); }, -0.0, 0.0, yes, yes },
    { "greaterOrEqual, NaN", [] (DoubleLanes a, DoubleLanes b) { return greaterOrEqual (a, b); }, nan, nan, no, no },
    { "equal, zeros", [] (DoubleLanes a, DoubleLanes b) { return equal (a, b); }, -0.0, 0.0, yes, yes },
    { "equal, NaN", [] (DoubleLanes a, DoubleLanes b) { return equal (a, b); }, nan, nan, no, no },
    { "bitAnd with a mask", [] (DoubleLanes a, DoubleLanes b) { return bitAnd (a, b); }, -2.5, yes, -2.5, -2.5 },
    { "bitAnd with no mask", [] (DoubleLanes a, DoubleLanes b) { return bitAnd (a, b); }, -2.5, no, 0.0, 0.0 },
    { "bitAndNot", [] (DoubleLanes a, DoubleLanes b) { return bitAndNot (a, b); }, yes, -2.5, 0.0, fromBits (~bitsOf (-2.5)) },
    { "bitOr", [] (DoubleLanes a, DoubleLanes b) { return bitOr (a, b); }, -0.0, 2.5, -2.5, -2.5 },
    { "sub", [] (DoubleLanes a, DoubleLanes b) { return sub (a, b); }, 0.1, 0.3, 0.1 - 0.3, 0.3 - 0.1 },
    { "div", [] (DoubleLanes a, DoubleLanes b) { return div (a, b); }, 1.0, 3.0, 1.0 / 3.0, 3.0 },
    { "add", [] (DoubleLanes a, DoubleLanes b) { return add (a, b); }, 1e16, 1.0, 1e16, 1e16 },
    { "mul", [] (DoubleLanes a, DoubleLanes b) { return mul (a, b); }, 0.1, 3.0, 0.1 * 3.0, 0.1 * 3.0 },
};

TEST (DoubleLanes, BinaryOperationsGiveTheBitsOfSse2)
{
    for (const auto& c : binaryCases)
    {
        // of(a, b) puts a in lane 0 and b in lane 1, so the second argument supplies the swapped
        // operands.
        const auto result = c.op (DoubleLanes::of (c.a, c.b), DoubleLanes::of (c.b, c.a));
        EXPECT_EQ (bitsOf (result.lane0()), bitsOf (c.ab)) << c.name;
        EXPECT_EQ (bitsOf (result.lane1()), bitsOf (c.ba)) << c.name << ", swapped";
    }
}

TEST (DoubleLanes, NegationAndMagnitudeTouchOnlyTheSignBit)
{
    const std::uint64_t sign = std::uint64_t { 1 } << 63;
    const double payloadNaN = fromBits (0x7ff8'0000'0000'1234);

    // neg flips only the sign bit, even on a NaN with a payload; abs clears only that bit.
    const auto negated = neg (DoubleLanes::of (payloadNaN, 0.0));
    EXPECT_EQ (bitsOf (negated.lane0()), bitsOf (payloadNaN) ^ sign);
    EXPECT_EQ (bitsOf (negated.lane1()), bitsOf (-0.0));

    const auto magnitude = abs (DoubleLanes::of (-payloadNaN, -0.0));
    EXPECT_EQ (bitsOf (magnitude.lane0()), bitsOf (payloadNaN));
    EXPECT_EQ (bitsOf (magnitude.lane1()), bitsOf (0.0));
}

TEST (DoubleLanes, MasksSelectAndReportLaneByLane)
{
    // signBits packs lane 0's sign bit into bit 0 and lane 1's into bit 1. For example, (-0.0,
    // 1.0) gives 1, and -nan in lane 1 gives 2.
    EXPECT_EQ (signBits (DoubleLanes::allBitsSet()), 3);
    EXPECT_EQ (signBits (DoubleLanes::of (0.0)), 0);
    EXPECT_EQ (signBits (DoubleLanes::of (-0.0, 1.0)), 1);
    EXPECT_EQ (signBits (DoubleLanes::of (1.0, -nan)), 2);

    const auto firstOnly = less (DoubleLanes::of (1.0, 2.0), DoubleLanes::of (2.0, 1.0));
    EXPECT_EQ (signBits (firstOnly), 1);

    // select takes the second value where the mask is set and the third elsewhere, so lane 1
    // returns the NaN.
    const auto chosen = select (firstOnly, DoubleLanes::of (10.0, 20.0), DoubleLanes::of (-0.0, nan));
    EXPECT_EQ (bitsOf (chosen.lane0()), bitsOf (10.0));
    EXPECT_EQ (bitsOf (chosen.lane1()), bitsOf (nan));
}

TEST (DoubleLanes, TruncationRoundsTowardsZeroLaneByLane)
{
    struct Case
    {
        double value;
        int whole;
    };

    const Case cases[] = { { 2.75, 2 }, { 1023.0, 1023 }, { 0.9999999999999999, 0 }, { -1.5, -1 }, { -0.0, 0 }, { 1e-300, 0 } };

    for (const auto& c : cases)
    {
        // Starting at -7 shows up a lane that truncate never wrote.
        int lane0 = -7, lane1 = -7;
        // Lane 1 stays at 511.5 throughout, so each case also checks that lanes are truncated
        // independently. -1.5 giving -1 shows the rounding goes toward zero.
        const auto whole = truncate (DoubleLanes::of (c.value, 511.5), lane0, lane1);
        EXPECT_EQ (lane0, c.whole) << c.value;
        EXPECT_EQ (lane1, 511) << c.value;
        EXPECT_EQ (whole.lane0(), (double) c.whole) << c.value;
        EXPECT_EQ (whole.lane1(), 511.0) << c.value;
    }
}

} // namespace
} // namespace pellax
