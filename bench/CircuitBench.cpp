#include "engine/CircuitStages.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace pellax
{
namespace
{

constexpr double deviceRate = 44100.0;
constexpr double oversampledRate = 4.0 * deviceRate;

// Half a second of a plucked low A at the oversampled rate: a few harmonics, each decaying
// faster than the one below, peaking near 0.3 like a guitar pickup into a line input.
std::vector<double> pluck()
{
    std::vector<double> samples ((size_t) (0.5 * oversampledRate));

    for (size_t i = 0; i < samples.size(); ++i)
    {
        const double t = (double) i / oversampledRate;
        double v = 0.0;
        for (int h = 1; h <= 6; ++h)
            v += std::sin (2.0 * M_PI * 110.0 * h * t) * std::exp (-t * (2.0 + 1.5 * h)) / h;
        samples[i] = 0.15 * v;
    }

    return samples;
}

// What the op-amp stage receives from the oversampled chain for that pluck, at mode I or II.
std::vector<double> solverInput (bool modeTwo)
{
    CircuitChannel c;
    c.prepare (deviceRate, oversampledRate);
    auto samples = pluck();

    for (auto& x : samples)
    {
        const double y = c.shelf.process (lookupClipperTable (c.clipperTable1, x));
        const double z = (y * -10.679237186002046) / c.clipScale;
        const double h = softKneeLimit (z, z >= 0.0 ? 4.020002259870154 : 1.0390871084001958, 0.75);
        const double a = c.highPass3.process (h);
        const double q = c.biquadB.process (c.biquadA.process (h));
        const double r = c.biquadC.process (h);
        x = (modeTwo ? r + q : a) * 0.922;
    }

    return samples;
}

// The solver's settled controls and input for the arguments: dist knob (0..10), mode (0 for I, 1 for II).
struct SolverCase
{
    explicit SolverCase (const benchmark::State& state)
        : modeTwo (state.range (1) != 0),
          distConductance (1.0 / (std::pow ((double) state.range (0) * 0.1, 1.5) * 250000.0 + 1000.0)),
          modeResistance (modeTwo ? 1000000.0 : 149.97750337449384),
          input (solverInput (modeTwo))
    {
    }

    bool modeTwo;
    double distConductance, modeResistance;
    std::vector<double> input;
};

void solverProcess (benchmark::State& state)
{
    const SolverCase c (state);
    const auto& input = c.input;
    const auto distConductance = c.distConductance, modeResistance = c.modeResistance;

    OpAmpClipperSolver solver;
    solver.prepare (oversampledRate);
    double sum = 0.0;

    for (auto _ : state)
        for (const double x : input)
            sum += solver.process (x, distConductance, modeResistance);

    benchmark::DoNotOptimize (sum);
    const auto calls = (double) input.size();
    state.counters["time_per_call"] = benchmark::Counter (calls, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.SetItemsProcessed ((int64_t) state.iterations() * (int64_t) input.size());
}

BENCHMARK (solverProcess)->ArgsProduct ({ { 0, 5, 10 }, { 0, 1 } })->Unit (benchmark::kMillisecond);

// Two channels through the lockstep lanes, as the processor runs them: the same pluck, the
// second channel 1000 samples further into it. Same arguments as solverProcess.
void solverLanesProcess (benchmark::State& state)
{
    const SolverCase c (state);
    const auto& input = c.input;
    const auto distConductance = c.distConductance, modeResistance = c.modeResistance;

    OpAmpClipperSolver solvers[2];
    solvers[0].prepare (oversampledRate);
    solvers[1].prepare (oversampledRate);
    OpAmpClipperLanes lanes (solvers[0], solvers[1]);
    auto sum = DoubleLanes::of (0.0);

    for (auto _ : state)
        for (size_t i = 0; i < input.size(); ++i)
            sum = add (sum, lanes.process (DoubleLanes::of (input[i], input[(i + 1000) % input.size()]),
                                           DoubleLanes::of (distConductance), DoubleLanes::of (modeResistance)));

    benchmark::DoNotOptimize (sum);
    const auto pairs = (double) input.size();
    state.counters["time_per_pair"] = benchmark::Counter (pairs, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.SetItemsProcessed ((int64_t) state.iterations() * (int64_t) input.size() * 2);
}

BENCHMARK (solverLanesProcess)->ArgsProduct ({ { 0, 5, 10 }, { 0, 1 } })->Unit (benchmark::kMillisecond);

// The drive stage alone (glides, input clipper, shelf, limiter and mode filters) on both
// channels side by side, in the processor's chunks: the pluck, the second channel 1000 samples
// further into it.
void driveStage (benchmark::State& state)
{
    const auto samples = pluck();
    std::vector<float> first (samples.size()), second (samples.size());

    for (size_t i = 0; i < samples.size(); ++i)
    {
        first[i] = (float) samples[i];
        second[i] = (float) samples[(i + 1000) % samples.size()];
    }

    static CircuitChannel channels[2];

    for (auto& c : channels)
        c.prepare (deviceRate, oversampledRate);

    CircuitLanes lanes (channels[0], channels[1]);
    DriveChunk chunk;
    const auto chunks = samples.size() / DriveChunk::capacity;

    for (auto _ : state)
        for (size_t k = 0; k < chunks; ++k)
        {
            const auto start = k * DriveChunk::capacity;
            processDriveStage (lanes, first.data() + start, second.data() + start, DriveChunk::capacity, chunk);
            benchmark::DoNotOptimize (chunk.signal);
        }

    const auto pairs = (double) (chunks * DriveChunk::capacity);
    state.counters["time_per_pair"] = benchmark::Counter (pairs, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.SetItemsProcessed ((int64_t) state.iterations() * (int64_t) pairs * 2);
}

BENCHMARK (driveStage)->Unit (benchmark::kMicrosecond);

// Both channel records, as prepareToPlay does it. The tables are built once per process,
// so this is the cost of every prepare after the first.
void prepareBothChannels (benchmark::State& state)
{
    static CircuitChannel channels[2];

    for (auto _ : state)
    {
        for (auto& c : channels)
            c.prepare (deviceRate, oversampledRate);
        benchmark::ClobberMemory();
    }
}

BENCHMARK (prepareBothChannels)->Unit (benchmark::kMicrosecond);

// The extra cost of the very first prepare in a process: building the two tables.
void buildBothClipperTables (benchmark::State& state)
{
    static ClipperTable input, output;

    for (auto _ : state)
    {
        buildClipperTable (input, 4700.0, 38196.13058698377, 2.5e-09, 0.0452375);
        buildClipperTable (output, 4700.0, 16000.0, 2.5e-09, 0.0452375);
        benchmark::ClobberMemory();
    }
}

BENCHMARK (buildBothClipperTables)->Unit (benchmark::kMillisecond);

} // namespace
} // namespace pellax
