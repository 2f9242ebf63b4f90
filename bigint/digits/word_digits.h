// Decimal cells packed into machine words and back, shared by normalize and
// the packed products, which settle their carries in words of several
// digits.
#ifndef BIGINT_WORD_DIGITS_H
#define BIGINT_WORD_DIGITS_H

#include "config.h"
#if defined(BIGINT_X86_64)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <cassert>
#include <cstddef>
#include <cstdint>

namespace bigint_detail {

// The two decimal digits of every v below 100 as two bytes, the less
// significant in the low byte: 200 bytes, which stay in the first-level
// cache while products stream megabytes past it.
struct DigitPairs {
    std::uint16_t v[100];
    constexpr DigitPairs() : v{}
    {
        for (std::uint32_t x = 0; x < 100; ++x)
            v[x] = static_cast<std::uint16_t>(x % 10 | (x / 10) << 8);
    }
};
inline constexpr DigitPairs kDigitPairs{};

// The four digits of v < 10^4 as four bytes, least significant first.
inline std::uint32_t digit_bytes(std::uint32_t v)
{
    const std::uint32_t hi = v / 100;
    return kDigitPairs.v[v - hi * 100] | std::uint32_t{kDigitPairs.v[hi]} << 16;
}

// Writes r in 0..99999999 as eight decimal cells, least significant first.
// With SSE2 (always there on x86-64) the digits come from 16-bit lanes:
// r = hi 10^4 + lo, then both halves split by 100 and the four pairs by 10 in
// one multiplication each (floor(x 5243 / 2^19) = floor(x / 100) for
// x < 10^4, floor(x 6554 / 2^16) = floor(x / 10) for x < 100), and the
// units and tens interleaved into cell order. Elsewhere, from the table of
// digit pairs.
inline void put_eight_digits(std::int32_t* d, std::uint32_t r)
{
    const std::uint32_t hi = r / 10000, lo = r - hi * 10000;
#if defined(BIGINT_X86_64)
    const __m128i halves = _mm_cvtsi32_si128(static_cast<int>(lo | hi << 16));  // lo, hi
    const __m128i hundreds = _mm_srli_epi16(_mm_mulhi_epu16(halves, _mm_set1_epi16(5243)), 3);
    const __m128i rest = _mm_sub_epi16(halves, _mm_mullo_epi16(hundreds, _mm_set1_epi16(100)));
    const __m128i pairs = _mm_unpacklo_epi16(rest, hundreds);  // lo%100, lo/100, hi%100, hi/100
    const __m128i tens = _mm_mulhi_epu16(pairs, _mm_set1_epi16(6554));
    const __m128i units = _mm_sub_epi16(pairs, _mm_mullo_epi16(tens, _mm_set1_epi16(10)));
    const __m128i digits = _mm_unpacklo_epi16(units, tens);  // eight digits in order
    const __m128i zero = _mm_setzero_si128();
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d), _mm_unpacklo_epi16(digits, zero));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d + 4), _mm_unpackhi_epi16(digits, zero));
#else
    const std::uint64_t bytes = digit_bytes(lo) | std::uint64_t{digit_bytes(hi)} << 32;
    for (int k = 0; k < 8; ++k)
        d[k] = static_cast<std::int32_t>((bytes >> (8 * k)) & 0xFF);
#endif
}

// The eight decimal digits of w < 10^K as eight bytes, least significant
// first, those above K zeros (4 <= K <= 8).
template <int K>
inline std::uint64_t word_bytes(std::uint32_t w)
{
    // The top digits (fewer than three) from one pair.
    const std::uint32_t hi = K > 4 ? w / 10000 : 0, lo = w - hi * 10000;
    return digit_bytes(lo) | std::uint64_t{K == 8 ? digit_bytes(hi) : kDigitPairs.v[hi]} << 32;
}

