// The stream buffer over the C library's stdin: one getc per character, and
// the errno of a read that failed, kept for the error line.
#include "standard_input.h"

#include <cerrno>
#include <cstdio>

namespace {

struct ReadFailed {};

}  // namespace

StandardInput::int_type StandardInput::underflow()
{
    errno = 0;
    const int c = std::getc(stdin);
    if (c == EOF) {
        if (!std::ferror(stdin))
            return traits_type::eof();
        error_ = errno != 0 ? errno : EIO;
        throw ReadFailed{};
    }
    current_ = static_cast<char>(c);
    setg(&current_, &current_, &current_ + 1);
    return traits_type::to_int_type(current_);
}
