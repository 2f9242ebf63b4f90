// The portable cell kernels (cells/kernels.h), the reference of every other
// set: addition and subtraction four cells a step, the scan from the top, the
// weighted word sums.

#include "cells/kernels.h"
#include "cells/portable.h"
#include "digits/put.h"

namespace bigint_detail {
namespace {

// Four cells a step in base 10^4: the step's cells are combined into one
// word apart from the carry, so that only an addition and a comparison lie
// on the carry's path, and the word is written back from a table of digit
// pairs (digits/put.h).
template <bool Add>
std::uint32_t combine_words(std::int32_t* out, const std::int32_t* a, const std::int32_t* b,
                            std::size_t n, std::uint32_t carry)
{
    std::size_t i = 0;
    for (; i + 4 <= n; i += 4) {
        const std::int32_t* x = a + i;
        const std::int32_t* y = b + i;
        std::int32_t* z = out + i;
        std::int32_t w = 0;
        for (int k = 3; k >= 0; --k)
            w = 10 * w + (Add ? x[k] + y[k] : x[k] - y[k]);
        w += Add ? static_cast<std::int32_t>(carry) : -static_cast<std::int32_t>(carry);
        carry = Add ? w >= 10000 : w < 0;  // w in -10000..19999
        w += carry ? (Add ? -10000 : 10000) : 0;
        const std::uint32_t bytes = digit_bytes(static_cast<std::uint32_t>(w));
        for (int k = 0; k < 4; ++k)
            z[k] = static_cast<std::int32_t>((bytes >> (8 * k)) & 0xFF);
    }
    return combine_cells<Add>(out + i, a + i, b + i, n - i, carry);
}

std::uint32_t add_portable(std::int32_t* out, const std::int32_t* a, const std::int32_t* b,
                           std::size_t n, std::uint32_t carry)
{
    return combine_words<true>(out, a, b, n, carry);
}

std::uint32_t subtract_portable(std::int32_t* out, const std::int32_t* a, const std::int32_t* b,
                                std::size_t n, std::uint32_t borrow)
{
    return combine_words<false>(out, a, b, n, borrow);
}

// Sixteen cells a step from the top, their differences gathered without a
// branch so that compilers can vectorize the step.
}  // namespace

std::size_t highest_difference_portable(const std::int32_t* a, const std::int32_t* b,
                                        std::size_t n)
{
    std::size_t i = n;
    for (; i >= 16; i -= 16) {
        std::uint32_t any = 0;
        for (std::size_t k = i - 16; k < i; ++k)
            any |= static_cast<std::uint32_t>(a[k] ^ b[k]);
        if (any != 0)
            break;
    }
    for (; i > 0; --i) {
        if (a[i - 1] != b[i - 1])
            return i;
    }
    return 0;
}

namespace {

std::uint32_t word_at(const std::int32_t* c)
{
    return static_cast<std::uint32_t>(c[0] + 10 * c[1] + 100 * c[2] + 1000 * c[3]);
}

}  // namespace

std::uint64_t weighted_words_portable(const std::int32_t* c, std::size_t words,
                                      const std::uint64_t* e)
{
    std::uint64_t s = 0;
    for (std::size_t j = 0; j < words; ++j)
        s += word_at(c + 4 * j) * e[j];
    return s;
}

namespace {

constexpr CellKernels kPortable{add_portable,
                                subtract_portable,
                                highest_difference_portable,
                                combine_short_cells<true>,
                                combine_short_cells<false>,
                                weighted_words_portable,
                                32};

}  // namespace

const CellKernels& portable_cell_kernels() { return kPortable; }

}  // namespace bigint_detail
