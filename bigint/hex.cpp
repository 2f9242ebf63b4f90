// Hexadecimal text. The value stays in decimal cells, so both directions are
// quadratic: reading multiplies by 16 and adds once per character, writing
// divides by 16 once per digit written. Nothing time-critical uses this base.
#include "bigint.h"
#include "text_digits.h"

#include <ostream>
#include <string>

// Horner's rule over text[start..]; the characters have been checked. The
// flag, already set from the text, is left alone.
void BigInt::parse_hex_digits(const std::string& text, std::size_t start)
{
    BigInt value;
    value.assign(0);
    BigInt sixteen;
    sixteen.assign(16);
    BigInt digit;
    for (std::size_t i = start; i < text.size(); ++i) {
        value *= sixteen;
        digit.assign(bigint_detail::digit_value(text[i], true));
        value += digit;
    }
    digits.swap(value.digits);
}

void BigInt::print_hex(std::ostream& stream) const
{
    BigInt work;
    work = *this;
    BigInt sixteen;
    sixteen.assign(16);
    BigInt zero;
    zero.assign(0);
    BigInt r;
    std::string text;
    // Digits come out least significant first; the last division is the short
    // case, which leaves a zero with the flag clear, equal to `zero`.
    do {
        work.divide(sixteen, r);
        int v = 0;
        for (std::size_t i = r.digits.size(); i-- > 0;)
            v = v * 10 + r.digits[i];
        text.push_back(static_cast<char>(v >= 10 ? v + 55 : v + 48));
    } while (!(work == zero));
    std::string written(text.rbegin(), text.rend());
    stream.write(written.data(), static_cast<std::streamsize>(written.size()));
}
