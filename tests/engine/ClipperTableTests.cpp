/*
 * Tests buildClipperTable and lookupClipperTable on both of the channel's parameter sets. The
 * tables are built once and shared by the tests. Entries are checked against fixed values and
 * against the diode current balance they solve. Lookup is checked at the inputs of the entries,
 * for odd symmetry, on extreme, infinite and NaN inputs, for never reading past the table, and on
 * an unbuilt table. Entry e stands for the input given by inputAtEntry.
 */
#include "engine/ClipperTable.h"

#include <gtest/gtest.h>

#include <cmath>
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>

namespace pellax
{
namespace
{

struct ClipperParameters
{
    double seriesResistance, shuntResistance, saturationCurrent, voltageScale;
};

constexpr ClipperParameters inputClipper { 4700.0, 38196.13058698377, 2.5e-09, 0.0452375 };
constexpr ClipperParameters outputClipper { 4700.0, 16000.0, 2.5e-09, 0.0452375 };

struct BuiltTables
{
    ClipperTable input;
    ClipperTable output;
};

// A static local built on first use, so each table is built once per run and every test reads the
// same copy.
const BuiltTables& builtTables()
{
    static const BuiltTables tables = [] {
        BuiltTables t;
        buildClipperTable (t.input, inputClipper.seriesResistance, inputClipper.shuntResistance, inputClipper.saturationCurrent, inputClipper.voltageScale);
        buildClipperTable (t.output, outputClipper.seriesResistance, outputClipper.shuntResistance, outputClipper.saturationCurrent, outputClipper.voltageScale);
        return t;
    }();
    return tables;
}

// Maps an entry index to the input voltage it solves for. For example, e = 512 gives 256 / 512 =
// 0.5 and e = 1023 gives 511.5. At e = 1024 the divisor would be zero, which is why the loops stop
// at 1023.
double inputAtEntry (int e)
{
    return ((double) e * 0.5) / (double) (1024 - e);
}

TEST (ClipperTable, TellingEntries)
{
    struct Entry
    {
        bool outputTable;
        int index;
        double approximately; // six significant digits
        double exactly; // a literal evaluation of the bisection with this library's sinh
    };

    const Entry entries[] = {
        { false, 0, 0.0, 0.0 },
        { false, 1, 0.000435006, 0x1.c822e8491fc1ep-12 },
        { false, 512, 0.388752, 0x1.8e14e5034e8dap-2 },
        { false, 1023, 0.795604, 0x1.97595825cf8cep-1 },
        { false, 1024, 0.827077, 0x1.a776a6acd07f0p-1 },
        { true, 0, 0.0, 0.0 },
        { true, 1, 0.000377633, 0x1.8bfa0564d8ce6p-12 },
        { true, 512, 0.360326, 0x1.70f943d68c8d8p-2 },
        { true, 1023, 0.795591, 0x1.9757c4682d24cp-1 },
        { true, 1024, 0.827076, 0x1.a77688c088afep-1 },
    };

    for (const auto& entry : entries)
    {
        const auto& table = entry.outputTable ? builtTables().output : builtTables().input;
        const double value = table[entry.index];
        // The relative tolerance checks the readable decimals, and the second check pins the exact
        // bits. For entry 0 the tolerance is zero.
        EXPECT_NEAR (value, entry.approximately, 2e-6 * entry.approximately) << "entry " << entry.index;
        EXPECT_EQ (value, entry.exactly) << "entry " << entry.index;
    }
}

// Every entry is the voltage across the diodes: it balances the current through the series
// resistor against the diodes and the shunt, and grows with the input.
TEST (ClipperTable, EntriesSolveTheDiodeEquation)
{
    // The third set belongs to neither clipper, so the builder is checked on parameters it was not
    // tuned for.
    const ClipperParameters sets[] = { inputClipper, outputClipper, { 1000.0, 1.0e6, 1.0e-12, 0.026 } };

    for (const auto& p : sets)
    {
        ClipperTable table;
        buildClipperTable (table, p.seriesResistance, p.shuntResistance, p.saturationCurrent, p.voltageScale);

        for (int e = 1; e < 1024; ++e)
        {
            const double xin = inputAtEntry (e);
            const double v = table[e];
            const double diodeCurrent = 2.0 * p.saturationCurrent * std::sinh (v / p.voltageScale);
            const double balance = (xin - v) / p.seriesResistance - diodeCurrent - v / p.shuntResistance;
            // Multiplying the current balance by the series resistance turns it into a voltage
            // error, which may be at most 1e-12 of the input.
            EXPECT_NEAR (balance * p.seriesResistance, 0.0, 1e-12 * xin) << "entry " << e;
            EXPECT_LT (table[e - 1], v) << "entry " << e;
        }

        // Entry 1024 is not a solved point. It extends the line through entries 1022 and 1023.
        EXPECT_NEAR (table[1024], 2.0 * table[1023] - table[1022], 1e-15);
    }
}

TEST (ClipperTable, LookupOfAnEntryInputReadsThatEntry)
{
    const auto& table = builtTables().input;

    for (int e = 0; e < 1024; ++e)
        EXPECT_NEAR (lookupClipperTable (table, inputAtEntry (e)), table[e], 1e-12) << "entry " << e;
}

TEST (ClipperTable, LookupIsOddSymmetric)
{
    // The fixed seed keeps the 20000 magnitudes reproducible. They span from 1e-12 up to 1e4, past
    // the largest entry input of 511.5.
    std::mt19937_64 random (7);
    std::uniform_real_distribution<double> exponent (-12.0, 4.0);

    for (int n = 0; n < 20000; ++n)
    {
        const double x = std::pow (10.0, exponent (random));
        for (const auto* table : { &builtTables().input, &builtTables().output })
            EXPECT_EQ (lookupClipperTable (*table, -x), -lookupClipperTable (*table, x)) << x;
    }
}

TEST (ClipperTable, LookupOfExtremeInputs)
{
    const auto& table = builtTables().output;
    const double top = table[1023];
    const double infinity = std::numeric_limits<double>::infinity();

    // Both zeros give +0.0, and the sign bit is checked separately. From 511.5 upward, including
    // max and infinity, the result holds at table[1023]. A NaN of either sign reads 0.0.
    const struct
    {
        double x, expected;
    } cases[] = {
        { 0.0, 0.0 },
        { -0.0, 0.0 },
        { 511.5, top },
        { 1000.0, top },
        { -1000.0, -top },
        { std::numeric_limits<double>::max(), top },
        { infinity, top },
        { -infinity, -top },
        { std::numeric_limits<double>::quiet_NaN(), 0.0 },
        { -std::numeric_limits<double>::quiet_NaN(), 0.0 },
    };

    for (const auto& c : cases)
    {
        const double y = lookupClipperTable (table, c.x);
        EXPECT_EQ (y, c.expected) << c.x;
        EXPECT_EQ (std::signbit (y), std::signbit (c.expected)) << c.x;
    }
}

// Sentinels around the table turn any read outside 0..1024 into a NaN result.
TEST (ClipperTable, LookupNeverReadsOutsideTheTable)
{
    struct Guarded
    {
        double before[4];
        ClipperTable table;
        double after[4];
    } guarded;

    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (auto& v : guarded.before) v = nan;
    for (auto& v : guarded.after) v = nan;
    // The table is copied between NaN guards, so any read outside it would put a NaN into y and
    // fail the isfinite check.
    std::copy_n (builtTables().input, clipperTableSize, guarded.table);

    std::mt19937_64 random (11);
    std::uniform_real_distribution<double> exponent (-320.0, 308.0);
    std::uniform_int_distribution<std::uint64_t> bits;
    const double top = guarded.table[1023];

    for (int n = 0; n < 50000; ++n)
    {
        // Magnitudes run from subnormal 1e-320 to 1e308 with alternating signs. Every fifth x is
        // replaced by random bits.
        double x = std::pow (10.0, exponent (random)) * (n % 2 == 0 ? 1.0 : -1.0);
        if (n % 5 == 0)
        {
            const auto pattern = bits (random); // any bit pattern: NaNs, infinities, denormals
            std::memcpy (&x, &pattern, sizeof x);
        }

        const double y = lookupClipperTable (guarded.table, x);
        ASSERT_TRUE (std::isfinite (y)) << x;
        // ASSERT stops at the first failure, instead of reporting up to 50000 of them.
        ASSERT_LE (std::abs (y), top) << x;
    }
}

TEST (ClipperTable, UnbuiltTableReadsZero)
{
    // A table of zeros reads zero for every input, including those past the range.
    const ClipperTable table {};

    for (const double x : { 0.0, 0.3, -2.0, 511.5, 1.0e6, std::numeric_limits<double>::infinity() })
        EXPECT_EQ (lookupClipperTable (table, x), 0.0) << x;
}

} // namespace
} // namespace pellax
