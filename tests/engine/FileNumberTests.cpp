/*
 * Tests FileNumber::readDouble and readInt against fixed expected bits, and against juce::String's
 * getDoubleValue and getIntValue where those are compared. The texts are hand-picked, plus 200000
 * generated ones. Cases flagged frameworkDefined, and every text in bitsCases, are also read by
 * the framework. The other cases carry exponents or values beyond its reader and expect the
 * infinity, zero or int bound the text writes. Doubles are compared through bitsOf, so the sign of
 * a zero and the bits of a NaN count.
 */
#include "engine/FileNumber.h"
#include "tests/DoubleBits.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <random>

namespace pellax
{
namespace
{

constexpr auto inf = std::numeric_limits<double>::infinity();
constexpr auto nan = std::numeric_limits<double>::quiet_NaN();

// The framework's own reading, where it is the reference: everywhere but MinGW, whose
// hand-written reader rounds some texts differently (the fixed bits below stand in there).
void expectReadsAsTheFramework (const juce::String& text)
{
   #if ! JUCE_MINGW
    // Only the first 40 characters go into the message, so texts of thousands of digits do not
    // flood the output.
    EXPECT_EQ (bitsOf (FileNumber::readDouble (text)), bitsOf (text.getDoubleValue())) << text.substring (0, 40);
   #else
    juce::ignoreUnused (text);
   #endif
}

struct DoubleCase
{
    juce::String text;
    double expected;
    bool frameworkDefined; // the framework's own reader overflows on the others
};

std::vector<DoubleCase> doubleCases()
{
    // Here "1" followed by 399 zeros is 1e399, which overflows to infinity; adding "e-399" brings
    // it back to exactly 1.
    const auto zeros = juce::String::repeatedString ("0", 399);

    return {
        // Where the framework's reader is defined, its value, bit for bit.
        { "1e308", 1e308, true },
        { "1e309", inf, true },
        { "1e-400", 0.0, true },
        { "-1e-400", -0.0, true },
        { "0e400", inf, true },
        { "1e0000000000000000001", 10.0, true },
        { "1e2147483647", inf, true },
        { "-1e-2147483647", -0.0, true },
        { "123456789012345678901234e2147483641", inf, true },
        { "123456789012345678901234e-2147483647", 0.0, true },
        { "1" + zeros, inf, true },
        { "1" + zeros + "e-399", 1.0, true },
        { "1" + juce::String::repeatedString ("0", 1100), 1e17, true },
        { "1" + juce::String::repeatedString ("0", 25629), 1e29, true }, // 25612 extra digits: "e" "0" "12"
        { "3." + juce::String::repeatedString ("3", 400), 3.3333333333333335, true },
        { "0.0000000000000000000001e30", 0.0, true },
        { "0x10", 0.0, true },
        { "", 0.0, true },
        { "-", 0.0, true },
        { "-0", 0.0, true },
        { "-0.0", -0.0, true },
        { ".5", 0.5, true },
        { "-.5E1", -5.0, true },
        { "+4", 4.0, true },
        { "inf", inf, true },
        { "-Inf", -inf, true },
        { "nan", nan, true },
        { "-nan", nan, true },
        { " \t\n 7.25", 7.25, true },
        { "6.5e-1volts", 0.65, true },
        { "6.5e", 6.5, true },
        { "6.5e+", 6.5, true },
        { "-e99999999999", 0.0, true },
        { ".e99999999999", 0.0, true },
        { "--1e99999999999", 0.0, true },

        // Beyond it: +-infinity or +-0, the number the text writes.
        { "1e3333333333333", inf, false },
        { "1e-3333333333333", 0.0, false },
        { "-1e99999999999", -inf, false },
        { "-1e-99999999999", -0.0, false },
        { "1e2147483648", inf, false },
        { "1e-2147483648", 0.0, false },
        { "123456789012345678901234e2147483642", inf, false },
        { "123456789012345678901234e-2147483648", 0.0, false },
        { "1" + zeros + "e-99999999999", 0.0, false },
        { "0e99999999999", 0.0, false },
        { "-0.000e99999999999", -0.0, false },
        { "-0.0e-99999999999", -0.0, false },
        { "0.0000000000000000000001e99999999999", inf, false },
        { "1e" + juce::String::repeatedString ("9", 40), inf, false },
        { "  -1.5E-0000009999999999junk", -0.0, false },
        { "1e+99999999999.5", inf, false },
    };
}

TEST (FileNumber, ReadsDoublesAsTheFrameworkDoesAndBeyondItsExponentRange)
{
    for (const auto& c : doubleCases())
    {
        const auto text = c.text.substring (0, 40);
        // Every case is checked against its fixed expectation on every platform, MinGW included.
        EXPECT_EQ (bitsOf (FileNumber::readDouble (c.text)), bitsOf (c.expected)) << text;

        if (c.frameworkDefined)
            expectReadsAsTheFramework (c.text);
    }
}

struct BitsCase
{
    juce::String text;
    juce::uint64 bits;
};

// Where a reader of its own tends to go wrong: the range's ends, halfway cases, and the
// cut after 18 significant digits (the digits beyond it never round).
const BitsCase bitsCases[] {
    { "1e308", 0x7FE1CCF385EBC8A0 },
    { "1.7976931348623157e308", 0x7FEFFFFFFFFFFFFF },
    { "1.7976931348623158e308", 0x7FEFFFFFFFFFFFFF },
    { "1.7976931348623159e308", 0x7FF0000000000000 },
    { "-1.7976931348623159e308", 0xFFF0000000000000 },
    { "0.001e310", 0x7FF0000000000000 },
    { "17976931348623158080e289", 0x7FEFFFFFFFFFFFFF },
    { "2.2250738585072014e-308", 0x0010000000000000 },
    { "2.2250738585072011e-308", 0x000FFFFFFFFFFFFF },
    { "1e-308", 0x000730D67819E8D2 },
    { "1e-309", 0 },
    { "4.9e-324", 0 },
    { "5e-324", 0 },
    { "2.4703282292062327e-324", 0 },
    { "0.000000000000000247e-308", 0 },
    { "-0.000000000000000247e-308", 0x8000000000000000 },
    { "0.000000000000000248e-308", 1 },
    { "0.0000000000000002479e-308", 0 },
    { "0.1", 0x3FB999999999999A },
    { "9007199254740993", 0x4340000000000000 },
    { "9007199254740995", 0x4340000000000002 },
    { "9007199254740993.0000000000001", 0x4340000000000000 },
    { "1000000000000000065", 0x43ABC16D674EC800 },
    { "123456789012345678901234567890", 0x45F8EE90FF6C373E },
    { "+.05", 0x3FA999999999999A },
    { "0e400", 0x7FF0000000000000 },
    { "-0e400", 0xFFF0000000000000 },
    { "-", 0 },
    { "-0", 0 },
    { "-0.", 0 },
    { "-0e5", 0 },
    { "-.0", 0x8000000000000000 },
    { "-0.0e5", 0x8000000000000000 },
    { "Infinity", 0x7FF0000000000000 },
    { "-in", 0 },
    { "\v\f\r 7.25", 0x401D000000000000 },
    { juce::CharPointer_UTF8 ("\xe3\x80\x80" "7.25"), 0 }, // an ideographic space is no whitespace
    { juce::CharPointer_UTF8 ("7" "\xd9\xa3"), 0x401C000000000000 }, // nor another script's digit
    { juce::CharPointer_UTF8 ("\xef\xbc\x97" ".25"), 0 }, // a fullwidth one
};

TEST (FileNumber, ReadsHardTextsToTheSameBitsOnEverySystem)
{
    for (const auto& c : bitsCases)
    {
        EXPECT_EQ (bitsOf (FileNumber::readDouble (c.text)), c.bits) << c.text;
        expectReadsAsTheFramework (c.text);
    }
}

#if ! JUCE_MINGW
// Number texts of every shape: signs, leading zeros, 1 to 40 digits around the point (some of
// only zeros and nines, or fives, where rounding turns), exponents of up to 8 digits, many
// aimed at the ends of the range, and some junk after.
juce::String generatedNumber (std::mt19937_64& random)
{
    // below(n) draws from 0 to n - 1 by remainder, and pick chooses one string from a list.
    const auto below = [&random] (int n) { return (int) (random() % (juce::uint64) n); };
    const auto pick = [&below] (std::initializer_list<const char*> choices) { return juce::String (choices.begin()[below ((int) choices.size())]); };

    const auto digits = [&] (int count)
    {
        // The full digit pool is listed twice, so two runs in five use every digit. The other
        // pools make runs of nines, zeros or fives.
        const auto pool = pick ({ "0123456789", "0123456789", "09", "05", "9" });
        juce::String result;

        for (int i = 0; i < count; ++i)
            result << pool[below (pool.length())];

        return result;
    };

    juce::String text;
    text << pick ({ "", "", "", "", " ", "\t\n" }) << pick ({ "", "", "-", "+" });

    // One text in 50 is an infinity or NaN word, or a prefix of one, followed by up to two digits.
    if (below (50) == 0)
        return text << pick ({ "inf", "INF", "nan", "NaN", "in", "na", "i" }) << digits (below (3));

    if (below (4) == 0)
        text << juce::String::repeatedString ("0", below (25));

    const auto count = 1 + below (40);
    const auto integerDigits = below (count + 1);
    text << digits (integerDigits);

    if (integerDigits < count || below (4) == 0)
        text << "." << juce::String::repeatedString ("0", below (4) == 0 ? below (20) : 0) << digits (count - integerDigits);

    if (below (4) != 0)
    {
        text << pick ({ "e", "E" });

        if (below (2) == 0)
        {
            text << pick ({ "", "+", "-" }) << digits (below (9));
        }
        else
        {
            // The exponent is chosen so the value lands near -330 to -299 or 300 to 312.
            // Subtracting the integer digits cancels their length; for example, 3 digits with a
            // magnitude of 305 write "e302". The exponent is zero-padded to as many as 8
            // characters.
            const auto magnitude = below (2) == 0 ? -330 + below (32) : 300 + below (13);
            const auto exponent = magnitude - integerDigits;
            text << (exponent < 0 ? "-" : pick ({ "", "+" })) << juce::String (std::abs (exponent)).paddedLeft ('0', below (9));
        }
    }

    if (below (8) == 0)
        text << pick ({ "x", "e", "e+", "E-", ".5", "volts", " 7", "-1", "e1x", "." });

    return text;
}

// Where the framework reduces a number for strtod, every reading must match its own.
TEST (FileNumber, ReadsGeneratedTextsAsTheFrameworkDoes)
{
    // The fixed seed makes every generated text, and so any failure, reproducible.
    std::mt19937_64 random (20240611);

    for (int i = 0; i < 200'000; ++i)
    {
        const auto text = generatedNumber (random);
        // ASSERT stops at the first mismatch, instead of reporting every one of the 200000.
        ASSERT_EQ (bitsOf (FileNumber::readDouble (text)), bitsOf (text.getDoubleValue())) << text;
    }
}
#endif

struct IntCase
{
    const char* text;
    int expected;
    bool frameworkDefined;
};

// Leading spaces and trailing junk such as "%" are skipped. "1e3" reads as 1 because readInt takes
// no exponent.
const IntCase intCases[] {
    { "75", 75, true },
    { "  -50%", -50, true },
    { "+75", 75, true },
    { "2147483647", INT_MAX, true },
    { "-2147483648", INT_MIN, true },
    { "--75", 0, true },
    { "- 75", 0, true },
    { "-", 0, true },
    { "", 0, true },
    { "1e3", 1, true },

    // Beyond int, where the framework's reader is undefined: the nearest int.
    { "2147483648", INT_MAX, false },
    { "4294967371", INT_MAX, false },
    { "-2147483649", INT_MIN, false },
    { "-6442450944", INT_MIN, false },
    { "99999999999999999999999999", INT_MAX, false },
};

TEST (FileNumber, ReadsIntsAsTheFrameworkDoes)
{
    for (const auto& c : intCases)
    {
        EXPECT_EQ (FileNumber::readInt (c.text), c.expected) << c.text;

        if (c.frameworkDefined)
        {
            // The framework's reading is compared only where it is defined.
            EXPECT_EQ (FileNumber::readInt (c.text), juce::String (c.text).getIntValue()) << c.text;
        }
    }
}

} // namespace
} // namespace pellax
