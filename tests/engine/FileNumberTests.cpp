#include "engine/FileNumber.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstring>
#include <limits>

namespace pellax
{
namespace
{

constexpr auto inf = std::numeric_limits<double>::infinity();
constexpr auto nan = std::numeric_limits<double>::quiet_NaN();

juce::uint64 bitsOf (double value)
{
    juce::uint64 bits;
    std::memcpy (&bits, &value, sizeof (bits));
    return bits;
}

struct DoubleCase
{
    juce::String text;
    double expected;
    bool frameworkDefined; // the framework's own reader overflows on the others
};

std::vector<DoubleCase> doubleCases()
{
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
        { "-0.000e99999999999", juce::String ("-0.000").getDoubleValue(), false },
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
        EXPECT_EQ (bitsOf (FileNumber::readDouble (c.text)), bitsOf (c.expected)) << text;

        if (c.frameworkDefined)
        {
            EXPECT_EQ (bitsOf (FileNumber::readDouble (c.text)), bitsOf (c.text.getDoubleValue())) << text;
        }
    }
}

struct IntCase
{
    const char* text;
    int expected;
    bool frameworkDefined;
};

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
            EXPECT_EQ (FileNumber::readInt (c.text), juce::String (c.text).getIntValue()) << c.text;
        }
    }
}

} // namespace
} // namespace pellax
