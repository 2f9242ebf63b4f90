// The console texts and the one way a line is ended.
#ifndef APP_CONSOLE_H
#define APP_CONSOLE_H

#include <ostream>

namespace console {

// Big5 bytes, written as they stand; none carries a line end.
inline constexpr char kPromptN1[] = "\xbd\xd0\xbf\xe9\xbc\xc6\xa6\x72 n1 (0<n1<=400): ";
inline constexpr char kPromptN2[] = "\xbd\xd0\xbf\xe9\xbc\xc6\xa6\x72 n2 (0<n2<=300): ";
inline constexpr char kPromptN3[] =
    "\xbd\xd0\xbf\xe9\xbc\xc6\xa6\x72 n3 (0<n3<1,000,000,000,000): ";
inline constexpr char kError[] = "\xbf\xe9\xa4\x4a\xbf\xf9\xbb\x7e!";

static_assert(sizeof kPromptN1 - 1 == 25 && sizeof kPromptN2 - 1 == 25);
static_assert(sizeof kPromptN3 - 1 == 38 && sizeof kError - 1 == 9);

// A newline byte, then a flush.
inline void end_line(std::ostream& out)
{
    out.put('\n');
    out.flush();
}

}  // namespace console

#endif  // APP_CONSOLE_H
