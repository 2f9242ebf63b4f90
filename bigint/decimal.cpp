// Text conversion shared by both bases, and the decimal base in full.
// Decimal cells map one to one onto decimal characters, so both directions
// are linear in the length of the text and cost one pass over it: no buffer
// is taken beyond the output itself (the stream's own, or the string
// returned).
#include "bigint.h"
#include "digits/text_digits.h"
#include "hex/hex_text.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <ostream>

namespace {

// The characters of the n cells at d, most significant first, at out.
void put_characters(const std::int32_t* d, std::size_t n, char* out)
{
    for (std::size_t i = 0; i < n; ++i)
        out[i] = static_cast<char>('0' + d[n - 1 - i]);
}

// The n characters at p, last first, as cells at d.
void put_cells(const char* p, std::size_t n, std::int32_t* d)
{
    for (std::size_t i = 0; i < n; ++i)
        d[i] = p[n - 1 - i] - '0';
}

// Whether every one of the n characters at p is a decimal digit: one
// branch-free pass (a byte minus '0' is below 10 for the digits alone).
bool all_decimal(const char* p, std::size_t n)
{
    unsigned bad = 0;
    for (std::size_t i = 0; i < n; ++i)
        bad |= static_cast<unsigned char>(p[i] - '0') > 9 ? 1u : 0u;
    return bad == 0;
}

// The same for hexadecimal digits, through the table of their values.
bool all_hexadecimal(const char* p, std::size_t n)
{
    unsigned bad = 0;
    for (std::size_t i = 0; i < n; ++i)
        bad |= bigint_detail::kHexDigits(p[i]);
    return (bad & 0x80) == 0;
}

}  // namespace

bool BigInt::parse(std::string text, bool hex)
{
    const char* p = text.data();
    const std::size_t n = text.size();
    if (n == 0)
        return false;
    const std::size_t start = p[0] == '-' ? 1 : 0;
    if (start == n)  // the lone "-"
        return false;
    if (!(hex ? all_hexadecimal(p + start, n - start) : all_decimal(p + start, n - start)))
        return false;
    // Accepted: only now is the receiver changed.
    digits.clear();
    negative = start == 1;
    if (hex) {
        parse_hex_digits(text, start);  // in normal form, leading zeros dropped
        return true;
    }
    // Leading zeros skipped, so the cells are in normal form as written.
    std::size_t first = start;
    while (first + 1 < n && p[first] == '0')
        ++first;
    digits.resize(n - first);
    put_cells(p + first, n - first, digits.data());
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
    // Through a buffer on the stack, a block of characters at a time from the
    // top cell down.
    constexpr std::size_t kBlock = 1024;
    char block[kBlock];
    for (std::size_t top = digits.size(); top > 0;) {
        const std::size_t k = std::min(top, kBlock);
        top -= k;
        put_characters(digits.data() + top, k, block);
        stream.write(block, static_cast<std::streamsize>(k));
    }
}

std::string BigInt::to_string(bool hex) const
{
    const std::size_t sign = negative ? 1 : 0;
    if (hex) {
        std::string text = bigint_detail::HexText::digits_of(*this);
        if (sign != 0)
            text.insert(text.begin(), '-');
        return text;
    }
    std::string text(sign + digits.size(), '-');
    put_characters(digits.data(), digits.size(), text.data() + sign);
    return text;
}
