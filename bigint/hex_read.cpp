// Reading hexadecimal text by divide and conquer (hex_text.h): a piece of k
// digits is high 16^s + low, high from its top k - s digits and low from its
// bottom s, so a text of n digits costs O(M(n) log n) over the powers
// 16^(leaf 2^i), each squared once from the one below.
#include "hex_text.h"
#include "text_digits.h"
#include "tuning.h"
#include "word_digits.h"

#include <cassert>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace bigint_detail {
namespace {

// x's cells (flag untouched) become the value of the 32-bit words w[0, n),
// least significant first, by Horner's rule in base 10^8 from the top word:
// dec = dec 2^32 + w[j]. A step's carry stays below 2^32, since
// v = d 2^32 + carry <= (10^8 - 1) 2^32 + 2^32 - 1 gives floor(v / 10^8)
// < 2^32; so v fits 64 bits and its division by 10^8 is a multiplication
// (Decimal<8>), no 64-bit division helper on 32-bit targets.
void from_binary_words(const std::uint32_t* w, std::size_t n, BigInt& x)
{
    std::vector<std::uint32_t> dec;  // base 10^8, least significant first
    dec.reserve(n * 32 / 26 + 2);    // 2^32 < 10^(8 * 32 / 26.5)
    for (std::size_t j = n; j-- > 0;) {
        std::uint64_t carry = w[j];
        for (std::uint32_t& d : dec) {
            const std::uint64_t v = std::uint64_t{d} << 32 | carry;
            const std::uint64_t q = Decimal<8>::divide(v);
            d = static_cast<std::uint32_t>(v - q * Decimal<8>::base);
            carry = q;
        }
        for (auto top = static_cast<std::uint32_t>(carry); top != 0; top /= Decimal<8>::base)
            dec.push_back(top % Decimal<8>::base);
    }
    Cells& cells = HexText::cells(x);
    if (dec.empty()) {
        cells.assign(1, 0);
        return;
    }
    cells.resize(8 * dec.size());
    put_words<8>(cells.data(), dec.data(), dec.size());
    while (cells.back() == 0)  // the top word has at least one nonzero digit
        cells.pop_back();
}

// A leaf: eight digits a word, the last character the lowest nibble.
void read_leaf(const char* text, std::size_t k, BigInt& x)
{
    std::vector<std::uint32_t> w((k + 7) / 8, 0);
    for (std::size_t i = 0; i < k; ++i) {
        const auto nibble = static_cast<std::uint32_t>(digit_value(text[k - 1 - i], true));
        w[i / 8] |= nibble << (4 * (i % 8));
    }
    from_binary_words(w.data(), w.size(), x);
}

bool is_zero(const BigInt& x)
{
    const Cells& c = HexText::cells(x);
    return c.size() == 1 && c[0] == 0;
}

// x's cells become the value of the k digits at text; powers[i] is
// 16^(leaf 2^i) up to the level that k splits at.
void read_piece(const char* text, std::size_t k, const std::vector<BigInt>& powers,
                std::size_t leaf, BigInt& x)
{
    if (k <= leaf) {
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
    const std::size_t leaf = hex_read_leaf;
    assert(leaf > 0 && "a leaf holds at least one digit");
    const std::vector<BigInt> powers = HexText::powers(16, leaf, k, leaf);
    read_piece(text, k, powers, leaf, x);
}

}  // namespace bigint_detail
