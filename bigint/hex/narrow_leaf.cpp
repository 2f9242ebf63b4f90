// The leaves of the hexadecimal conversions (hex/hex_text.h) where the
// compiler has no 128-bit type (32-bit targets), on which hex/leaf.cpp's
// 64 x 64-bit products cost four of 32 x 32 bits each and took twice as long
// at 10^5 digits: 16-bit chunks against base-10^8 words, as column sums of
// 32 x 32-bit products with a table of word powers, in one loop compiled for
// each kernel set (the compiler vectorizes it with the set's widest 64-bit
// lanes), and one carry pass.
#include "config.h"
#include "hex/hex_text.h"

#if !defined(__SIZEOF_INT128__)

#include "digits/carry.h"
#include "digits/pack.h"
#include "digits/tens.h"
#include "digits/text_digits.h"
#include "isa.h"

#include <cassert>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace bigint_detail {
namespace {

// columns[i] += sum over j < n of c[j] words[start[j] + i], i below
// start[j + 1] - start[j], for the kernel set chosen (below).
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

#define HEX_COMBINE_BODY                                                        \
    for (std::size_t j = 0; j < n; ++j) {                                       \
        const std::uint64_t cj = c[j];                                          \
        const std::uint32_t* __restrict row = words + start[j];                 \
        std::uint64_t* __restrict out = columns;                                \
        const std::size_t length = start[j + 1] - start[j];                     \
        for (std::size_t i = 0; i < length; ++i)                                \
            out[i] += cj * row[i];                                              \
    }

void combine_portable(const std::uint32_t* c, std::size_t n, const std::uint32_t* words,
                      const std::size_t* start, std::uint64_t* columns)
{
    HEX_COMBINE_BODY
}

#if defined(BIGINT_X86_KERNELS)
__attribute__((target("avx2"))) void combine_avx2(const std::uint32_t* c, std::size_t n,
                                                  const std::uint32_t* words,
                                                  const std::size_t* start, std::uint64_t* columns)
{
    HEX_COMBINE_BODY
}
#endif

#if defined(BIGINT_X86_64_KERNELS)
__attribute__((target("avx512f"))) void combine_avx512(const std::uint32_t* c, std::size_t n,
                                                       const std::uint32_t* words,
                                                       const std::size_t* start,
                                                       std::uint64_t* columns)
{
    HEX_COMBINE_BODY
}
#endif

CombineKernel combine_kernel()
{
    switch (chosen_isa()) {
#if defined(BIGINT_X86_64_KERNELS)
    case Isa::avx512:
        return combine_avx512;
#endif
#if defined(BIGINT_X86_KERNELS)
    case Isa::avx2:
        return combine_avx2;
#endif
    default:
        return combine_portable;
    }
}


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
void read_leaf_by(const char* text, std::size_t k, const WordPowers& powers, BigInt& x)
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

// 10^(8 i), i < rows, in 16-bit words.
const WordPowers& word_powers(std::size_t rows)
{
    thread_local WordPowers powers;
    powers.grow(Decimal<8>::base, rows, [](std::uint64_t v, std::uint64_t& carry) {
        carry = v >> 16;
        return static_cast<std::uint32_t>(v & 0xffff);
    });
    return powers;
}

// A leaf: x < 16^k written in exactly k digits at out. The words of eight
// cells times the powers 10^(8 i) in 16-bit words, carried in base 2^16,
// four digits a chunk.
constexpr char kDigits[] = "0123456789ABCDEF";

void write_leaf_by(const BigInt& x, std::size_t k, char* out, const WordPowers& powers)
{
    const Cells& c = HexText::cells(x);
    const std::size_t n = (c.size() + 7) / 8;
    Scratch<std::uint32_t, 256> words(n);
    pack_words<8>(c.data(), c.size(), words.data());
    const std::size_t width = powers.width(n);
    Scratch<std::uint64_t, 256> columns(width);
    powers.combine(words.data(), n, columns.data());
    std::uint64_t carry = 0;
    std::size_t i = 0;
    for (std::size_t j = 0; i < k; ++j) {
        carry += j < width ? columns.data()[j] : 0;
        for (int nibble = 0; nibble < 4 && i < k; ++nibble, ++i, carry >>= 4)
            out[k - 1 - i] = kDigits[carry & 15];
    }
    assert(carry == 0 && "the piece fits its digits");
}

}  // namespace

void read_leaf(const char* text, std::size_t k, BigInt& x)
{
    read_leaf_by(text, k, chunk_powers((k + 3) / 4), x);
}

void write_leaf(const BigInt& x, std::size_t k, char* out)
{
    write_leaf_by(x, k, out, word_powers((HexText::cells(x).size() + 7) / 8));
}

}  // namespace bigint_detail

#endif  // !defined(__SIZEOF_INT128__)
