// Test access to BigInt's fields, and small builders shared by the tests.
#ifndef TESTS_BIGINT_PROBE_H
#define TESTS_BIGINT_PROBE_H

#include "bigint.h"

#include <cstdint>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

// Reads and writes a BigInt's sign and cells directly, so a test can plant a chosen representation
// or inspect the stored one. The text and integer helpers below go through parse, assign and print
// instead.
struct BigIntProbe {
    static bigint_detail::Cells& digits(BigInt& x) { return x.digits; }
    static const bigint_detail::Cells& digits(const BigInt& x) { return x.digits; }
    static void set(BigInt& x, bool negative, const std::vector<std::int32_t>& cells)
    {
        // Nothing here trims leading zero cells or checks the sign against them; the caller
        // answers for the representation.
        x.negative = negative;
        x.digits.assign(cells.begin(), cells.end());
    }
};

// Cells, least significant first.
inline std::vector<std::int32_t> cells(const BigInt& x)
{
    const bigint_detail::Cells& d = BigIntProbe::digits(x);
    return {d.begin(), d.end()};
}

// x from decimal text; the text must be valid.
inline void set_decimal(BigInt& x, const std::string& text)
{
    const bool ok = x.parse(text, false);
    // Throwing stops a test with a mistyped fixture before it uses x.
    if (!ok)
        throw std::invalid_argument("bad decimal fixture: " + text);
}

inline BigInt from_decimal(const std::string& text)
{
    BigInt x;
    set_decimal(x, text);
    return x;
}

inline BigInt from_int(std::int32_t v)
{
    BigInt x;
    x.assign(v);
    return x;
}

inline std::string decimal(const BigInt& x)
{
    std::ostringstream out;
    x.print(out, false);
    return out.str();
}

inline std::string hexadecimal(const BigInt& x)
{
    std::ostringstream out;
    // The flag picks the base: true for hexadecimal, false in decimal().
    x.print(out, true);
    return out.str();
}

#endif  // TESTS_BIGINT_PROBE_H
