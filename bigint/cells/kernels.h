// Kernels over decimal cells for the linear operations: addition and
// subtraction with the carry settled in the same pass, the scan for the
// highest differing cell that comparisons rest on, and the weighted word sums
// of the short remainder. Each comes in a portable version, the reference,
// and in SSE2 (the scalar set on x86), AVX2 and AVX-512 versions where the
// build and processor have them; cell_kernels() is the one dispatch point (by
// chosen_isa, isa.h).
//
// Every kernel reads cells in 0..9 and writes cells in 0..9; operands may be
// the same array (out = a, out = b, a == b), but no other overlap is
// allowed.
#ifndef BIGINT_CELL_KERNELS_H
#define BIGINT_CELL_KERNELS_H

#include "isa.h"

#include <atomic>
#include <cstddef>
#include <cstdint>

namespace bigint_detail {

// The short sums (add_short, subtract_short) take greaters of fewer cells:
// two AVX2 steps, so that a sum of 33 to 63 cells takes them too (callgrind,
// x = a + b at 50 digits, AVX2: 353 instructions, 317 with them).
constexpr std::size_t kShortSumCells = 64;

struct CellKernels {
    // out[0, n) becomes the cells of a + b + carry (carry 0 or 1); the
    // carry out (0 or 1) is returned. out may be a (a += b) or b.
    std::uint32_t (*add)(std::int32_t* out, const std::int32_t* a, const std::int32_t* b,
                         std::size_t n, std::uint32_t carry);
    // out[0, n) becomes the cells of a - b - borrow modulo 10^n (borrow 0 or
    // 1); the borrow out is returned. out may be a or b.
    std::uint32_t (*subtract)(std::int32_t* out, const std::int32_t* a, const std::int32_t* b,
                              std::size_t n, std::uint32_t borrow);
    // One more than the highest i < n with a[i] != b[i]; 0 when the cells
    // are equal. Cells of any value.
    std::size_t (*highest_difference)(const std::int32_t* a, const std::int32_t* b,
                                      std::size_t n);
    // A whole sum or difference of values of fewer than kShortSumCells cells
    // into fresh storage: out becomes the cells of g + l (add_short) or of
    // g - l (subtract_short, g > l), g of n cells and l of m <= n, both in
    // normal form (either may be the single cell of zero), and the
    // result's length is returned (for add_short, n or n + 1). g and l must
    // stay readable, and out writable, for kShortSumCells cells (the cells
    // past their lengths are read but play no part, and every cell of out
    // past the result's may be overwritten); out is neither g nor l. The
    // vector sets mask the cells past each length to 0, so that the carry
    // runs through the greater's nines and out of its top, or the borrow dies
    // out, in the same steps.
    std::size_t (*add_short)(std::int32_t* out, const std::int32_t* g, std::size_t n,
                             const std::int32_t* l, std::size_t m);
    std::size_t (*subtract_short)(std::int32_t* out, const std::int32_t* g, std::size_t n,
                                  const std::int32_t* l, std::size_t m);
    // sum over j < words of w_j e[j] modulo 2^64, where w_j is the word
    // c[4j] + 10 c[4j+1] + 100 c[4j+2] + 1000 c[4j+3].
    std::uint64_t (*weighted_words)(const std::int32_t* c, std::size_t words,
                                    const std::uint64_t* e);
    // x = a + b and x = a - b take the short sums where the greater has fewer
    // cells (at most kShortSumCells): 64 for two AVX2 steps; 32 for the
    // SSE2 and cell loops, whose steps past 32 cells cost more than the
    // general path (callgrind, x = a + b at 50 digits, SSE2: 416
    // instructions, 465 with the short sums).
    std::size_t short_sum_cells;
};

const CellKernels& cell_kernels(Isa isa);
// The portable versions, which every other set is tested against.
const CellKernels& portable_cell_kernels();
// The set of chosen_isa(), resolved on the first call after the choice was
// made (set_forced_isa drops it) and then read with one load and no guard: a
// relaxed atomic, as every thread that stores it stores the same pointer.
extern constinit std::atomic<const CellKernels*> chosen_cell_kernels;
const CellKernels& resolve_cell_kernels();
inline const CellKernels& cell_kernels()
{
    if (const CellKernels* chosen = chosen_cell_kernels.load(std::memory_order_relaxed)) [[likely]]
        return *chosen;
    return resolve_cell_kernels();
}

}  // namespace bigint_detail

#endif  // BIGINT_CELL_KERNELS_H
