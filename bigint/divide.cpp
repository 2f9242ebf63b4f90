// Division with remainder and modulo of signed values: the sign rules and the
// choice of path. The quotient truncates toward zero and the remainder takes
// the dividend's flag, zero included; the paths (division/division.h) see
// magnitudes only. A divisor that fits in 64 bits takes native division when
// the dividend fits in one or two machine words, else the short division
// (or, for modulo, the remainder alone); a longer one the packed paths of
// division/ from kMinDivisorCells cells on; the rest, or every division with
// those switched off, the per-digit long division that is their reference.
#include "bigint.h"
#include "division/division.h"
#include "tuning.h"

#include <cassert>
#include <cstdint>
#include <utility>

namespace {

namespace division = bigint_detail::division;

// The divisor's magnitude as a word, when the short paths are on and it fits.
bool short_divisor(const bigint_detail::Cells& d, std::uint64_t& v)
{
    return bigint_detail::short_division && division::fits_word(d, v);
}

}  // namespace

bool BigInt::divide(const BigInt& divisor, BigInt& remainder)
{
    return divide_into(*this, divisor, *this, remainder);
}

bool BigInt::modulo(const BigInt& divisor)
{
    return remainder_into(*this, divisor, *this);
}

// The quotient's cells are written into the quotient's object (a block of
// its own for a value quotient a / b, the receiver's for divide), the
// remainder's made in a local and swapped in.
bool BigInt::divide_into(const BigInt& a, const BigInt& divisor, BigInt& quotient, BigInt& remainder)
{
    assert(&remainder != &a && &remainder != &divisor && &remainder != &quotient
           && "the remainder must be an object of its own");
    // A zero of either sign is refused: a negative zero would otherwise make
    // every digit 9.
    if (divisor.is_zero_magnitude())
        return false;
    if (divisor.greater_magnitude(a, false)) {  // |a| < |b|: quotient 0
        remainder = a;
        quotient.assign(0);
        return true;
    }
    // |a| >= |b| > 0, so the quotient is not zero. The short and packed paths
    // write the quotient straight into its object's cells, over the
    // dividend's or the divisor's when it is one of them (they read those
    // first), so a large quotient takes no new block; the flags are taken
    // before. The remainder, an object of its own, is written in place by the
    // machine-word and long paths, through a local by the others.
    const bool quotient_negative = a.negative != divisor.negative;
    const bool remainder_negative = a.negative;
    bigint_detail::Cells r;
    std::uint64_t d;
    if (short_divisor(divisor.digits, d)) {
        if (division::divide_machine_words(a.digits, d, &quotient.digits, &remainder.digits)) {
            remainder.negative = remainder_negative;
            quotient.negative = quotient_negative;
            return true;
        }
        // The remainder is an object of its own: written in place, no swap.
        division::write_cells(division::short_divide(a.digits, d, &quotient.digits), remainder.digits);
        remainder.negative = remainder_negative;
        quotient.negative = quotient_negative;
        return true;
    } else if (bigint_detail::fast_long_division && divisor.digits.size() >= division::kMinDivisorCells) {
        // The remainder is an object of its own: written in place, no swap.
        division::divide_magnitudes(a.digits, divisor.digits, quotient.digits, remainder.digits);
        remainder.negative = remainder_negative;
        quotient.negative = quotient_negative;
        return true;
    } else {
        bigint_detail::Cells q;
        division::reference_divide(a.digits, divisor.digits, q, r);
        quotient.digits.swap(q);
    }
    remainder.digits.swap(r);
    remainder.negative = remainder_negative;
    quotient.negative = quotient_negative;
    return true;
}

// divide_into's cases with the remainder dropped where it would be formed
// apart: the wide schoolbook then leaves it in its words.
bool BigInt::quotient_into(const BigInt& a, const BigInt& divisor, BigInt& quotient)
{
    if (divisor.is_zero_magnitude())
        return false;
    if (divisor.greater_magnitude(a, false)) {  // |a| < |b|: quotient 0
        quotient.assign(0);
        return true;
    }
    const bool quotient_negative = a.negative != divisor.negative;
    std::uint64_t d;
    if (short_divisor(divisor.digits, d)) {
        if (!division::divide_machine_words(a.digits, d, &quotient.digits, nullptr))
            division::short_divide(a.digits, d, &quotient.digits);
    } else if (bigint_detail::fast_long_division && divisor.digits.size() >= division::kMinDivisorCells) {
        division::quotient_magnitudes(a.digits, divisor.digits, quotient.digits);
    } else {
        BigInt remainder;
        return divide_into(a, divisor, quotient, remainder);
    }
    quotient.negative = quotient_negative;
    return true;
}

bool BigInt::remainder_into(const BigInt& a, const BigInt& divisor, BigInt& remainder)
{
    std::uint64_t d;
    if (!divisor.is_zero_magnitude() && short_divisor(divisor.digits, d)) {
        // The remainder alone, without forming the quotient's cells; a
        // machine-word dividend is read whole before the remainder (which may
        // be it) is written.
        if (!division::divide_machine_words(a.digits, d, nullptr, &remainder.digits))
            division::write_cells(division::short_remainder(a.digits, d), remainder.digits);
        remainder.negative = a.negative;
        return true;
    }
    BigInt q, r;
    if (!divide_into(a, divisor, q, r))
        return false;
    remainder = std::move(r);
    return true;
}
