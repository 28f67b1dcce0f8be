/*
 * Number texts paired with the dist each must produce when loaded over a dist of 2.5.
 * fileNumberCases builds the list fresh on each call, and tests run every case the same way.
 */
#pragma once

#include <juce_core/juce_core.h>

#include <vector>

namespace pellax
{

// Number texts as a state block or a preset file may hold them, each with the dist it must
// give when loaded over a dist of 2.5.
struct FileNumberCase
{
    const char* what;
    juce::String text;
    // Expected dist after loading. Infinite and overlarge values expect 0 or 10; "nan" expects
    // distBeforeLoading, since NaN leaves the old value in place.
    float dist;
};

constexpr float distBeforeLoading = 2.5f;

inline std::vector<FileNumberCase> fileNumberCases()
{
    // "1" followed by 399 zeros is 1e399, beyond a double's range, so it expects 10. With "e-399"
    // appended it is exactly 1.
    const auto zeros = juce::String::repeatedString ("0", 399);

    // Only the leading number counts: "6.5e-1volts" gives 0.65, "6.5e+" gives 6.5, and "0x10"
    // stops at the x and gives 0.
    return {
        { "ExponentBeyondInt", "1e3333333333333", 10.0f },
        { "NegativeExponentBeyondInt", "1e-3333333333333", 0.0f },
        { "NegativeValueWithExponentBeyondInt", "-1e99999999999", 0.0f },
        { "ExponentOneBeyondInt", "7.5e2147483648", 10.0f },
        { "ExponentBeyondIntOnlyWithTheMantissaDigits", "123456789012345678901234e2147483642", 10.0f },
        { "SmallValueWithExponentBeyondInt", "-7.5e-2147483648", 0.0f },
        { "ZeroWithExponentBeyondInt", "0e99999999999", 0.0f },
        { "LongMantissa", "1" + zeros, 10.0f },
        { "LongMantissaWithExponent", "1" + zeros + "e-399", 1.0f },
        { "LongMantissaWithExponentBeyondInt", "1" + zeros + "e-99999999999", 0.0f },
        { "LongFraction", "3." + juce::String::repeatedString ("3", 400), 3.33f },
        { "LeadingZerosInExponent", "1e0000000000000000001", 10.0f },
        { "LeadingZerosInMantissa", "000000000000000000000000000004.5", 4.5f },
        { "HexLooking", "0x10", 0.0f },
        { "Empty", "", 0.0f },
        { "Infinity", "inf", 10.0f },
        { "NegativeInfinity", "-inf", 0.0f },
        { "NaNKeepsTheValue", "nan", distBeforeLoading },
        { "LeadingWhitespace", "   7.25", 7.25f },
        { "TrailingJunk", "6.5e-1volts", 0.65f },
        { "ExponentWithoutDigits", "6.5e+", 6.5f },
    };
}

} // namespace pellax
