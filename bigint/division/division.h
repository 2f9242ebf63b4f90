// Long division of magnitudes for divisors too long for the one-pass short
// division: private to the library, declared here so that tests can reach
// each path.
//
// Contract shared by every function here: a and b are the cells of
// magnitudes in normal form (digits 0..9, least significant first, no zero
// cell on top), a >= b, and b has at least 10 cells; q and r receive
// floor(a / b) and a - q b in normal form, whatever they held before, and
// must be distinct from a and b. The results match the decimal long
// division of divide.cpp exactly, which tests compare every path against.
//
// Paths, by the lengths of the operands (tuning.h):
//  - schoolbook.cpp: Knuth's Algorithm D (TAOCP 4.3.1) on words of nine
//    digits, one pass over the dividend per quotient word, so a long dividend
//    by a short divisor costs time proportional to the product of lengths;
//  - newton.cpp: a reciprocal of the divisor by Newton's iteration, then
//    Barrett's quotient estimate, on the decimal product paths: a small
//    multiple of one product of the divisor's length; a dividend longer than
//    twice the divisor is taken in blocks of the divisor's length against
//    the same reciprocal, so its cost grows linearly with the dividend.
#ifndef BIGINT_DIVISION_DIVISION_H
#define BIGINT_DIVISION_DIVISION_H

#include "bigint.h"

#include <cstddef>
#include <cstdint>

namespace bigint_detail::division {

// The smallest divisor, in cells, that the paths take: two words of nine
// digits, which the quotient estimate of Algorithm D reads.
inline constexpr std::size_t kMinDivisorCells = 10;

enum class Path { schoolbook, newton };

// The path the thresholds in tuning.h choose for a dividend of n cells by a
// divisor of m.
Path division_path(std::size_t n, std::size_t m);

// By the chosen path; a quotient much shorter than the divisor is found from
// the operands' top cells alone, then settled against the whole divisor.
void divide_magnitudes(const Cells& a, const Cells& b, Cells& q, Cells& r);

void schoolbook_divide(const Cells& a, const Cells& b, Cells& q, Cells& r);
void newton_divide(const Cells& a, const Cells& b, Cells& q, Cells& r);

// r = a - q b for an estimate q with |a - q b| < 10 b, q corrected by one at
// a time until 0 <= r < b.
void settle_quotient(const Cells& a, const Cells& b, Cells& q, Cells& r);

// How many times the quotient estimates of the Newton path and of short quotients were corrected by
// one, summed over every call since the last reset (tests bound it).
extern std::size_t newton_corrections;

}  // namespace bigint_detail::division

#endif  // BIGINT_DIVISION_DIVISION_H
