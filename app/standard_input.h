// Standard input as a stream that tells a failed read from the end of input.
#ifndef APP_STANDARD_INPUT_H
#define APP_STANDARD_INPUT_H

#include <streambuf>

// Reads the C library's stdin one character at a time, as the synchronized
// std::cin does, so that C and C++ reads stay in step. A read that fails
// (ferror, not end of file) throws from underflow; the stream reading through
// this buffer then sets badbit, where the synchronized buffer would have
// reported the end of input.
class StandardInput : public std::streambuf {
public:
    // The errno of the failed read; 0 while none failed.
    int read_error() const { return error_; }

protected:
    int_type underflow() override;

private:
    char current_ = 0;
    int error_ = 0;
};

#endif  // APP_STANDARD_INPUT_H
