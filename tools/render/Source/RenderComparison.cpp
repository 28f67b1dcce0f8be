/*
 * Compares two float renders scenario by scenario. Each scenario's slice of numChannels ×
 * numSamples floats is compared bit for bit and measured by the largest absolute and ULP
 * difference. It is then printed as one table row and folded into an overall row. Both pointers
 * advance together, so the two buffers must hold every scenario's samples in full and in the same
 * order.
 */
#include "RenderComparison.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ostream>

namespace pellax
{

namespace
{
    struct Differences
    {
        int64_t samples = 0;
        int64_t differing = 0;
        double largestAbsolute = 0.0;
        int64_t largestUlps = 0;

        void add (const Differences& other)
        {
            samples += other.samples;
            differing += other.differing;
            largestAbsolute = juce::jmax (largestAbsolute, other.largestAbsolute);
            largestUlps = juce::jmax (largestUlps, other.largestUlps);
        }
    };

    // A float's bits as a position on one line, so that neighbouring floats are one apart
    // and +0 and -0 share a place.
    int64_t ulpPosition (float value)
    {
        uint32_t bits;
        std::memcpy (&bits, &value, sizeof (bits));
        // Turns sign and magnitude into one signed line: 1.0f (0x3f800000) maps to 1065353216 and
        // −1.0f to −1065353216, while +0 and −0 both map to 0.
        const auto magnitude = (int64_t) (bits & 0x7fffffffu);
        return (bits & 0x80000000u) != 0 ? -magnitude : magnitude;
    }

    Differences compare (const float* a, const float* b, int64_t count)
    {
        Differences d;
        d.samples = count;

        for (int64_t i = 0; i < count; ++i)
        {
            // Comparing bits rather than values counts +0 against −0 as a difference and treats
            // identical NaN bit patterns as equal.
            if (std::memcmp (a + i, b + i, sizeof (float)) == 0)
                continue;

            ++d.differing;
            const auto absolute = std::abs ((double) a[i] - (double) b[i]);
            // A NaN on either side makes the difference NaN, which is recorded as infinity; jmax
            // then keeps infinity for the rest of the slice.
            d.largestAbsolute = std::isnan (absolute) ? INFINITY : juce::jmax (d.largestAbsolute, absolute);
            // Differences across zero add both magnitudes, so 1.0f against −1.0f is 2130706432
            // ULPs apart.
            d.largestUlps = juce::jmax (d.largestUlps, std::abs (ulpPosition (a[i]) - ulpPosition (b[i])));
        }

        return d;
    }

    void printRow (std::ostream& out, const char* name, const Differences& d)
    {
        char line[128];
        // Column widths match the header row; snprintf truncates anything beyond 128 characters
        // rather than overrunning the buffer.
        std::snprintf (line, sizeof (line), "%-24s %10lld %10lld %14.6g %12lld\n", name,
                       (long long) d.samples, (long long) d.differing, d.largestAbsolute, (long long) d.largestUlps);
        out << line;
    }
}

bool printRenderDifferences (const std::vector<Scenario>& scenarios, const float* a, const float* b, std::ostream& out)
{
    char header[128];
    std::snprintf (header, sizeof (header), "%-24s %10s %10s %14s %12s\n", "scenario", "samples", "differ", "largest diff", "largest ulp");
    out << header;
    Differences overall;

    for (const auto& scenario : scenarios)
    {
        const auto count = (int64_t) scenario.numChannels * scenario.numSamples;
        const auto d = compare (a, b, count);
        printRow (out, scenario.name.toRawUTF8(), d);
        overall.add (d);
        a += count;
        b += count;
    }

    printRow (out, "overall", overall);
    // True when any sample in any scenario differed, which the render tool's main turns into exit
    // code 1.
    return overall.differing != 0;
}

} // namespace pellax
