// What the vector kernel sets share with the portable one: the cell-at-a-time
// combination and the scans they finish their tails with, and the table that
// turns a window of carry bits into each lane's adjustment. Private to
// cells/.
#ifndef BIGINT_CELLS_PORTABLE_H
#define BIGINT_CELLS_PORTABLE_H

#include <cstddef>
#include <cstdint>

namespace bigint_detail {

// One cell at a time, the carry (Add) or borrow passed along.
template <bool Add>
std::uint32_t combine_cells(std::int32_t* out, const std::int32_t* a, const std::int32_t* b,
                            std::size_t n, std::uint32_t carry)
{
    for (std::size_t i = 0; i < n; ++i) {
        const auto in = static_cast<std::int32_t>(carry);
        const std::int32_t t = Add ? a[i] + b[i] + in : a[i] - b[i] - in;
        carry = Add ? t > 9 : t < 0;
        out[i] = Add ? (carry ? t - 10 : t) : (carry ? t + 10 : t);
    }
    return carry;
}

// add_short and subtract_short (cells/kernels.h) within the lengths: the
// common cells, then the carry or borrow through the greater's cells above.
template <bool Add>
std::size_t combine_short_cells(std::int32_t* out, const std::int32_t* g, std::size_t n,
                                const std::int32_t* l, std::size_t m)
{
    std::uint32_t carry = combine_cells<Add>(out, g, l, m, 0);
    for (std::size_t i = m; i < n; ++i) {
        const std::int32_t t = Add ? g[i] + static_cast<std::int32_t>(carry)
                                   : g[i] - static_cast<std::int32_t>(carry);
        carry = Add ? t > 9 : t < 0;
        out[i] = Add ? (carry ? t - 10 : t) : (carry ? t + 10 : t);
    }
    if (Add && carry != 0) {
        out[n] = 1;
        return n + 1;
    }
    std::size_t top = n;
    while (top > 1 && out[top - 1] == 0)
        --top;
    return top;
}

// The portable kernels (cells/portable.cpp), with the contract of
// cells/kernels.h.
std::size_t highest_difference_portable(const std::int32_t* a, const std::int32_t* b,
                                        std::size_t n);
std::uint64_t weighted_words_portable(const std::int32_t* c, std::size_t words,
                                      const std::uint64_t* e);

// For a window of L + 1 carry bits (bit k the carry into lane k, bit L the
// carry out of the last lane), lane k holds c_k - 10 c_(k+1): what a lane's
// sum s needs to become its digit, s + c_in - 10 c_out, and, subtracted, what
// a difference d needs, d - b_in + 10 b_out. 512 B for four lanes, which
// stay in the first-level cache through a pass.
template <int L>
struct CarryAdjust {
    alignas(32) std::int32_t m[2 << L][L];
    constexpr CarryAdjust() : m{}
    {
        for (int v = 0; v < 2 << L; ++v)
            for (int k = 0; k < L; ++k)
                m[v][k] = ((v >> k) & 1) - 10 * ((v >> (k + 1)) & 1);
    }
};
inline constexpr CarryAdjust<4> kAdjust4{};

}  // namespace bigint_detail

#endif  // BIGINT_CELLS_PORTABLE_H
