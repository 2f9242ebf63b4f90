// Reading hexadecimal text by divide and conquer (hex/hex_text.h): a piece of k
// digits is high 16^s + low, high from its top k - s digits and low from its
// bottom s, so a text of n digits costs O(M(n) log n) over the powers
// 16^(leaf 2^i), each squared once from the one below.
#include "hex/hex_text.h"
#include "digits/text_digits.h"
#include "tuning.h"
#include "digits/carry.h"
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

// 2^(16 j), j < rows, in base 10^8 words.
const WordPowers& chunk_powers(std::size_t rows)
{
    thread_local WordPowers powers;
    powers.grow(1u << 16, rows, [](std::uint64_t v, std::uint64_t& carry) {
        carry = Decimal<8>::divide(v);
        return static_cast<std::uint32_t>(v - carry * Decimal<8>::base);
    });
    return powers;
}

// A leaf of k checked digits: four digits a 16-bit chunk, the last character the
// lowest nibble; the chunks times the powers 2^(16 j) in base 10^8 words,
// carried into cells. The value is below 2^16 times the last power, so it has
// at most one word more.
void read_leaf(const char* text, std::size_t k, const WordPowers& powers, BigInt& x)
{
    const std::size_t n = (k + 3) / 4;
    Scratch<std::uint32_t, 256> chunk_space(n);
    std::uint32_t* chunks = chunk_space.data();
    for (std::size_t j = 0; j < k / 4; ++j) {
        const char* d = text + k - 4 * (j + 1);
        chunks[j] = kHexDigits(d[0]) << 12
                    | kHexDigits(d[1]) << 8
                    | kHexDigits(d[2]) << 4
                    | kHexDigits(d[3]);
    }
    if (k % 4 != 0) {  // the top chunk, short
        std::uint32_t top = 0;
        for (std::size_t i = 0; i < k % 4; ++i)
            top = top << 4 | kHexDigits(text[i]);
        chunks[n - 1] = top;
    }
    const std::size_t width = powers.width(n);
    Scratch<std::uint64_t, 256> columns(width);
    powers.combine(chunks, n, columns.data());
    Cells& cells = HexText::cells(x);
    cells.resize(8 * (width + 1));
    carry_columns<8>(columns.data(), width, cells.data(), cells.size());
    while (cells.size() > 1 && cells.back() == 0)
        cells.pop_back();
}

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
void read_piece(const char* text, std::size_t k, const std::vector<BigInt>& powers,
                const WordPowers& chunk_rows, std::size_t leaf, BigInt& x)
{
    if (k <= leaf) {
        read_leaf(text, k, chunk_rows, x);
        return;
    }
    std::size_t level = 0;
    const std::size_t s = split_length(k, leaf, level);
    BigInt low;
    read_piece(text + (k - s), s, powers, chunk_rows, leaf, low);
    read_piece(text, k - s, powers, chunk_rows, leaf, x);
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
    const std::size_t leaf = hex_read_leaf;
    assert(leaf > 0 && "a leaf holds at least one digit");
    const std::vector<BigInt> powers = HexText::powers(16, leaf, k, leaf);
    read_piece(text, k, powers, chunk_powers((std::min(k, leaf) + 3) / 4), leaf, x);
}

}  // namespace bigint_detail