// Writes w < 10^K as eight decimal cells, least significant first, those
// above K zeros (K <= 8).
template <int K>
inline void put_word(std::int32_t* d, std::uint32_t w)
{
    static_assert(K >= 4 && K <= 8);
#if defined(BIGINT_X86_64)
    put_eight_digits(d, w);
#else
    const std::uint64_t bytes = word_bytes<K>(w);
    for (int k = 0; k < 8; ++k)
        d[k] = static_cast<std::int32_t>((bytes >> (8 * k)) & 0xFF);
#endif
}

// Writes each of count words w[i] < 10^K as eight cells from d + K i, in
// order, so that the cells above a word's K are overwritten by the next
// word's; room for eight cells from the last word's start is the caller's.
// With SSE2, four words share every step of put_eight_digits.
template <int K>
inline void put_words(std::int32_t* d, const std::uint32_t* w, std::size_t count)
{
    std::size_t i = 0;
#if defined(BIGINT_X86_64)
    const __m128i zero = _mm_setzero_si128();
    for (; i + 4 <= count; i += 4) {
        // hi = floor(w / 10^4) = floor(w M / 2^45) for M = ceil(2^45 / 10^4)
        // and w < 2^32, in the even lanes and then the odd ones.
        const __m128i words = _mm_loadu_si128(reinterpret_cast<const __m128i*>(w + i));
        const __m128i magic = _mm_set1_epi32(static_cast<int>(3518437209u));
        const __m128i hi_even = _mm_srli_epi64(_mm_mul_epu32(words, magic), 45);
        const __m128i hi_odd = _mm_srli_epi64(_mm_mul_epu32(_mm_srli_epi64(words, 32), magic), 45);
        const __m128i hi = _mm_or_si128(hi_even, _mm_slli_epi64(hi_odd, 32));
        const __m128i ten_thousands = _mm_or_si128(
            _mm_mul_epu32(hi_even, _mm_set1_epi32(10000)),
            _mm_slli_epi64(_mm_mul_epu32(hi_odd, _mm_set1_epi32(10000)), 32));
        const __m128i x = _mm_or_si128(_mm_sub_epi32(words, ten_thousands), _mm_slli_epi32(hi, 16));
        const __m128i hundreds = _mm_srli_epi16(_mm_mulhi_epu16(x, _mm_set1_epi16(5243)), 3);
        const __m128i rest = _mm_sub_epi16(x, _mm_mullo_epi16(hundreds, _mm_set1_epi16(100)));
        // Words 0, 1 and words 2, 3: their pairs, then units and tens.
        const __m128i pairs[2] = {_mm_unpacklo_epi16(rest, hundreds),
                                  _mm_unpackhi_epi16(rest, hundreds)};
        for (int h = 0; h < 2; ++h) {
            const __m128i tens = _mm_mulhi_epu16(pairs[h], _mm_set1_epi16(6554));
            const __m128i units = _mm_sub_epi16(pairs[h], _mm_mullo_epi16(tens, _mm_set1_epi16(10)));
            const __m128i first = _mm_unpacklo_epi16(units, tens);  // word 2h
            const __m128i second = _mm_unpackhi_epi16(units, tens);  // word 2h + 1
            std::int32_t* out = d + K * (i + 2 * static_cast<std::size_t>(h));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_unpacklo_epi16(first, zero));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 4), _mm_unpackhi_epi16(first, zero));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + K), _mm_unpacklo_epi16(second, zero));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + K + 4), _mm_unpackhi_epi16(second, zero));
        }
    }
    for (; i < count; ++i)
        put_word<K>(d + K * i, w[i]);
#else
    // K cells a word, then the zeros above the last: no store is overwritten.
    // (Eight cells a word, each word's zeros overwritten by the next word's
    // digits, come out wrong from GCC 12 for AArch64 at -O3, whose loop
    // distribution moves all the zeros after all the digits.)
    for (; i < count; ++i) {
        const std::uint64_t bytes = word_bytes<K>(w[i]);
        for (int k = 0; k < K; ++k)
            d[K * i + static_cast<std::size_t>(k)] =
                static_cast<std::int32_t>((bytes >> (8 * k)) & 0xFF);
    }
    if (count != 0)
        std::fill(d + K * count, d + K * (count - 1) + 8, 0);
