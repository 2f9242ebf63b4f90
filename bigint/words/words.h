// Mid-size products: the schoolbook on words of eight decimal digits with
// 64-bit column sums, by Karatsuba's identity from a cutoff on, for operands
// too long for the decimal schoolbook and too short for transforms.
#ifndef BIGINT_WORDS_WORDS_H
#define BIGINT_WORDS_WORDS_H

#include "isa.h"

#include <cstddef>
#include <cstdint>

namespace bigint_detail::words {

// Sets acc[k], k < n + m, to digit k (0..9) of the product of the n cells of
// a and the m cells of b (digits 0..9, least significant first), whatever
// acc held before; acc is distinct from a and b, which may be the same cells.
void schoolbook_product(const std::int32_t* a, std::size_t n, const std::int32_t* b,
                        std::size_t m, std::int32_t* acc);

// The same for a multiplier b of m <= 9 cells (a value below 10^9): one pass
// over a in words of eight digits, each times b plus the carry, written
// straight back as cells.
inline constexpr std::size_t kShortCells = 9;
void short_product(const std::int32_t* a, std::size_t n, const std::int32_t* b, std::size_t m,
                   std::int32_t* acc);

// The kernels read the longer operand from a copy with kPadWords zeros on
// either side: in 32-bit words for the portable kernels, which compilers
// vectorize as 32 x 32-bit products, or in 64-bit lanes for the vector
// kernels, which load them as they are. Only the form a set asks for is set.
struct Operand {
    const std::uint32_t* narrow;
    const std::uint64_t* wide;
};

// The kernel: acc[i + j] += a[j] b[i] modulo 2^64 for j < n and i < m, words
// below 2^32. a[-kPadWords, 0) and a[n, n + kPadWords) hold zeros, and acc
// has room for n + m - 1 + kPadWords sums (those past the product's columns
// receive zeros), so that vector kernels need no tails. The kernels of every
// set agree exactly.
inline constexpr std::size_t kPadWords = 32;
using RowsKernel = void (*)(Operand a, std::size_t n, const std::uint32_t* b, std::size_t m,
                            std::uint64_t* acc);

// The square's kernel: acc[k] += a[i] a[j] modulo 2^64 over i + j = k, for
// words below 2^31 (room and padding as for the rows kernel), each pair i < j
// formed once and doubled: about half the products of the rows kernel on a
// and a.
using SquareKernel = void (*)(Operand a, std::size_t n, std::uint64_t* acc);

struct Kernels {
    RowsKernel rows;
    SquareKernel square;
    bool wide;  // which form of Operand the kernels read
};
// The kernels of a set: the portable set's are SSE2 on x86-64 and plain C++
// elsewhere; portable_kernels() gives the plain C++ ones, the reference.
Kernels kernels(Isa isa);
Kernels portable_kernels();

}  // namespace bigint_detail::words

#endif  // BIGINT_WORDS_WORDS_H
