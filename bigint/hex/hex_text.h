// Hexadecimal text in O(M(n) log n), both directions, by divide and conquer
// over the powers 16^(leaf 2^i), each made once per conversion (Brent and
// Zimmermann, Modern Computer Arithmetic, 1.7). Private to the library.
//
// A piece of k > leaf digits splits at s = leaf 2^i, the largest such power
// below k, so that s < k <= 2s: its top k - s digits and its bottom s.
// Reading forms high 16^s + low; writing divides by 16^s, the bottom piece
// zero-padded to s digits. Pieces of at most `leaf` digits pass between
// machine words of the two bases by column sums of products with a table of
// powers (hex/leaf.cpp, hex/narrow_leaf.cpp).
#ifndef BIGINT_HEX_TEXT_H
#define BIGINT_HEX_TEXT_H

#include "bigint.h"
#include "storage/scratch.h"

#include <algorithm>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace bigint_detail {

struct HexText {
    // x (flag untouched) becomes the value of the k hexadecimal digits at
    // text, which have been checked, in normal form; leading zeros allowed.
    static void read(BigInt& x, const char* text, std::size_t k);
    // The hexadecimal digits of |x|, upper case, without leading zeros ("0"
    // for zero).
    static std::string write(const BigInt& x);
    // write's digits, or the reference's (one division by 16 a digit) when
    // hex_reference is set.
    static std::string digits_of(const BigInt& x);

    // base^(e 2^i) for i = 0, 1, ..., up to the level that a piece of k
    // digits splits at with this leaf; none when k <= leaf. Those the thread
    // keeps are not copied: they stay valid until the thread's next call for
    // a third (base, e) after two others.
    struct Powers {
        std::vector<const BigInt*> at;
        std::vector<BigInt> own;  // the longer ones, made for this call
        const BigInt& operator[](std::size_t i) const { return *at[i]; }
        std::size_t size() const { return at.size(); }
        bool empty() const { return at.empty(); }
    };
    // With keep false none is kept or taken from those kept (a leaf of its
    // own, chosen for one long text).
    static Powers powers(std::int32_t base, std::size_t e, std::size_t k, std::size_t leaf,
                         bool keep = true);

    // x = a * b, x distinct from a and b, built in x's own storage.
    static void product(BigInt& x, const BigInt& a, const BigInt& b) { x.set_product(a, b); }
    static Cells& cells(BigInt& x) { return x.digits; }
    static const Cells& cells(const BigInt& x) { return x.digits; }
};

// Values of up to this many 32-bit limbs (64 hexadecimal digits, 77 decimal
// cells) pass between the bases by schoolbook steps on the limbs, with no
// table and no product: reading divides them by 10^8 once per eight cells,
// writing multiplies them by 10^8 and adds once per word of eight cells.
inline constexpr std::size_t kSmallLimbs = 8;
inline constexpr std::size_t kSmallCells = 77;  // 10^77 < 2^256 < 10^78

// The leaves (hex/leaf.cpp; hex/narrow_leaf.cpp where the compiler has no
// 128-bit type): pieces of at most `leaf` digits, which both directions cap
// at kLongestLeaf, so that a leaf's column sums fit their words. The default
// leaves, measured in hex.cpp.
inline constexpr std::size_t kLongestLeaf = 9216;
// The portable set's products cost more than the vector sets' (its words
// schoolbook took 47 % of writing 10^4 digits), and the 128-bit leaves do not
// depend on the set, so its leaves are as long as they may be.
#if defined(__SIZEOF_INT128__)
inline constexpr std::size_t kReadLeaf = 2048, kWriteLeaf = 8192, kPortableLeaf = 8192,
                                 kBalancedLeaf = 3072;
#else
inline constexpr std::size_t kReadLeaf = 768, kWriteLeaf = 768, kPortableLeaf = 768,
                                 kBalancedLeaf = 768;
#endif
// A piece of up to an eighth more digits than the leaf is a leaf itself:
// split, its short top piece would cost a product with the whole 16^leaf and
// the leaf's growth costs less (callgrind, the portable set, 10^4 decimal
// digits: reading 8,305 hexadecimal digits 1.215 M instructions as 8,192
// and 113, 1.082 M as one leaf; writing 1.161 M against 0.945 M).
inline std::size_t leaf_reach(std::size_t leaf)
{
    return std::min(leaf + leaf / 8, kLongestLeaf);
}

// x's cells (flag untouched) become the value of the k checked digits at text,
// 0 < k <= kLongestLeaf, leading zeros allowed.
void read_leaf(const char* text, std::size_t k, BigInt& x);
// Writes x < 16^k in exactly k digits at out, 0 < k <= kLongestLeaf.
void write_leaf(const BigInt& x, std::size_t k, char* out);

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