#endif
}

// put_words<K> for the kernel set chosen (isa.h): with AVX2 on the vector
// sets, eight words a step (digits/word_digits.cpp). K is 4, 5, 6 or 8.
using PutWords = void (*)(std::int32_t* d, const std::uint32_t* w, std::size_t count);
template <int K>
PutWords put_words_kernel();

// The value of the K cells from d, least significant first: sum d[i] 10^i.
template <int K, typename Word>
inline Word word_of(const std::int32_t* d)
{
    Word w = 0;
    for (int i = K; i-- > 0;)
        w = w * 10 + static_cast<Word>(d[i]);
    return w;
}

constexpr std::uint32_t power_of_ten(int k)
{
    std::uint32_t p = 1;
    for (int i = 0; i < k; ++i)
        p *= 10;
    return p;
}

// The high half of a 64 x 64-bit product; from 32-bit pieces where the
// compiler has no 128-bit type, so that no step calls a library helper.
inline std::uint64_t high_product(std::uint64_t a, std::uint64_t b)
{
#if defined(__SIZEOF_INT128__)
    __extension__ typedef unsigned __int128 Wide;
    return static_cast<std::uint64_t>((static_cast<Wide>(a) * b) >> 64);
#else
    const std::uint64_t a0 = a & 0xffffffffu, a1 = a >> 32, b0 = b & 0xffffffffu, b1 = b >> 32;
    const std::uint64_t p00 = a0 * b0, p01 = a0 * b1, p10 = a1 * b0, p11 = a1 * b1;
    const std::uint64_t mid = (p00 >> 32) + (p01 & 0xffffffffu) + (p10 & 0xffffffffu);
    return p11 + (p01 >> 32) + (p10 >> 32) + (mid >> 32);
#endif
}

// floor(v / 10^K) for every 64-bit v, as floor(floor(v / 2^K) / 5^K): the
// odd part d = 5^K divides v' = floor(v / 2^K) < 2^(64 - K) as
// floor(v' M / 2^s), M = ceil(2^s / d) and s = 64 + floor(log2 d), so that
// M < 2^64 (Granlund and Montgomery, 1994). With v' = q d + r,
// v' M / 2^s = q + (r + v' e / 2^s) / d for the error e = M d - 2^s < d, and
// v' e < 2^(64 - K) d < 2^(65 - K) 2^floor(log2 d) <= 2^s keeps the fraction
// below 1.
template <int K>
struct Decimal {
    static constexpr std::uint32_t base = power_of_ten(K);
    static constexpr std::uint32_t odd = base >> K;
    static constexpr int shift = [] {
        int l = 0;
        while ((std::uint64_t{1} << (l + 1)) <= odd)
            ++l;
        return 64 + l;
    }();
    static_assert(K >= 1 && (std::uint64_t{odd} << K) == base);
    // ceil(2^shift / odd), by long division one bit at a time.
    static constexpr std::uint64_t reciprocal = [] {
        std::uint64_t q = 0, r = 0;
        for (int bit = shift; bit >= 0; --bit) {
            r = 2 * r + (bit == shift ? 1 : 0);
            q = 2 * q + (r >= odd ? 1 : 0);
            r = r >= odd ? r - odd : r;
        }
        return r != 0 ? q + 1 : q;
    }();

    static std::uint64_t divide(std::uint64_t v)
    {
        return high_product(v >> K, reciprocal) >> (shift - 64);
    }
};

