// Digit values of text characters, shared by the decimal and hexadecimal modes.
#ifndef BIGINT_TEXT_DIGITS_H
#define BIGINT_TEXT_DIGITS_H

namespace bigint_detail {

// The value of c as a digit of the chosen base, or -1 when it is none. Tested
// in the order 0-9, a-f, A-F; bytes from 0x80 up are never digits.
constexpr int digit_value(char c, bool hex)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (!hex)
        return -1;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// digit_value(c, true) of every byte c, 0xff for the bytes that are no
// hexadecimal digit: one load a character, with no branch to mispredict on
// text that mixes digits and letters.
struct HexDigitTable {
    unsigned char v[256];
    constexpr HexDigitTable() : v{}
    {
        for (int c = 0; c < 256; ++c) {
            const int d = digit_value(static_cast<char>(c), true);
            v[c] = d < 0 ? 0xff : static_cast<unsigned char>(d);
        }
    }
    unsigned operator()(char c) const { return v[static_cast<unsigned char>(c)]; }
};
inline constexpr HexDigitTable kHexDigits{};

}  // namespace bigint_detail

#endif  // BIGINT_TEXT_DIGITS_H
