// The timing line: its format, the minutes from the counts and the
// calibration, and the counts at which other formulas would answer otherwise.
#include "report.h"

#include <gtest/gtest.h>

#include <string>

TEST(Report, FormatsMinutesAndTheFullSixtyFourBitCount)
{
    const double calibration = 3000000000.0;
    const std::int64_t elapsed = 9000000000;
    EXPECT_EQ(format_report(to_minutes(elapsed, calibration), elapsed),
              "Elapse time is 0.050000 minutes (9000000000 cycles)\n");
}

TEST(Report, MultipliesByTheMinutesFactor)
{
    // One calibration second is 1/60 minute, written 0.016667.
    EXPECT_EQ(to_minutes(2600000000, 2600000000.0), 0.016666666666666666);
    EXPECT_EQ(format_report(to_minutes(2600000000, 2600000000.0), 2600000000),
              "Elapse time is 0.016667 minutes (2600000000 cycles)\n");
}

// Counts at which the other ways to the minutes answer otherwise: dividing by
// 60 (or by 60 times the calibration), multiplying by the factor before
// dividing, dividing the counts as integers, or a single-precision quotient.
TEST(Report, MinutesWhereOtherFormulasDiffer)
{
    const struct {
        std::int64_t elapsed;
        double calibration;
        const char* minutes;
        const char* why;
    } cases[] = {
        // 0.0166915 exactly in decimal: the product lies just below the tie,
        // the other orders of rounding on or above it, written 0.016692.
        {2403576000, 2400000000.0, "0.016691", "order of rounding at a tie"},
        {4500000000, 3000000000.0, "0.025000", "a quotient of 1.5, not truncated"},
        {7654321987, 2593000000.0, "0.049199", "a quotient of about 2.95"},
        {4611686018427387904, 2600000000.0, "29562089.861714", "2^62 ticks: float has 24 bits"},
        {9223372036854775807, 1000000000.0, "153722867.280913", "the largest count"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(format_report(to_minutes(c.elapsed, c.calibration), c.elapsed),
                  "Elapse time is " + std::string(c.minutes) + " minutes (" + std::to_string(c.elapsed)
                      + " cycles)\n")
            << c.why;
    }
    // The last bit: the quotient times the factor, where a division by 60 and
    // the factor taken before the division both give 0x1.61bb2ed381c09p+0.
    EXPECT_EQ(to_minutes(205546967439, 2479284937.0), 0x1.61bb2ed381c08p+0);
}

TEST(Report, NegativeCountsKeepTheirSign)
{
    const std::int64_t elapsed = -6000000000;
    EXPECT_EQ(format_report(to_minutes(elapsed, 3000000000.0), elapsed),
              "Elapse time is -0.033333 minutes (-6000000000 cycles)\n");
}

TEST(Report, StillCounterGivesZeroMinutes)
{
    EXPECT_EQ(to_minutes(1000, 0.0), 0.0);
    EXPECT_EQ(to_minutes(1000, -5.0), 0.0);
}
