// Arithmetic identities on fuzzed operands: a = q b + r with |r| < |b| and the
// remainder's flag; (a + b) - b = a, with the carries settled either way;
// products on every path agree, and so do quotients and remainders on every
// division path.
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

// Decimal text from bytes: the first byte's low bit is the sign, the others
// are digits (mod 10), a byte 0xff ends the operand.
std::string operand(const std::uint8_t*& p, const std::uint8_t* end, std::size_t limit)
{
    std::string s;
    if (p == end)
        return "0";
    if (*p++ & 1)
        s.push_back('-');
    while (p != end && *p != 0xff && s.size() < limit)
        s.push_back(static_cast<char>('0' + *p++ % 10));
    if (p != end)
        ++p;
    if (s.empty() || s == "-")
        s.push_back('0');
    return s;
}

std::string text(const BigInt& x)
{
    std::ostringstream out;
    x.print(out, false);
    return out.str();
}

std::string magnitude(const BigInt& x)
{
    const std::string t = text(x);
    return t[0] == '-' ? t.substr(1) : t;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::uint8_t* p = data;
    const std::uint8_t* end = data + size;
    BigInt a, b;
    check(a.parse(operand(p, end, 2000), false));
    check(b.parse(operand(p, end, 300), false));

    // (a + b) - b has the magnitude of a.
    BigInt x;
    x = a;
    x += b;
    x -= b;
    check(magnitude(x) == magnitude(a));

    // The carries settled in the combining pass, and the cell sums with one
    // normalize, give the same sum and difference.
    auto sum_and_difference = [&](bool fused) {
        bigint_detail::fused_carries = fused;
        BigInt s, d;
        s = a;
        s += b;
        d = a;
        d -= b;
        bigint_detail::fused_carries = true;
        return text(s) + " " + text(d);
    };
    check(sum_and_difference(true) == sum_and_difference(false));

    // Products: the default path, then each path forced at every length.
    BigInt product;
    product = a;
    product *= b;
    namespace tuning = bigint_detail;
    const auto words = tuning::words_threshold;
    const auto short_from = tuning::short_multiplier_threshold;
    std::size_t packed[std::size(tuning::packed_transform_threshold)];
    std::size_t karatsuba[std::size(tuning::karatsuba_words)];
    std::copy(std::begin(tuning::packed_transform_threshold),
              std::end(tuning::packed_transform_threshold), packed);
    std::copy(std::begin(tuning::karatsuba_words), std::end(tuning::karatsuba_words), karatsuba);
    auto forced = [&](std::size_t words_from, std::size_t packed_from, std::size_t short_at,
                      std::size_t karatsuba_from) {
        tuning::words_threshold = words_from;
        std::fill(std::begin(tuning::packed_transform_threshold),
                  std::end(tuning::packed_transform_threshold), packed_from);
        tuning::short_multiplier_threshold = short_at;
        std::fill(std::begin(tuning::karatsuba_words), std::end(tuning::karatsuba_words),
                  karatsuba_from);
        BigInt x;
        x = a;
        x *= b;
        tuning::words_threshold = words;
        std::copy(std::begin(packed), std::end(packed),
                  std::begin(tuning::packed_transform_threshold));
        tuning::short_multiplier_threshold = short_from;
        std::copy(std::begin(karatsuba), std::end(karatsuba), std::begin(tuning::karatsuba_words));
        return product == x;
    };
    constexpr std::size_t kNever = ~std::size_t{0};
    check(forced(kNever, kNever, kNever, kNever) && forced(1, kNever, kNever, kNever)
          && forced(1, kNever, kNever, 2) && forced(kNever, 1, kNever, kNever)
          && forced(kNever, kNever, 1, kNever));
    check(product.is_negative() == (a.is_negative() != b.is_negative()));

    // a = q b + r, |r| < |b|, r with a's flag; a zero divisor is refused.
    BigInt q, r;
    q = a;
    BigInt zero;
    zero.assign(0);
    if (!b.greater_magnitude(zero, false)) {
        check(!q.divide(b, r) && q == a);
        return 0;
    }
    check(q.divide(b, r));
    check(b.greater_magnitude(r, false));
    check(r.is_negative() == a.is_negative());
    BigInt back;
    back = q;
    back *= b;
    back += r;
    check(magnitude(back) == magnitude(a));
    BigInt m;
    m = a;
    check(m.modulo(b) && m == r);

    // Every long-division path gives the same quotient and remainder: the
    // decimal long division, the words schoolbook on both words (the 18-digit
    // one with its carries delayed from three divisor words and never), and
    // Newton's from the shortest divisor the packed paths take.
    std::size_t newton[std::size(tuning::newton_division_threshold)];
    std::copy(std::begin(tuning::newton_division_threshold),
              std::end(tuning::newton_division_threshold), newton);
    const std::size_t delayed = tuning::delayed_carries_words;
    auto divided = [&](bool fast, std::size_t newton_from, bool wide = true, std::size_t delayed_from = 0) {
        tuning::fast_long_division = fast;
        tuning::wide_division_words = wide;
        tuning::delayed_carries_words = delayed_from == 0 ? delayed : delayed_from;
        std::fill(std::begin(tuning::newton_division_threshold),
                  std::end(tuning::newton_division_threshold), newton_from);
        BigInt x, rest;
        x = a;
        const bool ok = x.divide(b, rest);
        tuning::fast_long_division = true;
        tuning::wide_division_words = true;
        tuning::delayed_carries_words = delayed;
        std::copy(std::begin(newton), std::end(newton),
                  std::begin(tuning::newton_division_threshold));
        return ok && x == q && rest == r;
    };
    check(divided(false, kNever) && divided(true, kNever) && divided(true, kNever, false)
          && divided(true, kNever, true, 3) && divided(true, kNever, true, kNever) && divided(true, 10));
    return 0;
}
