#pragma once

#include <functional>
#include <vector>

namespace pellax
{

// Amplitude of the component at frequencyHz (a single DFT bin, Goertzel's recurrence). Exact
// for a frequency with a whole number of periods in the block.
double toneAmplitude (const std::vector<float>& block, double frequencyHz, double sampleRate);

// Total harmonic distortion: the RMS sum of harmonics 2 to numHarmonics over the fundamental.
double harmonicDistortion (const std::vector<float>& block, double fundamentalHz, double sampleRate, int numHarmonics);

double peakMagnitude (const std::vector<float>& block);
double rms (const std::vector<float>& block);

struct DelayMatch
{
    int delay = -1;          // recorded[i] best matches reference (start + i - delay)
    double maxError = 0.0;   // largest |difference| at that delay
};

// Finds the delay, between 0 and maxDelay, at which a recorded block (which starts at frame
// `start` of the reference) best matches the reference signal: the one with the least squared
// difference. That is the peak of the cross-correlation with the energy terms kept, which
// matters for a sine: its plain cross-correlation is nearly as high one period away.
DelayMatch findDelay (const std::vector<float>& recorded, long long start, int maxDelay,
                      const std::function<float (long long)>& reference);

} // namespace pellax
