// The division engine's contract, private to the library: the paths that
// divide.cpp chooses between, each in its own file, declared here so that
// tests can reach each one.
//
// Every function takes magnitudes as normal-form cells (digits 0..9, least
// significant first, no zero cell on top) and writes its results in normal
// form, whatever the outputs held before; outputs must be distinct from the
// inputs. Results match the per-digit long division (reference.cpp) exactly,
// which tests compare every path against.
//
// Paths:
//  - short.cpp: divisors that fit in 64 bits, several digits per hardware
//    division, one pass over the dividend;
//  - remainder.cpp: the remainder alone by such divisors, for modulo, by
//    block sums or independent chains;
//  - reference.cpp: the per-digit long division, the reference of the others;
//  - longer divisors, by the lengths of the operands (tuning.h, division.cpp):
//    - schoolbook.cpp and schoolbook_wide.cpp: Knuth's Algorithm D (TAOCP
//      4.3.1) on words of nine digits, and on words of 18 digits with 128-bit
//      products (the default on 64-bit builds), which from nine words of the
//      divisor delays its carries; one pass over the dividend per quotient
//      word, time proportional to the product of the lengths;
//    - newton.cpp: a reciprocal of the divisor by Newton's iteration, then
//      Barrett's quotient estimate, on the decimal product paths: a small
//      multiple of one product of the divisor's length; a dividend longer
//      than twice the divisor is taken in blocks of the divisor's length
//      against the same reciprocal, so its cost grows linearly with the
//      dividend.
#ifndef BIGINT_DIVISION_DIVISION_H
#define BIGINT_DIVISION_DIVISION_H

#include "bigint.h"  // Cells
#include "division/cells.h"

#include <atomic>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <limits>

