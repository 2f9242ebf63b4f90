// Column sums of machine words carried into decimal cells, K cells a
// column, with four carry chains side by side on long runs; shared by the
// packed products and the hexadecimal conversion.
#ifndef BIGINT_DIGITS_CARRY_H
#define BIGINT_DIGITS_CARRY_H

#include "digits/put.h"
#include "digits/tens.h"

#include <algorithm>
#include <cassert>
#include <cstddef>
#include <cstdint>

namespace bigint_detail {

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

// Adds v to the number whose settled cells are [d, end): the cells change
// until the carry dies out or reaches end; returns what is carried out of end
// (in units of the cell at end).
inline std::uint64_t add_into_cells(std::int32_t* d, const std::int32_t* end, std::uint64_t v)
{
    for (; v != 0 && d != end; ++d) {
        v += static_cast<std::uint64_t>(*d);
        *d = static_cast<std::int32_t>(v % 10);
        v /= 10;
    }
    return v;
}

// carry_columns_open: the columns [0, count), `fill(j, n, out)` giving
// columns [j, j + n) (written to out, or where they already are; n <= 512),
// carried from a carry of 0 into the cells from acc, K a column but at most
// `limit` in all; returns what is carried out of the last cell written (so
// that pieces of one product can be carried apart and joined after). Long
// column ranges are cut into four segments carried side by side, each with
// its own carry from 0, so that four carry chains overlap; each segment's
// carry out is then added into the cells of the next, where it dies out
// within a few cells (the cells hold the same number either way, and its
// decimal form is unique).
template <int K, class Fill>
inline std::uint64_t carry_columns_open(std::size_t count, std::int32_t* acc, std::size_t limit,
                                        Fill&& fill)
{
    constexpr std::size_t kRun = 512, kWays = 4, kShortest = 16;
    std::uint64_t runs[kWays][kRun];
    const std::uint64_t* run[kWays];
    const std::size_t segment = count / kWays;  // columns a segment
    const std::size_t cells = std::min(count * K, limit);
    std::int32_t* const end = acc + cells;
    if (segment < kShortest) {
        ColumnCarrier<K> carrier(acc, cells);
        for (std::size_t j = 0; j < count; j += kRun) {
            const std::size_t n = count - j < kRun ? count - j : kRun;
            carrier.add(fill(j, n, runs[0]), n);
        }
        return carrier.carry();
    }
    // Segments 0..2 take `segment` columns each, segment 3 the rest.
    ColumnCarrier<K> c0(acc, segment * K), c1(acc + segment * K, segment * K),
        c2(acc + 2 * segment * K, segment * K), c3(acc + 3 * segment * K, cells - 3 * segment * K);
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
    std::uint64_t out = c3.carry();
    out += add_into_cells(acc + segment * K, end, c0.carry());
    out += add_into_cells(acc + 2 * segment * K, end, c1.carry());
    out += add_into_cells(acc + 3 * segment * K, end, c2.carry());
    return out;
}

// The same into `limit` cells: the carry out's digits above the columns,
// zeros above them.
template <int K, class Fill>
inline void carry_columns_by(std::size_t count, std::int32_t* acc, std::size_t limit, Fill&& fill)
{
    std::uint64_t v = carry_columns_open<K>(count, acc, limit, fill);
    for (std::size_t at = std::min(count * K, limit); at < limit; ++at, v /= 10)
        acc[at] = static_cast<std::int32_t>(v % 10);
    assert(v == 0 && "a product has at most n + m digits");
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

#endif  // BIGINT_DIGITS_CARRY_H
