/*
 * Measurement helpers for test audio, all working in double on float blocks. A single-frequency
 * amplitude comes from Goertzel's recurrence, harmonic distortion is built on it, and peak and RMS
 * give overall levels. findDelay tests every candidate delay against a reference signal and keeps
 * the one with the least squared error.
 */
#include "tests/app/SignalAnalysis.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace pellax
{

double toneAmplitude (const std::vector<float>& block, double frequencyHz, double sampleRate)
{
    // Example: a 480-sample block at 48000 Hz holds exactly 10 periods of 1000 Hz, so a sine of
    // amplitude 0.5 there measures 0.5.
    const double w = 2.0 * M_PI * frequencyHz / sampleRate;
    const double coefficient = 2.0 * std::cos (w);
    double s1 = 0.0, s2 = 0.0;

    for (const float x : block)
    {
        const double s0 = x + coefficient * s1 - s2;
        s2 = s1;
        s1 = s0;
    }

    const double re = s1 - s2 * std::cos (w);
    const double im = s2 * std::sin (w);
    // The bin's magnitude is scaled by 2/N to turn it into a sine's peak amplitude.
    return 2.0 * std::sqrt (re * re + im * im) / (double) block.size();
}

double harmonicDistortion (const std::vector<float>& block, double fundamentalHz, double sampleRate, int numHarmonics)
{
    const double fundamental = toneAmplitude (block, fundamentalHz, sampleRate);
    double harmonics = 0.0;

    // Harmonics stop below Nyquist: at 1000 Hz and a rate of 48000 Hz, h goes up to 23, since
    // 24000 is not below 24000.
    for (int h = 2; h <= numHarmonics && h * fundamentalHz < sampleRate / 2; ++h)
        harmonics += std::pow (toneAmplitude (block, h * fundamentalHz, sampleRate), 2.0);

    // With no fundamental at all, the result is infinity rather than a division by zero.
    return fundamental > 0.0 ? std::sqrt (harmonics) / fundamental : std::numeric_limits<double>::infinity();
}

double peakMagnitude (const std::vector<float>& block)
{
    double peak = 0.0;

    for (const float x : block)
        peak = std::max (peak, (double) std::abs (x));

    return peak;
}

double rms (const std::vector<float>& block)
{
    double sum = 0.0;

    for (const float x : block)
        sum += (double) x * x;

    return block.empty() ? 0.0 : std::sqrt (sum / (double) block.size());
}

DelayMatch findDelay (const std::vector<float>& recorded, long long start, int maxDelay,
                      const std::function<float (long long)>& reference)
{
    const auto n = (long long) recorded.size();
    const auto firstFrame = start - maxDelay;
    // One table covers every delay: with start 1000, maxDelay 64 and 480 recorded samples, ref
    // holds 544 values from frame 936 onward.
    std::vector<float> ref ((size_t) (n + maxDelay));

    for (long long i = 0; i < (long long) ref.size(); ++i)
        ref[(size_t) i] = reference (firstFrame + i);

    DelayMatch best;
    double bestSquares = std::numeric_limits<double>::infinity();

    for (int delay = 0; delay <= maxDelay; ++delay)
    {
        // recorded[i] against reference (start + i - delay) = ref[i + maxDelay - delay]
        const float* r = ref.data() + (maxDelay - delay);
        double squares = 0.0;

        // A sum that already reaches the best cannot win, so it is abandoned early; ties keep the
        // smaller delay.
        for (long long i = 0; i < n && squares < bestSquares; ++i)
        {
            const double d = (double) recorded[(size_t) i] - r[i];
            squares += d * d;
        }

        if (squares < bestSquares)
        {
            bestSquares = squares;
            best.delay = delay;
        }
    }

    // The delay stays -1 only when no candidate was tried, for example when maxDelay is negative.
    if (best.delay >= 0)
    {
        const float* r = ref.data() + (maxDelay - best.delay);

        for (long long i = 0; i < n; ++i)
            best.maxError = std::max (best.maxError, (double) std::abs (recorded[(size_t) i] - r[i]));
    }

    return best;
}

} // namespace pellax
