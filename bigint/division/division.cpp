// The choice of long-division path, by the operands' lengths.
#include "division.h"

#include "../isa.h"
#include "../tuning.h"
#include "cells.h"

#include <cassert>

namespace bigint_detail {

// Divisor cells from which the Newton path is taken, by kernel set (indexed
// by Isa), and from half as many for dividends of four times the divisor or
// more. Measured with bench/ (BM_DividePath*, random digits, microseconds,
// schoolbook against Newton; AVX-512, AVX2, portable):
//  - 2n by n: 400 x 200: 3.80 / 12.8, 3.33 / 8.65, 3.96 / 7.99; 800 x 400:
//    11.2 / 14.6, 11.2 / 14.2, 11.3 / 15.6; 1000 x 500: 15.8 / 15.1,
//    16.1 / 15.4, 17.8 / 20.4; 1400 x 700: 30.4 / 19.9, 32.8 / 22.9,
//    35.4 / 24.1;
//  - 8n by n: 1200 x 150: 13.2 / 19.9, 16.0 / 18.5, 13.4 / 19.7; 1600 x 200:
//    23.3 / 22.8, 20.6 / 23.6, 20.5 / 26.5; 2400 x 300: 41.9 / 32.3,
//    40.7 / 33.7, 44.3 / 37.2.
std::size_t newton_division_threshold[3] = {600, 500, 500};
bool fast_long_division = true;

namespace division {

Path division_path(std::size_t n, std::size_t m)
{
    const std::size_t from = newton_division_threshold[static_cast<int>(chosen_isa())];
    return m >= from || (n / 4 >= m && m >= from / 2) ? Path::newton : Path::schoolbook;
}

void divide_magnitudes(const Cells& a, const Cells& b, Cells& q, Cells& r)
{
    assert(b.size() >= kMinDivisorCells && compare(a, b) >= 0);
    const std::size_t n = a.size(), m = b.size();
    if (division_path(n, m) == Path::schoolbook) {
        schoolbook_divide(a, b, q, r);
        return;
    }
    // A quotient of at most l = n - m + 1 cells depends on the top cells
    // alone: with t = m - l - 2 cells dropped from both, b' = floor(b / 10^t)
    // has l + 2 cells, and floor(a' / b') differs from the quotient by at
    // most one either way (the dropped cells move a / b by less than
    // a / b 10^(1 - l - 2) < 0.1, and a' / b' by less than one more).
    // Quotients shorter than that take the schoolbook, at l m cost.
    const std::size_t l = n - m + 1;
    if (l + 2 < m) {
        if (l + 2 < kMinDivisorCells) {
            schoolbook_divide(a, b, q, r);
            return;
        }
        const std::size_t t = m - l - 2;
        Cells rest;
        divide_magnitudes(cells_from(a, t), cells_from(b, t), q, rest);
        settle_quotient(a, b, q, r);
        return;
    }
    newton_divide(a, b, q, r);
}

}  // namespace division
}  // namespace bigint_detail
