// Text conversion shared by both bases, and the decimal base in full.
// Decimal cells map one to one onto decimal characters, so both directions
// are linear in the length of the text.
#include "bigint.h"
#include "digits/text_digits.h"

#include <ostream>

bool BigInt::parse(std::string text, bool hex)
{
    if (text.empty())
        return false;
    const std::size_t start = text[0] == '-' ? 1 : 0;
    if (start == text.size())  // the lone "-"
        return false;
    for (std::size_t i = start; i < text.size(); ++i) {
        if (bigint_detail::digit_value(text[i], hex) < 0)
            return false;
    }
    // Accepted: only now is the receiver changed.
    digits.clear();
    negative = start == 1;
    if (hex) {
        parse_hex_digits(text, start);
    } else {
        digits.reserve(text.size() - start);
        for (std::size_t i = text.size(); i-- > start;)
            digits.push_back(text[i] - '0');
    }
    normalize();  // drops the zero cells that leading zeros made
    return true;
}

void BigInt::print(std::ostream& stream, bool hex) const
{
    stream.width(0);  // no fill: a field width is used up, not applied
    if (negative)
        stream.put('-');
    if (hex) {
        print_hex(stream);
        return;
    }
    std::string text(digits.size(), '0');
    for (std::size_t i = 0; i < digits.size(); ++i)
        text[digits.size() - 1 - i] = static_cast<char>('0' + digits[i]);
    stream.write(text.data(), static_cast<std::streamsize>(text.size()));
}
