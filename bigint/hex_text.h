// Hexadecimal text in O(M(n) log n), both directions, by divide and conquer
// over the powers 16^(leaf 2^i), each made once per conversion (Brent and
// Zimmermann, Modern Computer Arithmetic, 1.7). Private to the library.
//
// A piece of k > leaf digits splits at s = leaf 2^i, the largest such power
// below k, so that s < k <= 2s: its top k - s digits and its bottom s.
// Reading forms high 16^s + low; writing divides by 16^s, the bottom piece
// zero-padded to s digits. Pieces of at most `leaf` digits pass through
// 32-bit words: eight hexadecimal digits a word, eight decimal digits a word
// of base 10^8, and Horner's rule between the two.
#ifndef BIGINT_HEX_TEXT_H
#define BIGINT_HEX_TEXT_H

#include "bigint.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace bigint_detail {

struct HexText {
    // x (flag untouched) becomes the value of the k hexadecimal digits at
    // text, which have been checked; leading zeros allowed.
    static void read(BigInt& x, const char* text, std::size_t k);
    // The hexadecimal digits of |x|, upper case, without leading zeros ("0"
    // for zero).
    static std::string write(const BigInt& x);

    // base^(e 2^i) for i = 0, 1, ..., up to the level that a piece of k
    // digits splits at with this leaf; none when k <= leaf.
    static std::vector<BigInt> powers(std::int32_t base, std::size_t e, std::size_t k,
                                      std::size_t leaf);

    static Cells& cells(BigInt& x) { return x.digits; }
    static const Cells& cells(const BigInt& x) { return x.digits; }
};

// The split length of a piece of k > leaf digits: the largest leaf 2^i
// below k, with its level i.
inline std::size_t split_length(std::size_t k, std::size_t leaf, std::size_t& level)
{
    std::size_t s = leaf;
    level = 0;
    while (2 * s < k) {
        s *= 2;
        ++level;
    }
    return s;
}

}  // namespace bigint_detail

#endif  // BIGINT_HEX_TEXT_H
