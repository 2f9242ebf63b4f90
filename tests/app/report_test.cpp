#include "report.h"

#include <gtest/gtest.h>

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
