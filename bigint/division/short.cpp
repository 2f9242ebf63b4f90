// Short division: a dividend of decimal cells by a divisor d whose magnitude
// fits in 64 bits, quotient and remainder in one pass from the top, with a
// machine word for the running remainder r < d.
//
// With 128-bit products (64-bit builds), 18 cells a step by a two-by-one
// division with a precomputed reciprocal (divide_by_chunks below). Without
// them, on words of nine digits with no 64-bit division
// (nine_digit_short_divide, schoolbook.cpp). The quotient and remainder are
// those of the per-digit long division.
#include "config.h"
#include "division/division.h"

#include "digits/machine_word.h"
#include "digits/pack.h"
#include "digits/put.h"
#include "digits/word_divider.h"

#include <bit>
#include <limits>

namespace bigint_detail {
bool short_division = true;  // the same results, one pass instead of ten per digit
}  // namespace bigint_detail

namespace bigint_detail::division {

namespace {

constexpr std::uint64_t kMax64 = std::numeric_limits<std::uint64_t>::max();

#if !defined(__SIZEOF_INT128__)
// The value of the n <= 9 cells from c, in a 32-bit word.
inline std::uint32_t small_value_of(const std::int32_t* c, std::size_t n)
{
    std::uint32_t w = 0;
    for (std::size_t i = n; i-- > 0;)
        w = w * 10 + static_cast<std::uint32_t>(c[i]);
    return w;
}
#endif

#if !defined(BIGINT_X86_64)
// The value of the n <= 19 cells from c: two independent chains, so that the
// conversion's latency is about half the cells' count. Without 128-bit
// products (32-bit targets, where each 64-bit step takes three
// multiplications), words of up to nine cells in 32 bits joined by one
// 32 x 32-bit product each.
std::uint64_t value_of(const std::int32_t* c, std::size_t n)
{
#if !defined(__SIZEOF_INT128__)
    constexpr std::uint32_t kNine = 1000000000;
    if (n <= 9)
        return small_value_of(c, n);
    const std::uint32_t low = word_of<9, std::uint32_t>(c);
    if (n <= 18)
        return std::uint64_t{small_value_of(c + 9, n - 9)} * kNine + low;
    const std::uint32_t middle = word_of<9, std::uint32_t>(c + 9);
    return static_cast<std::uint64_t>(c[18]) * 1000000000000000000ULL + std::uint64_t{middle} * kNine + low;
#else
    const std::size_t split = n / 2;
    std::uint64_t low = 0, high = 0, scale = 1;
    for (std::size_t i = split; i-- > 0;) {
        low = low * 10 + static_cast<std::uint64_t>(c[i]);
        scale *= 10;
    }
    for (std::size_t i = n; i-- > split;)
        high = high * 10 + static_cast<std::uint64_t>(c[i]);
    return high * scale + low;
#endif
}
#endif

// value_of for the n <= 19 cells of a from cell `from`, where a's storage
// holds 16 cells from there (every sequence has kInlineCells): on x86-64 the
// masked SSE2 joins of pack.h, with no chain of a multiplication per cell.
inline std::uint64_t value_of(const Cells& a, std::size_t from, std::size_t n)
{
#if defined(BIGINT_X86_64)
    static_assert(Cells::kInlineCells >= 19 + 16, "masked_word_of reads 16 cells from cell 19");
    assert(from + 16 <= a.capacity());
    return masked_word_of(a.data() + from, n);
#else
    return value_of(a.data() + from, n);
#endif
}

}  // namespace

bool fits_word(const Cells& d, std::uint64_t& v)
{
    if (d.size() <= 19) {  // 10^19 - 1 < 2^64
        v = value_of(d, 0, d.size());
        return true;
    }
    if (d.size() > 20 || d[19] > 1)  // 2 10^19 > 2^64
        return false;
    // 20 digits overflow exactly when the 19 above the last pass
    // floor((2^64 - 1) / 10), or equal it and the last passes the last digit
    // of 2^64 - 1.
    constexpr std::uint64_t most = kMax64 / 10;
    constexpr auto last = static_cast<std::int32_t>(kMax64 % 10);
    v = value_of(d, 1, 19);
    if (v > most || (v == most && d[0] > last))
        return false;
    v = v * 10 + static_cast<std::uint64_t>(d[0]);
    return true;
}

namespace {

#if defined(__SIZEOF_INT128__)
// With 128-bit products, 18 cells a step whatever the divisor: r 10^18 + c
// for r < d and a chunk c < 10^18 is below d 2^64, so, times 2^s for the
// divisor normalized to d 2^s >= 2^63, it is a two-word dividend whose top
// word is below the divisor: one division of two words by one with a
// precomputed reciprocal (Moller and Granlund, "Improved division by
// invariant integers", 2011, algorithm 4), three multiplications and no
// hardware division a step. The quotient of a step is below 10^18, written
// as 18 cells.
std::uint64_t divide_by_chunks(const Cells& a, std::uint64_t d, Cells* quotient)
{
    __extension__ typedef unsigned __int128 Wide2;
    constexpr std::uint64_t kChunk = 1000000000000000000ULL;  // 10^18
    const WordDivider divider(d);
    std::uint64_t r = 0;
    auto step = [&](std::uint64_t c) {
        const Wide2 n = static_cast<Wide2>(r) * kChunk + c;  // below d 2^64
        return divider.divide(static_cast<std::uint64_t>(n >> 64), static_cast<std::uint64_t>(n), r);
    };
    const std::int32_t* cells = a.data();
    const std::size_t whole = a.size() / 18;
    std::uint64_t top = 0;
    for (std::size_t i = a.size(); i-- > 18 * whole;)
        top = top * 10 + static_cast<std::uint64_t>(cells[i]);
    std::uint64_t q = step(top);
    if (quotient != nullptr) {
        if (quotient != &a)
            quotient->resize(a.size());
        for (std::size_t i = 18 * whole; i < a.size(); ++i, q /= 10)
            (*quotient)[i] = static_cast<std::int32_t>(q % 10);
    }
    for (std::size_t j = whole; j-- > 0;) {
        // The chunk's cells are read before the quotient's cells in their place
        // are written, so a may be the quotient.
        const std::int32_t* c = cells + 18 * j;
        q = step(word_of<9, std::uint64_t>(c) + word_of<9, std::uint64_t>(c + 9) * 1000000000);
        if (quotient != nullptr) {
            std::int32_t* out = quotient->data() + 18 * j;
            const std::uint64_t high = q / 1000000000;
            for (std::uint64_t w : {q - high * 1000000000, high}) {
                const auto nine = static_cast<std::uint32_t>(w);
                const std::uint32_t ninth = nine / 100000000;
                put_eight_digits(out, nine - ninth * 100000000);
                out[8] = static_cast<std::int32_t>(ninth);
                out += 9;
            }
        }
    }
    if (quotient != nullptr)
        trim(*quotient);
    return r;
}
#endif

}  // namespace

std::uint64_t short_divide(const Cells& a, std::uint64_t d, Cells* quotient)
{
    assert(d != 0 && "a divisor of zero is refused before");
#if defined(__SIZEOF_INT128__)
    return divide_by_chunks(a, d, quotient);
#else
    return nine_digit_short_divide(a, d, quotient);
#endif
}

#if defined(__SIZEOF_INT128__)
namespace {

// The digits of v, zeros on top included, as cells from d: eight a step,
// count rounded up to a multiple of eight (at most 24); 10^8 divides by a
// reciprocal, with no division helper call on 32-bit targets.
void put_cells(std::int32_t* d, std::uint64_t v, std::size_t count)
{
    for (std::size_t i = 0; i < count; i += 8, d += 8) {
        const std::uint64_t high = Decimal<8>::divide(v);
        put_eight_digits(d, static_cast<std::uint32_t>(v - high * 100000000));
        v = high;
    }
}

}  // namespace
#endif

// The cells of v in normal form. With SSE2, eight digits a put_eight_digits
// up to 16, then v's three words of eight digits by one put_four_words into
// the 32 cells every sequence holds; without 128-bit products, words of nine
// digits.
void write_cells(std::uint64_t v, Cells& out)
{
#if defined(BIGINT_X86_64)
    const std::size_t n = digit_count(v);
    static_assert(Cells::kInlineCells >= 32, "four words of eight cells fit every sequence");
    if (n <= 8) {
        out.resize(8);
        put_eight_digits(out.data(), static_cast<std::uint32_t>(v));
    } else if (n <= 16) {
        const std::uint64_t high = Decimal<8>::divide(v);
        out.resize(16);
        put_eight_digits(out.data(), static_cast<std::uint32_t>(v - high * 100000000));
        put_eight_digits(out.data() + 8, static_cast<std::uint32_t>(high));
    } else {
        const std::uint64_t high = Decimal<8>::divide(v), top = Decimal<8>::divide(high);
        out.resize(32);
        put_four_words<8>(out.data(), _mm_set_epi32(0, static_cast<int>(top), static_cast<int>(high - top * 100000000),
                                                    static_cast<int>(v - high * 100000000)));
    }
    out.resize(n);
#elif !defined(__SIZEOF_INT128__)
    nine_digit_cells(v, out);
#else
    const std::size_t n = digit_count(v);
    out.resize((n + 7) / 8 * 8);
    put_cells(out.data(), v, n);
    out.resize(n);
#endif
}

// From the bit length, the estimate floor(bits log10 2) corrected once
// against a power of ten.
std::size_t digit_count(std::uint64_t v)
{
    static constexpr std::uint64_t kPowers[20] = {1ULL,
                                                  10ULL,
                                                  100ULL,
                                                  1000ULL,
                                                  10000ULL,
                                                  100000ULL,
                                                  1000000ULL,
                                                  10000000ULL,
                                                  100000000ULL,
                                                  1000000000ULL,
                                                  10000000000ULL,
                                                  100000000000ULL,
                                                  1000000000000ULL,
                                                  10000000000000ULL,
                                                  100000000000000ULL,
                                                  1000000000000000ULL,
                                                  10000000000000000ULL,
                                                  100000000000000000ULL,
                                                  1000000000000000000ULL,
                                                  10000000000000000000ULL};
    // v | 1 has v's digit count (an odd value is no power of ten) and 0's.
    const std::uint64_t w = v | 1;
    const std::size_t estimate = static_cast<std::size_t>(std::bit_width(w)) * 1233 >> 12;  // 1233 / 4096 ~ log10 2
    return estimate + (w >= kPowers[estimate]);
}

bool divide_machine_words(const Cells& a, std::uint64_t d, Cells* quotient, Cells* remainder)
{
    assert(d != 0 && "a divisor of zero is refused before");
    const std::size_t n = a.size();
    if (n <= 19) {
        const std::uint64_t v = value_of(a, 0, n);
        const std::uint64_t q = v / d;
        if (remainder != nullptr)
            write_cells(v - q * d, *remainder);
        if (quotient != nullptr)
            write_cells(q, *quotient);
        return true;
    }
#if defined(__SIZEOF_INT128__)
    if (n <= 38) {
        // v = high 10^19 + low < 10^38 < 2^128, and v / d by two steps of two
        // words by one, each quotient word below 2^64 since its top word is
        // below d.
        __extension__ typedef unsigned __int128 Wide2;
        constexpr std::uint64_t kTen19 = 10000000000000000000ULL;
        const Wide2 v = static_cast<Wide2>(value_of(a, 19, n - 19)) * kTen19 + value_of(a, 0, 19);
        const auto hi = static_cast<std::uint64_t>(v >> 64), lo = static_cast<std::uint64_t>(v);
        const std::uint64_t q1 = hi < d ? 0 : hi / d;  // 0 for most dividends: no division
        std::uint64_t r;
        const std::uint64_t q0 = divide_words(hi - q1 * d, lo, d, r);
        if (remainder != nullptr)
            write_cells(r, *remainder);
        if (quotient != nullptr) {
            // q = q1 2^64 + q0 < 10^38: its low 19 digits and the rest, each
            // below 10^19, the rest's division again of two words by one.
            std::uint64_t low;
            const std::uint64_t high = divide_words(q1, q0, kTen19, low);
            if (high == 0) {
                write_cells(low, *quotient);
            } else {
                const std::size_t top = digit_count(high);
                quotient->resize(19 + 24);
                put_cells(quotient->data(), low, 19);  // cells 19 to 23 overwritten next
                put_cells(quotient->data() + 19, high, top);
                quotient->resize(19 + top);
            }
        }
        return true;
    }
#endif
    return false;
}

}  // namespace bigint_detail::division
