// Decimal and hexadecimal parse, then print: a refused text leaves the value
// as it was, an accepted one prints back in canonical form. Hexadecimal text
// goes through leaves of 1 to 16 digits, chosen by the first byte, so short
// inputs reach every split of the divide and conquer, and its value is
// checked against the per-digit method.
#include "bigint.h"
#include "tuning.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <sstream>
#include <string>

namespace {

void check(bool ok)
{
    if (!ok)
        __builtin_trap();
}

// The canonical text of an accepted one: sign kept, leading zeros dropped,
// hexadecimal in upper case.
std::string canonical(const std::string& text, bool hex)
{
    const std::size_t start = text[0] == '-' ? 1 : 0;
    std::size_t first = start;
    while (first + 1 < text.size() && text[first] == '0')
        ++first;
    std::string out = text.substr(0, start) + text.substr(first);
    if (hex) {
        for (char& c : out) {
            if (c >= 'a' && c <= 'f')
                c = static_cast<char>(c - 'a' + 'A');
        }
    }
    return out;
}

bool acceptable(const std::string& text, bool hex)
{
    const std::size_t start = !text.empty() && text[0] == '-' ? 1 : 0;
    if (start == text.size())
        return false;
    for (std::size_t i = start; i < text.size(); ++i) {
        const char c = text[i];
        const bool digit = (c >= '0' && c <= '9')
                           || (hex && ((c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F')));
        if (!digit)
            return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const bool hex = (data[0] & 1) != 0;
    // The leaf lengths of every kernel set (one threshold each).
    std::fill(std::begin(bigint_detail::hex_read_leaf), std::end(bigint_detail::hex_read_leaf),
              1 + (data[0] >> 1 & 7) * 2);
    std::fill(std::begin(bigint_detail::hex_write_leaf), std::end(bigint_detail::hex_write_leaf),
              1 + (data[0] >> 4));
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    BigInt x;
    x.assign(-12345);
    const bool ok = x.parse(text, hex);
    check(ok == acceptable(text, hex));
    std::ostringstream out;
    x.print(out, hex);
    if (!ok) {
        check(out.str() == (hex ? "-3039" : "-12345"));
        return 0;
    }
    check(out.str() == canonical(text, hex));
    BigInt y;
    check(y.parse(out.str(), hex) && y == x);
    if (hex) {
        bigint_detail::hex_reference = true;
        BigInt z;
        check(z.parse(text, true) && z == x);
        bigint_detail::hex_reference = false;
    }
    return 0;
}
