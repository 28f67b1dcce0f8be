#include "engine/FileNumber.h"

#include <cstdlib>
#include <limits>

namespace pellax::FileNumber
{
namespace
{

constexpr auto intMax = (juce::int64) std::numeric_limits<int>::max();

// The framework's reader keeps this many significant digits before the point and counts
// the rest into its exponent.
constexpr juce::int64 keptDigits = 18;

// Exponent digits stop counting here: far beyond any digit count a string can hold, so
// the sum below keeps its sign and class, and far below int64 overflow.
constexpr juce::int64 exponentCap = 1'000'000'000'000'000;

bool isDigit (juce::juce_wchar c) { return c >= '0' && c <= '9'; }

bool hasNonZeroDigit (juce::CharPointer_UTF8 p, juce::CharPointer_UTF8 end)
{
    for (; p != end; ++p)
        if (*p >= '1' && *p <= '9')
            return true;

    return false;
}

} // namespace

double readDouble (const juce::String& text)
{
    // Walk the text as the reader does: whitespace, one sign, digits, point, digits.
    const auto start = text.getCharPointer().findEndOfWhitespace();
    auto p = start;

    if (*p == '-' || *p == '+')
        ++p;

    const auto signEnd = p;

    while (*p == '0')
        ++p;

    const auto leadingZeros = p != signEnd;
    const auto significantStart = p;
    juce::int64 significantDigits = 0;

    for (; isDigit (*p); ++p)
        ++significantDigits;

    const auto integerEnd = p;
    auto hasDigits = leadingZeros || significantDigits > 0;

    if (*p == '.')
        for (++p; isDigit (*p); ++p)
            hasDigits = true;

    const auto mantissaEnd = p;

    // Without digits the reader stops before any exponent; without an exponent it has
    // nothing that can overflow.
    if (! hasDigits || (*p != 'e' && *p != 'E'))
        return text.getDoubleValue();

    ++p;
    const auto negativeExponent = *p == '-';

    if (*p == '-' || *p == '+')
        ++p;

    juce::int64 exponent = 0;

    for (; isDigit (*p); ++p)
        if (exponent < exponentCap)
            exponent = exponent * 10 + (*p - '0');

    const auto extraExponent = juce::jmax ((juce::int64) 0, significantDigits - keptDigits);
    const auto total = extraExponent + (negativeExponent ? -exponent : exponent);

    if (exponent <= intMax && total <= intMax)
        return text.getDoubleValue();

    // Zero times any power of ten is zero, however far beyond the reader's range.
    if (! hasNonZeroDigit (significantStart, mantissaEnd))
        return juce::String (start, mantissaEnd).getDoubleValue();

    // The digits the reader keeps, with the whole exponent written out and clamped to +-999:
    // small enough for its int, and beyond the range of a double exactly when the true one is.
    const auto normalised = juce::String (start, signEnd)
                          + (leadingZeros ? "0" : "")
                          + juce::String (significantStart, (size_t) juce::jmin (significantDigits, keptDigits))
                          + juce::String (integerEnd, mantissaEnd)
                          + "e" + juce::String ((int) juce::jlimit ((juce::int64) -999, (juce::int64) 999, total));

    return normalised.getDoubleValue();
}

int readInt (const juce::String& text)
{
    // String::getIntValue is atoi here, whose result beyond int is undefined. strtoll reads
    // the same text the same way and saturates, so only the clamp to int is ours.
    const auto value = std::strtoll (text.toRawUTF8(), nullptr, 10);
    return (int) juce::jlimit ((long long) std::numeric_limits<int>::min(), (long long) std::numeric_limits<int>::max(), value);
}

} // namespace pellax::FileNumber
