// The elapsed-time report, the last line of every completed run.
#ifndef APP_REPORT_H
#define APP_REPORT_H

#include <cstdint>
#include <string>

// Counter ticks to minutes, given the ticks of the one-second calibration.
// A calibration of zero or less (a counter that stood still or went back)
// gives 0 minutes rather than an infinity or a NaN.
double to_minutes(std::int64_t elapsed, double calibration);

// "Elapse time is <minutes, %f> minutes (<elapsed, signed 64-bit> cycles)\n"
std::string format_report(double minutes, std::int64_t elapsed);

// Writes that line to standard output with the C formatted print.
void write_report(double minutes, std::int64_t elapsed);

#endif  // APP_REPORT_H
