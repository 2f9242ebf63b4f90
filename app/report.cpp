// The minutes from counter ticks, and the timing line in the conversion the
// target's C runtime knows for a signed 64-bit integer.
#include "report.h"

#include <bit>
#include <cinttypes>
#include <cstdio>

namespace {

// The conversion of a signed 64-bit integer: "%I64d" with the Windows C
// runtime, the platform's PRId64 ("ld" or "lld") elsewhere.
#if defined(_WIN32)
constexpr const char kReportFormat[] = "Elapse time is %f minutes (%I64d cycles)\n";
// Both Windows runtimes (msvcrt and MinGW's own stdio) know "I64"; GCC's
// format check, judging by ISO C, does not.
#pragma GCC diagnostic ignored "-Wformat"
#pragma GCC diagnostic ignored "-Wformat-extra-args"
#else
constexpr const char kReportFormat[] = "Elapse time is %f minutes (%" PRId64 " cycles)\n";
#endif

// Seconds become minutes by a multiplication with the double nearest 1/60,
// not by a division by 60: the two can differ in the last bit.
constexpr double kMinutesFactor = 0.016666666666666666;
static_assert(std::bit_cast<std::uint64_t>(kMinutesFactor) == 0x3F91111111111111ULL);

}  // namespace

double to_minutes(std::int64_t elapsed, double calibration)
{
    if (!(calibration > 0))
        return 0;
    return static_cast<double>(elapsed) / calibration * kMinutesFactor;
}

std::string format_report(double minutes, std::int64_t elapsed)
{
    const int n = std::snprintf(nullptr, 0, kReportFormat, minutes, elapsed);
    if (n <= 0)
        return std::string();
    std::string line(static_cast<std::size_t>(n) + 1, '\0');
    std::snprintf(line.data(), line.size(), kReportFormat, minutes, elapsed);
    line.pop_back();
    return line;
}

void write_report(double minutes, std::int64_t elapsed)
{
    std::printf(kReportFormat, minutes, elapsed);
}
