// The choice of long-division path for divisors too long for the short
// division, by the operands' lengths: the schoolbook's word size and the
// Newton path's thresholds.
#include "config.h"
#include "division/division.h"

#include "isa.h"
#include "tuning.h"
#include "division/cells.h"

#include <cassert>

namespace bigint_detail {

// Divisor cells from which the Newton path is taken, by kernel set (indexed
// by Isa), and from half as many for dividends of four times the divisor or
// more. With the schoolbook on words of nine digits (the path of builds
// without 128-bit products), measured on a 32-bit build with bench/
// (BM_DividePath*, random digits, microseconds, schoolbook against Newton,
// medians of 3):
//  - AVX2: 2n by n: 1400 x 700: 18.6 / 42.5; 2000 x 1000: 32.5 / 58.3;
//    2800 x 1400: 57.5 / 86.2; 4000 x 2000: 137 / 118; 8n by n: 5600 x 700:
//    106 / 130; 8000 x 1000: 235 / 199;
//  - portable (its SSE2 multiply-and-subtract): 2n by n: 2000 x 1000:
//    42.4 / 98.4; 4000 x 2000: 173 / 303; 6000 x 3000: 439 / 502; 8n by n:
//    8000 x 1000: 291 / 389; 11200 x 1400: 704 / 841; 16000 x 2000:
//    1354 / 1384; 24000 x 3000: 2992 / 2037.
//
// Where the schoolbook takes words of 18 digits (128-bit products), it is
// about twice as fast and the crossings move up. Measured the same way
// (medians of 3; AVX-512, AVX2, portable):
//  - 2n by n: 2000 x 1000: 17.5 / 22.6, 14.9 / 23.0, 18.2 / 29.8;
//    2800 x 1400: 32.5 / 32.3, 30.2 / 33.6, 31.3 / 50.5; 4000 x 2000:
//    61.3 / 45.6, 60.4 / 48.1, 56.3 / 66.2; 6000 x 3000: 129 / 69.2,
//    124 / 78.4, 137 / 142;
//  - 8n by n: 4000 x 500 (AVX-512): 30.3 / 31.3; 5600 x 700: 61.8 / 47.9,
//    54.2 / 47.7, 58.3 / 75.7; 8000 x 1000: 91.0 / 67.9, 96.3 / 72.5,
//    109 / 122; 11200 x 1400: 179 / 105, 153 / 102, 218 / 168.
// A dividend of 64 times the divisor or more shares one reciprocal among
// many blocks: 100n by n (AVX2, portable): 70000 x 700: 822 / 546,
// 816 / 612; 100000 x 1000: 1601 / 818, 1589 / 1094; 140000 x 1400:
// 3038 / 1391, 3011 / 1589.
//
// With the delayed carries (from nine words of 18 digits) the schoolbook is
// about three times as fast again. Measured with a loop of x = a / b,
// fastest of 3 to 5 runs on a loaded AMD EPYC (Zen 3, no AVX-512), AVX2 and
// portable:
//  - 2n by n: 4000 x 2000: 31 / 67, 23 / 95; 8000 x 4000: 88 / 195,
//    92 / 314; 12000 x 6000: 162 / 281, 190 / 610; 18000 x 9000:
//    342 / 532, 403 / 1219; 24000 x 12000: 612 / 627, 1203 / 1090;
//  - 8n by n: 16000 x 2000: 200 / 275, 159 / 523; 32000 x 4000: 575 / 963,
//    534 / 1331; 48000 x 6000: 1548 / 1331, 1023 / 2206;
//  - 100n by n: 70000 x 700: 391 / 631, 388 / 809; 100000 x 1000:
//    639 / 1225, 740 / 1628; 200000 x 2000: 2544 / 2908, 2578 / 5674;
//    300000 x 3000: 5061 / 4598, 5599 / 10064.
// AVX-512 was not measured there; it takes AVX2's crossing.
//
// With Newton's products modulo 10^N - 1 and its linear passes on the cell
// kernels, its AVX2 crossing moved down. Schoolbook and Newton alternated in
// one process, medians of 11 to 15 rounds, microseconds, on an AMD EPYC
// (Zen 3, no AVX-512) with a load of about 4.7; AVX2, then portable:
//  - 2n by n: 10000 x 5000: 123 / 151, 120 / 203; 14000 x 7000: 221 / 248;
//    16000 x 8000: 336 / 283, 298 / 423; 18000 x 9000: 310 / 300;
//    20000 x 10000: 287 / 220, 479 / 499; 24000 x 12000: 381 / 254,
//    616 / 532;
//  - 8n by n: 16000 x 2000: 141 / 204; 24000 x 3000: 309 / 392, 283 / 449;
//    32000 x 4000: 523 / 406, 682 / 778; 40000 x 5000: 650 / 436,
//    906 / 950; 56000 x 7000: 1158 / 724;
//  - 100n by n: 100000 x 1000: 793 / 1087; 140000 x 1400: 1318 / 1720.
// Measured again the same way after the schoolbook's faster conversions, and
// for the quotient alone (x = a / b), AVX2 (load about 15): 16000 x 8000:
// 284 / 321; 18000 x 9000: 358 / 373; 20000 x 10000: 477 / 432;
// 24000 x 12000: 672 / 494; 32000 x 4000: 473 / 582 (with the remainder
// 512 / 923); 40000 x 5000: 742 / 650; 48000 x 6000: 1022 / 698.
// AVX2 (and AVX-512 with it) from 10,000 cells; the portable set keeps 12,000.
//
// The nine-digit schoolbook with its step loop per kernel set and AVX2
// normalization, against Newton with products modulo 10^N - 1, on a 32-bit
// build (AVX2, BM_DividePath*, microseconds, medians of 3, loaded AMD EPYC
// without AVX-512): 2n by n: 2800 x 1400: 37.9 / 82.4; 4000 x 2000:
// 88.6 / 132; 6000 x 3000: 176 / 215; 10000 x 5000: 390 / 269; 8n by n:
// 16000 x 2000: 562 / 356. AVX2 takes the portable set's crossing.
#if defined(__SIZEOF_INT128__)
std::size_t newton_division_threshold[3] = {12000, 10000, 10000};
std::size_t newton_long_dividend_cells = 2500;
#else
std::size_t newton_division_threshold[3] = {3200, 3200, 3200};
std::size_t newton_long_dividend_cells = 700;
#endif
bool fast_long_division = true;
bool wide_division_words = true;
// The delayed carries save most of a step's work per product but add a
// fixed cost per quotient word (two splits of 128-bit positions, the
// estimate's reciprocal division) and per call; measured 2n by n (AVX2, ns,
// word-by-word borrows / delayed carries): 100 digits (six words) 790 /
// 880, 130 (eight) 630 / 610, 160 (nine) 480 / 490, 200 (twelve) 420 /
// 370, 250 355 / 290, 1000 23,000 / 8,700.
std::size_t delayed_carries_words = 9;
// The reciprocal of a two-word divisor costs about as much as a dozen of
// Algorithm D's steps; shorter quotients take those steps instead. Measured
// (AVX-512, ns, reciprocal / steps, divisors of 20, 30 and 36 digits): 40
// by 20 digits 616 / 434, 200 by 20 917 / 824, 300 by 20 1006 / 1089; 160 by
// 30 781 / 656, 300 by 30 852 / 936; 200 by 36 752 / 666, 300 by 36
// 866 / 853: the crossing at about 14 quotient words. With the steps'
// remainder in one 128-bit integer and their estimate by one hardware
// division (x86-64), alternated in one process (AMD EPYC, Zen 3, no
// AVX-512, medians of 15, ns, reciprocal / steps): 200 by 20 digits 533 /
// 416, 300 by 20 637 / 544, 450 by 20 621 / 630, 500 by 20 822 / 816, 800
// by 20 1082 / 1185; 300 by 30 623 / 524, 500 by 30 611 / 610, 700 by 30
// 709 / 814; 600 by 36 869 / 737: the crossing at about 24 words.
#if defined(BIGINT_X86_64_KERNELS)
std::size_t two_word_reciprocal_words = 24;
#else
std::size_t two_word_reciprocal_words = 14;
#endif

namespace division {

Path division_path(std::size_t n, std::size_t m)
{
    const std::size_t from = newton_division_threshold[static_cast<int>(chosen_isa())];
    return m >= from || (n / 4 >= m && m >= from / 2) || (n / 64 >= m && m >= newton_long_dividend_cells)
               ? Path::newton
               : Path::schoolbook;
}

void schoolbook_divide(const Cells& a, const Cells& b, Cells& q, Cells& r)
{
#if defined(__SIZEOF_INT128__)
    if (wide_division_words) {
        wide_divide(a, b, q, r);
        return;
    }
#endif
    nine_digit_divide(a, b, q, r);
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
    if (l + 2 < m && l + 2 < kMinDivisorCells) {
        schoolbook_divide(a, b, q, r);
        return;
    }
    if (&q == &a || &q == &b) {  // the paths below read a and b after writing q
        Cells local;
        divide_magnitudes(a, b, local, r);
        q.swap(local);
        return;
    }
    if (l + 2 < m) {
        const std::size_t t = m - l - 2;
        Cells rest;
        divide_magnitudes(cells_from(a, t), cells_from(b, t), q, rest);
        settle_quotient(a, b, q, r);
        return;
    }
    newton_divide(a, b, q, r);
}

void quotient_magnitudes(const Cells& a, const Cells& b, Cells& q)
{
    if (division_path(a.size(), b.size()) == Path::schoolbook) {
#if defined(__SIZEOF_INT128__)
        if (wide_division_words) {
            wide_quotient(a, b, q);
            return;
        }
#endif
        nine_digit_quotient(a, b, q);
        return;
    }
    Cells r;
    divide_magnitudes(a, b, q, r);
}

}  // namespace division
}  // namespace bigint_detail