// The words of K cells each of cells[0, n): word j is sum over i < K of
// cells[jK + i] 10^i, the last one from the cells that are left. With SSE2
// and K = 8, four words a step: the cells narrowed to 16 bits, then pairs of
// lanes joined by multiply-adds with (1, 10), (1, 100) and (1, 10^4), each
// joined value below 10^8 < 2^31 and each narrowed one below 10^4.
template <int K>
inline void pack_words(const std::int32_t* cells, std::size_t n, std::uint32_t* words)
{
    const std::size_t whole = n / K;
    std::size_t j = 0;
#if defined(BIGINT_X86_64)
    if constexpr (K == 8) {
        const __m128i tens = _mm_set1_epi32(10 << 16 | 1);
        const __m128i hundreds = _mm_set1_epi32(100 << 16 | 1);
        const __m128i myriads = _mm_set1_epi32(10000 << 16 | 1);
        for (; j + 4 <= whole; j += 4) {
            const auto* p = reinterpret_cast<const __m128i*>(cells + 8 * j);
            __m128i pairs[4];  // of word j + t: four values below 100
            for (int t = 0; t < 4; ++t)
                pairs[t] = _mm_madd_epi16(
                    _mm_packs_epi32(_mm_loadu_si128(p + 2 * t), _mm_loadu_si128(p + 2 * t + 1)),
                    tens);
            const __m128i quads = _mm_packs_epi32(  // two values below 10^4 a word
                _mm_madd_epi16(_mm_packs_epi32(pairs[0], pairs[1]), hundreds),
                _mm_madd_epi16(_mm_packs_epi32(pairs[2], pairs[3]), hundreds));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(words + j), _mm_madd_epi16(quads, myriads));
        }
    }
#endif
    for (; j < whole; ++j)
        words[j] = word_of<K, std::uint32_t>(cells + j * K);
    if (n % K != 0) {
        std::uint32_t w = 0;
        for (std::size_t i = n; i-- > whole * K;)
            w = w * 10 + static_cast<std::uint32_t>(cells[i]);
        words[whole] = w;
    }
}

// Carries word column sums into cells, K cells a column, then the carry's
// own digits, `limit` cells in all; the columns may come a run at a time.
// While eight cells from a column's first stay below the limit its word is
// written as eight (the cells above its K are zeros that the next column
// overwrites).
template <int K>
class ColumnCarrier {
public:
    ColumnCarrier(std::int32_t* acc, std::size_t limit)
        : acc_(acc), limit_(limit), put_(put_words_kernel<K>())
    {
    }

    // Columns that may each be written as eight cells: at most this many.
    std::size_t room() const { return at_ + 8 <= limit_ ? (limit_ - at_ - 8) / K + 1 : 0; }

    // The next column's word, the carry kept.
    std::uint32_t next_word(std::uint64_t column)
    {
        const std::uint64_t v = column + carry_;
        carry_ = Decimal<K>::divide(v);
        return static_cast<std::uint32_t>(v - carry_ * Decimal<K>::base);
    }

    // Writes count words (from next_word), eight cells each; room() must be
    // at least count.
    void put(const std::uint32_t* words, std::size_t count)
    {
        put_(acc_ + at_, words, count);
        at_ += K * count;
    }

    void add(const std::uint64_t* columns, std::size_t count)
    {
        std::size_t j = 0;
        constexpr std::size_t kBatch = 64;
        std::uint32_t words[kBatch];
        for (const std::size_t fast = std::min(count, room()); j < fast;) {
            const std::size_t n = std::min(kBatch, fast - j);
            for (std::size_t i = 0; i < n; ++i)
                words[i] = next_word(columns[j + i]);
            put(words, n);
            j += n;
        }
        for (; j < count; ++j) {
            std::uint32_t w = next_word(columns[j]);
            for (int k = 0; k < K && at_ < limit_; ++k, ++at_, w /= 10)
                acc_[at_] = static_cast<std::int32_t>(w % 10);
            assert(w == 0 && "a product has at most n + m digits");
        }
    }

    // What the columns so far carry out of the last.
    std::uint64_t carry() const { return carry_; }

