// Reading hexadecimal text by divide and conquer (hex/hex_text.h): a piece of k
// digits is high 16^s + low, high from its top k - s digits and low from its
// bottom s, so a text of n digits costs O(M(n) log n) over the powers
// 16^(leaf 2^i), each squared once from the one below.
#include "hex/hex_text.h"
#include "digits/text_digits.h"
#include "tuning.h"
#include "digits/put.h"
#include "digits/tens.h"
#include "storage/word_cells.h"

#include <algorithm>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace bigint_detail {
namespace {

// k digits, 16 < k <= 8 kSmallLimbs, the first nonzero: limbs of eight
// digits, then short divisions by 10^8, each of which gives eight cells
// (Knuth, TAOCP 4.4, method 1a).
void read_small(const char* text, std::size_t k, Cells& cells)
{
    std::uint32_t limb[kSmallLimbs];
    std::size_t m = (k + 7) / 8;
    for (std::size_t j = 0; j < m; ++j) {  // limb j from the last digits up
        const std::size_t end = k - 8 * j, begin = end > 8 ? end - 8 : 0;
        std::uint32_t v = 0;
        for (std::size_t i = begin; i < end; ++i)
            v = v << 4 | kHexDigits(text[i]);
        limb[j] = v;
    }
    // 2^(32 kSmallLimbs) < 10^(8 (w - 1)) for w words of eight cells.
    constexpr std::size_t kWords = kSmallLimbs * 32 * 30103 / 100000 / 8 + 2;
    std::int32_t d[8 * kWords];
    std::size_t w = 0;
    while (m > 0) {
        std::uint64_t r = 0;
        for (std::size_t j = m; j-- > 0;) {
            const std::uint64_t t = r << 32 | limb[j];
            const std::uint64_t q = Decimal<8>::divide(t);
            limb[j] = static_cast<std::uint32_t>(q);
            r = t - q * Decimal<8>::base;
        }
        put_eight_digits(d + 8 * w, static_cast<std::uint32_t>(r));
        ++w;
        while (m > 0 && limb[m - 1] == 0)
            --m;
    }
    std::size_t n = 8 * w;
    while (n > 1 && d[n - 1] == 0)
        --n;
    cells.assign(d, d + n);
}

bool is_zero(const BigInt& x)
{
    const Cells& c = HexText::cells(x);
    return c.size() == 1 && c[0] == 0;
}

// x's cells become the value of the k digits at text; powers[i] is
// 16^(leaf 2^i) up to the level that k splits at.
void read_piece(const char* text, std::size_t k, const HexText::Powers& powers,
                std::size_t leaf, BigInt& x)
{
    if (k <= leaf_reach(leaf)) {
        read_leaf(text, k, x);
        return;
    }
    std::size_t level = 0;
    const std::size_t s = split_length(k, leaf, level);
    BigInt low;
    read_piece(text + (k - s), s, powers, leaf, low);
    read_piece(text, k - s, powers, leaf, x);
    if (is_zero(x)) {  // leading zeros of an inner piece
        HexText::cells(x).swap(HexText::cells(low));
        return;
    }
    x *= powers[level];  // the flag, the receiver's, stays: the power's is clear
    x.add_magnitude(low);
}

}  // namespace

void HexText::read(BigInt& x, const char* text, std::size_t k)
{
    // Leading zeros add nothing; skipped, a long run of them costs one pass.
    for (; k > 1 && *text == '0'; ++text)
        --k;
    if (k <= 16) {  // one machine word, four bits a digit
        std::uint64_t v = 0;
        for (std::size_t i = 0; i < k; ++i)
            v = v << 4 | kHexDigits(text[i]);
        set_word(HexText::cells(x), v);
        return;
    }
    if (k <= 8 * kSmallLimbs) {
        read_small(text, k, HexText::cells(x));
        return;
    }
    const std::size_t leaf = read_leaf_length();
    assert(leaf > 0 && "a leaf holds at least one digit");
    if (k <= leaf_reach(leaf)) {
        read_leaf(text, k, x);
        return;
    }
    const HexText::Powers powers = HexText::powers(16, leaf, k, leaf);
    read_piece(text, k, powers, leaf, x);
}

}  // namespace bigint_detail
