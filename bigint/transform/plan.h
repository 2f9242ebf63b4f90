// How a product is cut for cyclic convolutions of at most 2^log_limit points.
#ifndef BIGINT_TRANSFORM_PLAN_H
#define BIGINT_TRANSFORM_PLAN_H

#include <algorithm>
#include <cstddef>

namespace bigint_detail::ntt {

inline int ceil_log2(std::size_t x)
{
    int k = 0;
    while ((std::size_t{1} << k) < x)
        ++k;
    return k;
}

// Transforms of 2^log points: b in blocks of `b_block` entries, a in blocks
// of `a_block`, with a_block + b_block - 1 <= 2^log so that no block product
// wraps around.
struct Plan {
    int log;
    std::size_t a_block, b_block;
};

// The cheapest plan for n >= m entries, by the count of transform points
// times log2 of the length. Where one transform of 2^log_limit points would
// hold the product (blocks by choice, for unequal lengths): one transform per
// b block, two per pair of blocks (forward of the a block, inverse of the
// product, in one pass); a square in one block needs two in all. Past it
// (the diagonals of packed.cpp): both operands in blocks of 2^log / 2, one
// forward transform per block (a square's serve both sides), one inverse
// per diagonal, a + b - 1 of them, and each pair's pointwise product, about
// one level of a transform. A last block that is nearly empty costs nearly
// a whole one, so a shorter transform often wins there (at 5 10^7 digits a
// square in 5 blocks of 2^21 words costs 14 % less than in 3 of 2^22).
inline Plan choose_plan(std::size_t n, std::size_t m, bool square, int log_limit)
{
    const int top = std::max(1, std::min(log_limit, ceil_log2(n + m - 1)));
    const bool past = ceil_log2(n + m - 1) > log_limit;  // no one transform holds it
    Plan best{top, 0, 0};
    double best_cost = -1;
    for (int log = top; log >= 1; --log) {
        const std::size_t size = std::size_t{1} << log;
        const std::size_t b_block = std::min(m, size / 2);
        const std::size_t a_block = past ? std::min(n, size / 2) : size - b_block + 1;
        const double b_blocks = static_cast<double>((m + b_block - 1) / b_block);
        const double a_blocks = static_cast<double>((n + a_block - 1) / a_block);
        const bool one_square = square && a_blocks == 1 && b_blocks == 1;
        const double pairs = square ? b_blocks * (b_blocks + 1) / 2 : a_blocks * b_blocks;
        const double transforms = one_square ? 2
                                  : !past    ? b_blocks + 2 * a_blocks * b_blocks
                                             : (square ? b_blocks : a_blocks + b_blocks)
                                                   + a_blocks + b_blocks - 1 + pairs / log;
        const double cost = transforms * static_cast<double>(size) * log;
        if (best_cost < 0 || cost < best_cost) {
            best = {log, a_block, b_block};
            best_cost = cost;
        }
    }
    return best;
}

}  // namespace bigint_detail::ntt

#endif  // BIGINT_TRANSFORM_PLAN_H