    // The cells above the last column: the carry's digits, zeros above them.
    void finish()
    {
        for (; at_ < limit_; ++at_, carry_ /= 10)
            acc_[at_] = static_cast<std::int32_t>(carry_ % 10);
        assert(carry_ == 0 && "a product has at most n + m digits");
    }

private:
    std::int32_t* acc_;
    std::size_t limit_;
    PutWords put_;
    std::size_t at_ = 0;  // the next cell
    std::uint64_t carry_ = 0;
};

// Adds v to the number whose settled decimal cells start at d: the cells
// from d change until the carry dies out (the caller guarantees room).
inline void add_into_cells(std::int32_t* d, std::uint64_t v)
{
    for (; v != 0; ++d) {
        v += static_cast<std::uint64_t>(*d);
        *d = static_cast<std::int32_t>(v % 10);
        v /= 10;
    }
}

// carry_columns: the columns [0, count), `fill(j, n, out)` giving columns
// [j, j + n) (written to out, or where they already are), carried into
// `limit` cells. Long column ranges are cut
// into four segments carried side by side, each with its own carry from 0,
// so that four carry chains overlap; each segment's carry out is then added
// into the cells of the next, where it dies out within a few cells (the
// cells hold the same number either way, and its decimal form is unique).
template <int K, class Fill>
inline void carry_columns_by(std::size_t count, std::int32_t* acc, std::size_t limit, Fill&& fill)
{
    constexpr std::size_t kRun = 512, kWays = 4, kShortest = 16;
    std::uint64_t runs[kWays][kRun];
    const std::uint64_t* run[kWays];
    const std::size_t segment = count / kWays;  // columns a segment
    if (segment < kShortest) {
        ColumnCarrier<K> carrier(acc, limit);
        for (std::size_t j = 0; j < count; j += kRun) {
            const std::size_t n = count - j < kRun ? count - j : kRun;
            carrier.add(fill(j, n, runs[0]), n);
        }
        carrier.finish();
        return;
    }
    // Segments 0..2 take `segment` columns each, segment 3 the rest.
    ColumnCarrier<K> c0(acc, segment * K), c1(acc + segment * K, segment * K),
        c2(acc + 2 * segment * K, segment * K), c3(acc + 3 * segment * K, limit - 3 * segment * K);
    for (std::size_t j = 0; j < segment; j += kRun) {
        const std::size_t length = std::min(kRun, segment - j);
        for (std::size_t s = 0; s < kWays; ++s)
            run[s] = fill(s * segment + j, length, runs[s]);
        // The last column of segments 0..2 is written as K cells, apart.
        const std::size_t fast = std::min({length, c0.room(), c3.room()});
        std::uint32_t words[kWays][kRun];
        for (std::size_t i = 0; i < fast; ++i) {
            words[0][i] = c0.next_word(run[0][i]);
            words[1][i] = c1.next_word(run[1][i]);
            words[2][i] = c2.next_word(run[2][i]);
            words[3][i] = c3.next_word(run[3][i]);
        }
        c0.put(words[0], fast);
        c1.put(words[1], fast);
        c2.put(words[2], fast);
        c3.put(words[3], fast);
        c0.add(run[0] + fast, length - fast);
        c1.add(run[1] + fast, length - fast);
        c2.add(run[2] + fast, length - fast);
        c3.add(run[3] + fast, length - fast);
    }
    for (std::size_t j = 4 * segment; j < count; j += kRun) {
        const std::size_t n = count - j < kRun ? count - j : kRun;
        c3.add(fill(j, n, runs[0]), n);
    }
    c3.finish();
    add_into_cells(acc + segment * K, c0.carry());
    add_into_cells(acc + 2 * segment * K, c1.carry());
    add_into_cells(acc + 3 * segment * K, c2.carry());
}

template <int K>
inline void carry_columns(const std::uint64_t* columns, std::size_t count, std::int32_t* acc,
                          std::size_t limit)
{
    carry_columns_by<K>(count, acc, limit,
                        [columns](std::size_t j, std::size_t, std::uint64_t*) {
                            return columns + j;
                        });
}

}  // namespace bigint_detail

#endif  // BIGINT_WORD_DIGITS_H
