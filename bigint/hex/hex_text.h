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
#include "storage/scratch.h"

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
    // digits splits at with this leaf; none when k <= leaf.
    static std::vector<BigInt> powers(std::int32_t base, std::size_t e, std::size_t k,
                                      std::size_t leaf);

    static Cells& cells(BigInt& x) { return x.digits; }
    static const Cells& cells(const BigInt& x) { return x.digits; }
};

// Values of up to this many 32-bit limbs (64 hexadecimal digits, 77 decimal
// cells) pass between the bases by schoolbook steps on the limbs, with no
// table and no product: reading divides them by 10^8 once per eight cells,
// writing multiplies them by 10^8 and adds once per word of eight cells.
inline constexpr std::size_t kSmallLimbs = 8;
inline constexpr std::size_t kSmallCells = 77;  // 10^77 < 2^256 < 10^78

// columns[i] += sum over j < n of c[j] words[start[j] + i], i below
// start[j + 1] - start[j], for the kernel set chosen (hex/kernels.cpp).
using CombineKernel = void (*)(const std::uint32_t* c, std::size_t n, const std::uint32_t* words,
                               const std::size_t* start, std::uint64_t* columns);
CombineKernel combine_kernel();

// The powers m^j, j < rows, of a multiplier m in the words of another base
// (m = 2^16 in base 10^8 words when reading, m = 10^8 in 16-bit words when
// writing), so that a leaf of coefficients c[j] in base m is
// sum c[j] row_j: column sums of independent products, which vectorize,
// and one carry pass in the other base after. Of a coefficient and a word
// one is below 2^16 and the other below 10^8, so each product is below 2^43
// and a column of up to 2^20 rows stays below 2^63, with room for a carry.
class WordPowers {
public:
    // Grows the table to at least `rows` rows; split(v, carry) returns the
    // low word of v in the other base and sets carry to the rest. The rows
    // do not depend on how many there are, so one table, grown as needed,
    // serves every conversion of a thread.
    template <class Split>
    void grow(std::uint32_t m, std::size_t rows, Split split)
    {
        assert(rows <= (std::size_t{1} << 20) && "the column sums fit 64 bits");
        if (start_.empty()) {
            start_ = {0, 1};
            words_ = {1};
        }
        for (std::size_t j = start_.size() - 1; j < rows; ++j) {
            const std::size_t from = start_[j - 1], to = start_[j];
            std::uint64_t carry = 0;
            for (std::size_t i = from; i < to; ++i)
                words_.push_back(split(std::uint64_t{words_[i]} * m + carry, carry));
            while (carry != 0)
                words_.push_back(split(carry, carry));
            start_.push_back(words_.size());
        }
    }

    std::size_t rows() const { return start_.size() - 1; }
    // The length of row n - 1, the longest of the first n.
    std::size_t width(std::size_t n) const { return start_[n] - start_[n - 1]; }

    // columns[0, width(n)) = sum over j < n of c[j] row_j, for 0 < n <= rows().
    void combine(const std::uint32_t* c, std::size_t n, std::uint64_t* columns) const
    {
        assert(n > 0 && n <= rows() && "rows for every coefficient");
        for (std::size_t i = 0; i < width(n); ++i)
            columns[i] = 0;
        combine_kernel()(c, n, words_.data(), start_.data(), columns);
    }

private:
    std::vector<std::uint32_t> words_;
    std::vector<std::size_t> start_;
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
