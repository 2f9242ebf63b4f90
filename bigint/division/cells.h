// Linear helpers on magnitudes in normal-form cells, and the settled product
// of two of them, for the division paths (division.h). Private.
#ifndef BIGINT_DIVISION_CELLS_H
#define BIGINT_DIVISION_CELLS_H

#include "bigint.h"

#include <cassert>
#include <cstddef>
#include <cstdint>

namespace bigint_detail::division {

// Drops zero cells on top, keeping one.
void trim(Cells& a);

// -1, 0 or 1 as a < b, a == b, a > b, for normal-form magnitudes.
int compare(const Cells& a, const Cells& b);

// a += b.
void add_into(Cells& a, const Cells& b);

// a -= b, for a >= b.
void subtract_from(Cells& a, const Cells& b);

// a += 1 and a -= 1 (a >= 1).
void increment(Cells& a);
void decrement(Cells& a);

// floor(a / 10^t): the cells from t up.
Cells cells_from(const Cells& a, std::size_t t);

// The cells [from, from + count) of a, clipped to its length, trimmed.
Cells cells_range(const Cells& a, std::size_t from, std::size_t count);

// a 10^t + low, for low < 10^t given as normal-form cells.
Cells joined(const Cells& a, std::size_t t, const Cells& low);

// 10^t.
Cells power_of_ten(std::size_t t);

// a becomes floor(a / 10^t), in place.
void drop_low(Cells& a, std::size_t t);

// (a - b) mod 10^k from the low k cells alone, as k cells (zeros on top
// kept).
Cells low_difference(const Cells& a, const Cells& b, std::size_t k);

// a b in normal form, by the product paths (products.h); the cells of a and
// b need not be in normal form.
Cells product(const Cells& a, const Cells& b);
Cells product(const std::int32_t* a, std::size_t n, const std::int32_t* b, std::size_t m);

// Residues modulo M = 10^N - 1, N cells each (zeros on top kept), for the
// products of which the division knows all but a small difference: since
// 10^N = 1 modulo M, a value's N-cell pieces summed give its residue.
//
// w = a b mod M for some N >= least that holds a and b: from one cyclic
// transform of half the whole product's length where the product path is a
// transform's, else the whole product's residue (N = least). N is w.size().
Cells wrapped_product(const Cells& a, const Cells& b, std::size_t least);
Cells wrapped_product(const std::int32_t* a, std::size_t n, const std::int32_t* b, std::size_t m,
                      std::size_t least);
// w becomes (a - w) mod M, N = w.size().
void residue_minus(Cells& w, const Cells& a);
// w becomes (w - 10^s) mod M.
void residue_minus_power(Cells& w, std::size_t s);
// For a residue w of a value s with |s| < 10^(N-1): w becomes |s| in normal
// form; returns s < 0.
bool signed_residue(Cells& w);

}  // namespace bigint_detail::division

#endif  // BIGINT_DIVISION_CELLS_H