namespace bigint_detail::division {

// --- Divisors that fit in 64 bits (short.cpp, remainder.cpp) ---------------

// Whether the magnitude d fits in 64 bits, and its value v.
bool fits_word(const Cells& d, std::uint64_t& v);

// The cells of v in normal form, into out.
void write_cells(std::uint64_t v, Cells& out);

// 10^k and floor((2^64 - 1) / 10^k) for k = 0..19.
struct StepBounds {
    std::uint64_t power[20], bound[20];
};
inline constexpr StepBounds kStepBounds = [] {
    StepBounds t{};
    std::uint64_t p = 1;
    for (std::size_t k = 0; k < 20; ++k) {
        t.power[k] = p;
        t.bound[k] = std::numeric_limits<std::uint64_t>::max() / p;
        if (k < 19)
            p *= 10;
    }
    return t;
}();

// The largest k <= 19 with d 10^k <= 2^64 - 1, and step = 10^k: r 10^k + c
// then fits in 64 bits for r < d and c < 10^k. The bounds fall with k, so k
// is the number of them from k = 1 on that are at least d: comparisons, no
// division.
constexpr std::size_t digits_per_step(std::uint64_t d, std::uint64_t& step)
{
    std::size_t k = 0;
    for (std::size_t j = 1; j < 20; ++j)
        k += d <= kStepBounds.bound[j];
    step = kStepBounds.power[k];
    return k;
}
constexpr std::size_t digits_per_step(std::uint64_t d)
{
    std::uint64_t step = 0;
    return digits_per_step(d, step);
}

// The remainder of a by d > 0; the quotient's cells go to *quotient unless
// it is null. The quotient may be a itself: each cell is read before the
// quotient's cell in its place is written.
std::uint64_t short_divide(const Cells& a, std::uint64_t d, Cells* quotient);

// short_divide on words of nine digits with no 64-bit division (the path of
// builds without 128-bit products; schoolbook.cpp): one hardware division of
// two words by one a word for d < 2^32, Algorithm D on d's two or three
// words above.
std::uint64_t nine_digit_short_divide(const Cells& a, std::uint64_t d, Cells* quotient);

// nine_digit_short_divide's path for d >= 2^32 of digits < 19 digits: the
// dividend's cells a machine word a step by Barrett's estimate (when
// wide_divisor_steps is on).
std::uint64_t wide_word_divide(const Cells& a, std::uint64_t d, std::size_t digits, Cells* quotient);

// write_cells on words of nine digits by divisions of two words by one, with
// no 64-bit division helper (builds without 128-bit products; schoolbook.cpp).
void nine_digit_cells(std::uint64_t v, Cells& out);

// The number of decimal digits of v, 1 for 0.
std::size_t digit_count(std::uint64_t v);

// Whether a fits a machine word (19 cells; 38 and two words with 128-bit
// products), and if so q = floor(a / d) into *quotient and a - q d into
// *remainder (each unless null), by native division. The quotient or the
// remainder may be a itself.
bool divide_machine_words(const Cells& a, std::uint64_t d, Cells* quotient, Cells* remainder);

// The remainder of a by d > 0 alone, by the cheapest of short_divide, the
// folds (128-bit products, d < 2^62, dividends below kLongestFoldDividend
// cells), the block sums and the chains.
std::uint64_t short_remainder(const Cells& a, std::uint64_t d);

// The folds' chain, one multiplication per two words, against the block
// sums' throughput: measured (AVX2, 12-digit divisor, ns, folds / block
// sums) 1,000 cells 279 / 496, 3,000 729 / 842, 10^4 2111 / 2026,
// 10^5 21461 / 16618.
inline constexpr std::size_t kLongestFoldDividend = 10000;

// --- The reference (reference.cpp) ------------------------------------------

// floor(a / b) and a - q b for b > 0 and a >= b, one decimal digit at a time,
// each by at most nine additions of b.
void reference_divide(const Cells& a, const Cells& b, Cells& q, Cells& r);

// --- Longer divisors ----------------------------------------------------------
//
// Here a >= b, and b has at least kMinDivisorCells cells.

// The smallest divisor, in cells, that the paths take: two aligned words of
// nine digits, which the nine-digit estimate reads (words of 18 digits need
// one). Divisors up to 19 digits take the short division unless it is off.
inline constexpr std::size_t kMinDivisorCells = 10;

enum class Path { schoolbook, newton };

// The path the thresholds in tuning.h choose for a dividend of n cells by a
// divisor of m.
Path division_path(std::size_t n, std::size_t m);

// By the chosen path; a quotient much shorter than the divisor is found from
// the operands' top cells alone, then settled against the whole divisor.
// q may be a or b (the receiver's cells, which then hold the quotient with
// no new block): the schoolbooks read both whole before writing q, the other
// paths work into a local.
void divide_magnitudes(const Cells& a, const Cells& b, Cells& q, Cells& r);
// divide_magnitudes' quotient alone; the wide schoolbook then leaves the
// remainder in its words, neither divided back nor written as cells.
void quotient_magnitudes(const Cells& a, const Cells& b, Cells& q);

// Algorithm D on the words the build and wide_division_words choose; q may
// be a or b, which are read into words before q is written.
void schoolbook_divide(const Cells& a, const Cells& b, Cells& q, Cells& r);
// Algorithm D on words of nine digits (schoolbook.cpp), and its quotient
// alone.
void nine_digit_divide(const Cells& a, const Cells& b, Cells& q, Cells& r);
void nine_digit_quotient(const Cells& a, const Cells& b, Cells& q);
#if defined(__SIZEOF_INT128__)
// Algorithm D on words of 18 digits with 128-bit products (schoolbook_wide.cpp).
void wide_divide(const Cells& a, const Cells& b, Cells& q, Cells& r);
// Its quotient alone.
void wide_quotient(const Cells& a, const Cells& b, Cells& q);
#endif
void newton_divide(const Cells& a, const Cells& b, Cells& q, Cells& r);

// r = a - q b for an estimate q with |a - q b| < 10 b, q corrected by one at
// a time until 0 <= r < b.
void settle_quotient(const Cells& a, const Cells& b, Cells& q, Cells& r);

// How many times the quotient estimates of the Newton path and of short quotients were corrected by
// one, summed over every call in every thread since the last reset (tests bound it). Counted
// with relaxed atomic increments: a few per division, and no order with anything else.
extern std::atomic<std::size_t> newton_corrections;

}  // namespace bigint_detail::division

#endif  // BIGINT_DIVISION_DIVISION_H
