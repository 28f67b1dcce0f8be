#include "engine/FileNumber.h"

#include <charconv>
#include <cstdlib>
#include <limits>

namespace pellax::FileNumber
{
namespace
{

constexpr auto intMax = (juce::int64) std::numeric_limits<int>::max();

// Significant digits kept, as the framework's reader keeps them: 17 and one for rounding.
// Digits beyond them before the point count into the exponent; after it they are dropped.
constexpr juce::int64 keptDigits = 18;

// Exponent digits stop counting here: far beyond any digit count a string can hold, so
// the sum below keeps its sign and class, and far below int64 overflow.
constexpr juce::int64 exponentCap = 1'000'000'000'000'000;

// The C locale's whitespace and digits, whatever locale the host has set, and wherever the
// system's wide-character tests take other scripts' digits for digits.
bool isWhitespace (juce::juce_wchar c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
bool isDigit (juce::juce_wchar c) { return c >= '0' && c <= '9'; }

bool isLetter (juce::juce_wchar c, char lowerCase)
{
    return c == (juce::juce_wchar) lowerCase || c == (juce::juce_wchar) (lowerCase - 'a' + 'A');
}

// 'e', the sign and three digits, each written as the framework writes it ('0' plus the digit,
// in a char): a count beyond 999, which only digits before the point can make, puts a byte
// other than a digit first, and the conversion then stops before the 'e'.
char* writeExponent (juce::int64 exponent, char* out)
{
    *out++ = 'e';

    if (exponent < 0)
    {
        *out++ = '-';
        exponent = -exponent;
    }

    *out++ = (char) (unsigned char) ('0' + exponent / 100);
    *out++ = (char) ('0' + exponent / 10 % 10);
    *out++ = (char) ('0' + exponent % 10);
    return out;
}

} // namespace

double readDouble (const juce::String& text)
{
    constexpr auto inf = std::numeric_limits<double>::infinity();

    auto p = text.getCharPointer();

    while (isWhitespace (*p))
        ++p;

    const auto negative = *p == '-';
    const auto withSign = [negative] (double magnitude) { return negative ? -magnitude : magnitude; };

    // The text reduced as the framework reduces it before strtod: sign, significant digits
    // with the point among them, and the exponent ("-", 18 digits, ".", "e-308").
    char buffer[1 + keptDigits + 1 + 5];
    auto* end = buffer;

    if (negative)
        *end++ = '-';

    if (*p == '-' || *p == '+')
        ++p;

    if (isLetter (*p, 'n'))
        return isLetter (p[1], 'a') && isLetter (p[2], 'n') ? std::numeric_limits<double>::quiet_NaN() : 0.0;

    if (isLetter (*p, 'i'))
        return isLetter (p[1], 'n') && isLetter (p[2], 'f') ? withSign (inf) : 0.0;

    juce::int64 figures = 0, extraExponent = 0;
    auto leadingZeros = false, pointFound = false, nonZero = false;

    for (;; ++p)
    {
        if (isDigit (*p))
        {
            const auto digit = (char) *p;
            nonZero = nonZero || digit != '0';

            if (figures == keptDigits)
            {
                extraExponent += pointFound ? 0 : 1;
            }
            else if (figures == 0 && digit == '0' && ! pointFound)
            {
                leadingZeros = true;
            }
            else
            {
                *end++ = digit;
                ++figures;
            }
        }
        else if (*p == '.' && ! pointFound)
        {
            *end++ = '.';
            pointFound = true;
        }
        else
        {
            break;
        }
    }

    if (! leadingZeros && figures == 0)
        return 0.0;

    auto exponent = extraExponent;

    if (*p == 'e' || *p == 'E')
    {
        ++p;
        const auto negativeExponent = *p == '-';

        if (*p == '-' || *p == '+')
            ++p;

        juce::int64 digits = 0;

        for (; isDigit (*p); ++p)
            if (digits < exponentCap)
                digits = digits * 10 + (*p - '0');

        // Beyond int, where the framework's own count overflows, zeros read as zero: the
        // exponent is left out.
        if (nonZero || digits <= intMax)
        {
            exponent += negativeExponent ? -digits : digits;

            if (exponent < std::numeric_limits<double>::min_exponent10 - 1)
                return withSign (0.0);

            if (exponent > std::numeric_limits<double>::max_exponent10 + 1)
                return withSign (inf);

            end = writeExponent (exponent, end);
        }
    }
    else if (extraExponent > 0)
    {
        end = writeExponent (extraExponent, end);
    }

    // A buffer without digits ("-", "-.") reads as +0, strtod's "no conversion". Beyond a
    // double's range from_chars leaves the value alone, where strtod gives +-inf above and +-0
    // below; the buffer's digits lie within 1e-18 and 1e18, so the exponent tells which.
    auto value = 0.0;

    if (std::from_chars (buffer, end, value).ec == std::errc::result_out_of_range)
        value = withSign (exponent > 0 ? inf : 0.0);

    return value;
}

int readInt (const juce::String& text)
{
    // String::getIntValue is atoi here, whose result beyond int is undefined. strtoll reads
    // the same text the same way and saturates, so only the clamp to int is ours.
    const auto value = std::strtoll (text.toRawUTF8(), nullptr, 10);
    return (int) juce::jlimit ((long long) std::numeric_limits<int>::min(), (long long) std::numeric_limits<int>::max(), value);
}

} // namespace pellax::FileNumber
