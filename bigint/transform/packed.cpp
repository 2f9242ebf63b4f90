// Products of decimal cells through transforms of packed words.
//
// 1. Pack: word j of an operand is sum over i < K of cell jK + i times 10^i,
//    so an operand of n cells becomes ceil(n / K) words below 10^K.
// 2. Convolve the words modulo kPrimeA and modulo kPrimeB (ntt.h), each a
//    cyclic convolution long enough not to wrap around, or wrapped onto half
//    the points with the wrapped columns formed apart (below).
// 3. Reconstruct each word column sum c from its residues (Garner):
//    c = r_A + A ((r_B - r_A) A^-1 mod B), exact when c < A B.
// 4. Carry: v = c + carry, word v mod 10^K, carry floor(v / 10^K); the
//    words become K cells each.
//
// Bound: a column sum is at most (10^K - 1)^2 L for L words of the shorter
// operand, so K is the largest of 6, 5, 4 with (10^K - 1)^2 L < A B
// ~ 4.69 * 10^17: K = 6 up to L = 468,938 words (2,813,628 cells), K = 5 up
// to 46,894,669 words, and K = 4 beyond, up to 4.69 * 10^9 words, more than
// fits in memory. The carry stays below A B / (10^K - 1) + 1 and v below
// 2^60, inside 64 bits. Blocks (past the longest transform) add their column
// sums in 64-bit words: the totals are the full column sums, below 2^64 for
// every K and length above.
#include "transform/packed.h"

#include "storage/cell_block.h"
#include "tuning.h"
#include "digits/carry.h"
#include "digits/pack.h"
#include "transform/ntt.h"
#include "transform/plan.h"
#include "transform/twisted.h"
#include "threads/pool.h"

#include <algorithm>
#include <cassert>
#include <functional>
#include <vector>

namespace bigint_detail {

namespace {

using ntt::kPrimeA;
using ntt::kPrimeB;
constexpr std::uint64_t kModulus = std::uint64_t{kPrimeA} * kPrimeB;

// Transform buffers come from the cell shelf and are not zeroed: every
// transform writes its buffer whole.
using Buffer = std::vector<std::uint32_t, CellAllocator<std::uint32_t>>;

// The largest word column sum for K digits a word and L words.
constexpr bool fits(int k, std::uint64_t words)
{
    const std::uint64_t top = power_of_ten(k) - 1;
    return words <= (kModulus - 1) / (top * top);
}

// One prime's transform of `words` entries in place at `points`, scaled by
// the prime's entry factor: the forward transform (fb null and not
// `convolve`), or the convolution with the forward transform fb (null for a
// square).
void transform(std::uint32_t prime, std::uint32_t* points, std::size_t words, int log,
               const std::uint32_t* fb, bool convolve)
{
    const ntt::Kernels& k = ntt::kernels(prime);
    const ntt::Roots roots = ntt::twiddles(prime, log);
    const std::uint32_t t = ntt::entry_factor(prime, log);
    k.scale(points, words, t,
            prime == kPrimeA ? ntt::Field<kPrimeA>::shoup_quotient(t)
                             : ntt::Field<kPrimeB>::shoup_quotient(t));
    if (convolve)
        k.convolve_points(points, log, roots, words, fb);
    else
        k.forward_points(points, log, roots, words);
}

// The shortest transform that forward_top and inverse_top take (ntt.h).
constexpr int kSplitLog = 8;

// transform() with threads, the points loaded by the tasks too:
// load(points, from, to) writes the words of points [from, to) below
// `words`. The points are loaded, scaled and taken through the top two
// levels by ranges of butterfly groups (ntt.h), a range per usable thread
// and a chunk of it at a time while it is in the caches; then each quarter
// is transformed on its own (convolved with fb's quarter); then the
// inverse's top levels run by ranges.
template <class Load>
void transform_parts(std::uint32_t prime, std::uint32_t* points, std::size_t words, int log,
                     const std::uint32_t* fb, bool convolve, const Load& load)
{
    const ntt::Kernels& k = ntt::kernels(prime);
    const ntt::Roots roots = ntt::twiddles(prime, log);
    const std::uint32_t t = ntt::entry_factor(prime, log);
    const std::uint32_t tq = prime == kPrimeA ? ntt::Field<kPrimeA>::shoup_quotient(t)
                                              : ntt::Field<kPrimeB>::shoup_quotient(t);
    assert(log >= kSplitLog);
    const std::size_t q = (std::size_t{1} << log) / 4;
    constexpr std::size_t kAlign = 64, kChunk = 2048;  // groups
    const std::size_t parts = std::max<std::size_t>(1, std::min<std::size_t>(usable_threads(), q / kAlign));
    auto first_of = [&](std::size_t p) { return q / kAlign * p / parts * kAlign; };
    run_tasks(parts, [&](std::size_t p) {
        for (std::size_t c = first_of(p), last = first_of(p + 1); c < last; c += kChunk) {
            const std::size_t e = std::min(last, c + kChunk);
            for (std::size_t i = 0; i < 4; ++i) {
                const std::size_t lo = i * q + c, hi = std::min(i * q + e, words);
                if (lo < hi) {
                    load(points, lo, hi);
                    k.scale(points + lo, hi - lo, t, tq);
                }
            }
            k.forward_top(points, log, roots, words, c, e);
        }
    });
    run_tasks(4, [&](std::size_t i) {
        std::uint32_t* const quarter = points + i * q;
        if (convolve)
            k.convolve_points(quarter, log - 2, roots, q, fb != nullptr ? fb + i * q : nullptr);
        else
            k.forward(quarter, log - 2, roots);
    });
    if (convolve)
        run_tasks(parts, [&](std::size_t p) {
            k.inverse_top(points, log, roots, first_of(p), first_of(p + 1));
        });
}

// The columns [0, count) of a block product from the two inverses, a run of
// kRun at a time (kept in the first-level cache), handed to sink(j, c, n):
// the n columns from column j.
constexpr std::size_t kRun = 1024;

template <class Sink>
void join_columns(const std::uint32_t* res_a, const std::uint32_t* res_b, int log,
                  std::size_t count, Sink&& sink)
{
    const ntt::JoinKernel join = ntt::join();
    std::uint64_t run[kRun];
    for (std::size_t j = 0; j < count; j += kRun) {
        const std::size_t n = std::min(kRun, count - j);
        join(res_a, res_b, std::size_t{1} << log, j, n, run);
        sink(j, run, n);
    }
}

// --- Wrapped convolutions -------------------------------------------------
//
// A product of T = wa + wb - 1 word columns needs a transform of at least T
// points not to wrap around; just past a power of two that nearly doubles
// the work. Instead the convolution is taken cyclically over N = 2^k < T
// points: its entry t is c_t + c_(t+N) (mod A B) for t < T - N and c_t
// above. The columns c_N .. c_(T-1) come from the top words alone: a term
// a_i b_k of column N + t has i >= N - wb + 1 and k >= N - wa + 1, so they
// are columns of the product of a[sa, wa) and b[sb, wb) (sa, sb those bounds,
// or 0), a product of about T - N words a side, formed the same way. Then
// c_t = entry t - c_(t+N) (mod A B), exact as c_t < A B. Operands longer than
// N enter folded, word i + N added to word i: the transform of a mod
// (x^N - 1). The cost thus grows with T smoothly instead of by steps.

// transforms x points x log2(points) of a one-block product of `columns`.
double one_block_cost(std::size_t columns, bool square)
{
    const int log = ntt::ceil_log2(columns);
    return (square ? 2.0 : 3.0) * static_cast<double>(std::size_t{1} << log) * log;
}

// The wrapped split of a product of wa >= wb words, when it is cheaper
// than one block: N (as log) and where the top words start.
struct Wrap {
    int log = 0;
    std::size_t sa = 0, sb = 0;
};

constexpr int kWrapSmallestLog = 10;  // below, the split's own cost outweighs it

bool choose_wrap(std::size_t wa, std::size_t wb, bool square, int log_limit, Wrap& w)
{
    const std::size_t columns = wa + wb - 1;
    const int full = ntt::ceil_log2(columns);
    if (full - 1 < kWrapSmallestLog || full > log_limit)
        return false;
    const std::size_t size = std::size_t{1} << (full - 1);
    w.log = full - 1;
    w.sa = size + 1 > wb ? size + 1 - wb : 0;
    w.sb = size + 1 > wa ? size + 1 - wa : 0;
    const std::size_t high = (wa - w.sa) + (wb - w.sb) - 1;
    const double cost = (square ? 2.0 : 3.0) * static_cast<double>(size) * (full - 1)
                        + one_block_cost(high, square);
    return cost < one_block_cost(columns, square);
}

// Points [from, to) of words[0, count) folded onto N = size points: word i
// plus word i + N where there is one (count < 2N). The points from count on
// are not written.
void load_folded(const std::uint32_t* words, std::size_t count, std::uint32_t* points,
                 std::size_t size, std::size_t from, std::size_t to)
{
    to = std::min(to, count);
    if (from >= to)
        return;
    std::copy(words + from, words + to, points + from);
    for (std::size_t i = from + size; i < std::min(count, to + size); ++i)
        points[i - size] += words[i];  // below 2 * 10^6 < 2p
}
void load_folded(const std::uint32_t* words, std::size_t count, std::uint32_t* points,
                 std::size_t size)
{
    load_folded(words, count, points, size, 0, size);
}

// The same for the words of cells[0, n), K digits each, packed straight into
// the points: no copy of the operand's words is kept.
template <int K>
void pack_folded(const std::int32_t* cells, std::size_t n, std::uint32_t* points,
                 std::size_t size, std::size_t from, std::size_t to)
{
    const std::size_t words = (n + K - 1) / K;
    to = std::min(to, words);
    if (from >= to)
        return;
    pack_words<K>(cells + from * K, std::min(n, to * K) - from * K, points + from);
    constexpr std::size_t kChunk = 1024;
    std::uint32_t chunk[kChunk];
    for (std::size_t i = from + size; i < std::min(words, to + size); i += kChunk) {
        const std::size_t count = std::min(kChunk, std::min(words, to + size) - i);
        pack_words<K>(cells + i * K, std::min(n, (i + count) * K) - i * K, chunk);
        std::uint32_t* const at = points + (i - size);
        for (std::size_t j = 0; j < count; ++j)
            at[j] += chunk[j];  // below 2 * 10^6 < 2p
    }
}
template <int K>
void pack_folded(const std::int32_t* cells, std::size_t n, std::uint32_t* points,
                 std::size_t size)
{
    pack_folded<K>(cells, n, points, size, 0, size);
}

// Whether a transform of 2^log points takes threads (tuning.h).
bool threaded(int log)
{
    return log >= std::max(threaded_transform_log, kSplitLog) && usable_threads() > 1;
}

// The digits of v in acc[from, limit); v must fit.
void put_carry(std::uint64_t v, std::int32_t* acc, std::size_t from, std::size_t limit)
{
    for (std::size_t at = from; at < limit; ++at, v /= 10)
        acc[at] = static_cast<std::int32_t>(v % 10);
    assert(v == 0 && "a product has at most n + m digits");
}

// How many pieces carry_pieces cuts `columns` columns into.
std::size_t carry_piece_count(std::size_t columns)
{
    const std::size_t shortest = std::size_t{1} << (threaded_transform_log - 1);
    return usable_threads() > 1 ? std::min<std::size_t>(usable_threads(), columns / shortest) : 1;
}

// carry_columns_open (digits/carry.h) for `columns` columns of a product,
// fill safe to call from any thread: with several usable threads the columns
// are cut into pieces of at least 2^(threaded_transform_log - 1) carried side
// by side, each from a carry of 0, and each piece's carry out then added into
// the cells of the next, in order (it dies out within a few cells, or passes
// on to the next piece across cells that are all nines). Returns the carry
// out of the last column.
template <int K, class Fill>
std::uint64_t carry_pieces(std::size_t columns, std::int32_t* acc, std::size_t limit,
                           const Fill& fill)
{
    const std::size_t pieces = carry_piece_count(columns);
    if (pieces <= 1)
        return carry_columns_open<K>(columns, acc, limit, fill);
    const std::size_t step = columns / pieces;
    std::vector<std::uint64_t> out(pieces);
    run_tasks(pieces, [&](std::size_t p) {
        const std::size_t first = p * step, count = p + 1 < pieces ? step : columns - first;
        out[p] = carry_columns_open<K>(
            count, acc + first * K, limit - first * K,
            [&](std::size_t j, std::size_t r, std::uint64_t* o) { return fill(first + j, r, o); });
    });
    std::uint64_t carry = out[0];
    for (std::size_t p = 1; p < pieces; ++p) {
        const std::size_t first = p * step, end = p + 1 < pieces ? first + step : columns;
        carry = out[p] + add_into_cells(acc + first * K, acc + std::min(end * K, limit), carry);
    }
    return carry;
}

// The same into all `limit` cells: carry_columns_by.
template <int K, class Fill>
void carry_product(std::size_t columns, std::int32_t* acc, std::size_t limit, const Fill& fill)
{
    put_carry(carry_pieces<K>(columns, acc, limit, fill), acc, std::min(columns * K, limit), limit);
}

// Three transform buffers of 2^log points (two for a square; four with
// `apart`, b's points once per prime): in `scratch` (room for `room`
// entries, nothing kept there) where they fit, else blocks of their own.
class Points {
public:
    Points(int log, bool square, bool apart, std::uint32_t* scratch, std::size_t room)
    {
        const std::size_t size = std::size_t{1} << log;
        const std::size_t count = square ? 2 : apart ? 4 : 3;
        if (scratch != nullptr && count * size <= room) {
            for (std::size_t i = 0; i < count; ++i)
                at_[i] = scratch + i * size;
        } else {
            for (std::size_t i = 0; i < count; ++i) {
                own_[i].resize(size);
                at_[i] = own_[i].data();
            }
        }
    }
    std::uint32_t* operator[](int i) const { return at_[i]; }

private:
    Buffer own_[4];
    std::uint32_t* at_[4] = {nullptr, nullptr, nullptr, nullptr};
};

// res[0] and res[1]: the cyclic convolutions over 2^log points of the words
// of a (n cells, wa words) and b (m cells, wb words), each folded onto the
// points, modulo kPrimeA and kPrimeB. b's transform takes scratch (room
// entries, at least 2^log), and b's words, packed once, the room beside it
// where there is some; a's words are packed once into res[1] and copied for
// the first prime.
template <int K>
void convolve_both(const std::int32_t* a, std::size_t n, std::size_t wa, const std::int32_t* b,
                   std::size_t m, std::size_t wb, bool square, int log, std::uint32_t* const res[2],
                   std::uint32_t* scratch, std::size_t room)
{
    const std::size_t size = std::size_t{1} << log;
    assert(size <= room);
    const std::size_t ca = std::min(wa, size), cb = std::min(wb, size);
    if (threaded(log)) {
        // The primes side by side, each cut into tasks (transform_parts) that
        // pack their own points; b's transform modulo each prime apart.
        Buffer second(square ? 0 : size);
        std::uint32_t* const fb[2] = {square ? nullptr : scratch, square ? nullptr : second.data()};
        auto load_a = [&](std::uint32_t* points, std::size_t from, std::size_t to) {
            pack_folded<K>(a, n, points, size, from, to);
        };
        auto load_b = [&](std::uint32_t* points, std::size_t from, std::size_t to) {
            pack_folded<K>(b, m, points, size, from, to);
        };
        run_tasks(2, [&](std::size_t i) {
            const std::uint32_t prime = i == 0 ? kPrimeA : kPrimeB;
            if (!square)
                transform_parts(prime, fb[i], cb, log, nullptr, false, load_b);
            transform_parts(prime, res[i], ca, log, fb[i], true, load_a);
        });
        return;
    }
    std::uint32_t* const fb = square ? nullptr : scratch;
    std::uint32_t* const b_words = !square && 2 * size <= room ? scratch + size : nullptr;
    if (b_words != nullptr)
        pack_folded<K>(b, m, b_words, size);
    pack_folded<K>(a, n, res[1], size);
    for (int i = 0; i < 2; ++i) {
        const std::uint32_t prime = i == 0 ? kPrimeA : kPrimeB;
        if (!square) {
            if (b_words != nullptr)
                std::copy(b_words, b_words + cb, fb);
            else
                pack_folded<K>(b, m, fb, size);
            transform(prime, fb, cb, log, nullptr, false);
        }
        if (i == 0)
            std::copy(res[1], res[1] + ca, res[0]);
        transform(prime, res[i], ca, log, fb, true);
    }
}

// out[j], j < wa + wb - 1: the exact word column sums of a x b (each below
// A B by the choice of K), by one block or wrapped; the transforms' points in
// `scratch` (room entries) where they fit.
void word_columns(const std::uint32_t* a, std::size_t wa, const std::uint32_t* b, std::size_t wb,
                  bool square, std::uint64_t* out, std::uint32_t* scratch, std::size_t room)
{
    if (wa < wb) {
        std::swap(a, b);
        std::swap(wa, wb);
    }
    const std::size_t columns = wa + wb - 1;
    if (wb <= 16) {  // short: directly
        std::fill(out, out + columns, 0);
        for (std::size_t i = 0; i < wb; ++i)
            for (std::size_t j = 0; j < wa; ++j)
                out[i + j] += std::uint64_t{a[j]} * b[i];
        return;
    }
    Wrap w;
    const bool wrapped = choose_wrap(wa, wb, square, ntt::kMaxLog, w);
    const int log = wrapped ? w.log : ntt::ceil_log2(columns);
    const std::size_t size = std::size_t{1} << log;
    std::vector<std::uint64_t> high;
    if (wrapped) {
        high.resize((wa - w.sa) + (wb - w.sb) - 1);
        word_columns(a + w.sa, wa - w.sa, b + w.sb, wb - w.sb, square, high.data(), scratch,
                     room);
    }
    const bool apart = threaded(log);  // the primes side by side
    const Points points(log, square, apart, scratch, room);
    std::uint32_t* const res[2] = {points[0], points[1]};
    std::uint32_t* const fb[2] = {square ? nullptr : points[2],
                                  square ? nullptr : points[apart ? 3 : 2]};
    if (apart) {
        auto load_a = [&](std::uint32_t* to_points, std::size_t from, std::size_t to) {
            load_folded(a, wa, to_points, size, from, to);
        };
        auto load_b = [&](std::uint32_t* to_points, std::size_t from, std::size_t to) {
            load_folded(b, wb, to_points, size, from, to);
        };
        run_tasks(2, [&](std::size_t i) {
            const std::uint32_t prime = i == 0 ? kPrimeA : kPrimeB;
            if (!square)
                transform_parts(prime, fb[i], std::min(wb, size), log, nullptr, false, load_b);
            transform_parts(prime, res[i], std::min(wa, size), log, fb[i], true, load_a);
        });
    } else {
        for (std::size_t i = 0; i < 2; ++i) {
            const std::uint32_t prime = i == 0 ? kPrimeA : kPrimeB;
            if (!square) {
                load_folded(b, wb, fb[i], size);
                transform(prime, fb[i], std::min(wb, size), log, nullptr, false);
            }
            load_folded(a, wa, res[i], size);
            transform(prime, res[i], std::min(wa, size), log, fb[i], true);
        }
    }
    const std::size_t cyclic = std::min(columns, size);
    ntt::join()(res[0], res[1], size, 0, cyclic, out);
    if (wrapped) {
        const std::uint64_t* top = high.data() + (size - w.sa - w.sb);  // column N onwards
        for (std::size_t t = 0; t + size < columns; ++t) {
            out[t] = out[t] >= top[t] ? out[t] - top[t] : out[t] + (kModulus - top[t]);
            out[size + t] = top[t];
        }
    }
}

// The residues of a one-block product, 2^log points a prime: in the spare
// cells (packed.h) when given, else each a block of its own, so that the
// shelf's size classes keep them for the next product of the same length.
// res[1] comes first: a's words are packed there, over a's own cells when
// they are the spare ones (or over b's, which convolve_both has read whole
// by then), and copied to res[0] above them once a has been read whole.
class Residues {
public:
    Residues(int log, std::int32_t* spare)
    {
        const std::size_t size = std::size_t{1} << log;
        if (spare != nullptr) {
            at_[1] = reinterpret_cast<std::uint32_t*>(spare);
            at_[0] = at_[1] + size;
            return;
        }
        own_[0].resize(size);
        own_[1].resize(size);
        at_[0] = own_[0].data();
        at_[1] = own_[1].data();
    }
    std::uint32_t* const* res() const { return at_; }

private:
    Buffer own_[2];
    std::uint32_t* at_[2] = {nullptr, nullptr};
};

// The first 8-byte aligned entry at or after p, for 64-bit columns kept
// among 32-bit entries.
std::uint64_t* aligned_columns(std::uint32_t* p)
{
    const auto at = reinterpret_cast<std::uintptr_t>(p);
    return reinterpret_cast<std::uint64_t*>(at + (at % 8 == 0 ? 0 : 4));
}

// Makes both primes' tables for 2^log points, so that nothing allocates once
// the spare cells have been overwritten (a *= b then keeps a on an
// exception). The spare cells are taken only where the transforms and the
// carry run on the calling thread alone, which starts no task.
void prepare_tables(int log)
{
    ntt::twiddles(kPrimeA, log);
    ntt::twiddles(kPrimeB, log);
}

// A one-block product of `columns` > N = 2^log_n columns as a cyclic
// convolution of N points and a weighted one of 2^log_m < N points
// (twisted.h), 2^log_m >= columns - N.
struct Twist {
    int log_n = 0, log_m = 0;
};

// The cost of the product of wa >= wb words by one block or wrapped, with
// the wrapped split's top columns themselves wrapped where that pays (as
// word_columns forms them).
double wrapped_cost(std::size_t wa, std::size_t wb, bool square)
{
    const std::size_t columns = wa + wb - 1;
    const double whole = one_block_cost(columns, square);
    const int full = ntt::ceil_log2(columns);
    if (wb <= 16 || full - 1 < kWrapSmallestLog)
        return whole;
    const std::size_t size = std::size_t{1} << (full - 1);
    const std::size_t sa = size + 1 > wb ? size + 1 - wb : 0, sb = size + 1 > wa ? size + 1 - wa : 0;
    return std::min(whole, (square ? 2.0 : 3.0) * static_cast<double>(size) * (full - 1)
                               + wrapped_cost(wa - sa, wb - sb, square));
}

// Whether the twisted pair costs less than one block or the wrapped split.
// Its linear passes (weights on every word, the join of the two
// convolutions) are counted as kTwistPass points x levels each: fitted to
// the twisted pair against the wrapped split in one process (AMD EPYC, AVX2,
// one thread; products, squares 5.6 10^6 digits 1.03, 1.06; 6.2 10^6 0.90,
// 0.95; 6.8 10^6 1.00, 0.94; 7.5 10^6 0.85, 0.86): 3 takes the pair at 6.2
// and 6.8 10^6 digits too, where 6 declined it, and not at 5.6. Below
// 2^kTwistSmallestLog points, where the transforms stay in the caches, the
// passes cost more than they save (a 10^6-digit product, 2^18 points: 15.0
// against 12.0 ms, 244 against 222 million instructions, with the passes in
// portable C++).
constexpr double kTwistPass = 3;
constexpr int kTwistSmallestLog = 20;

bool choose_twist(std::size_t wa, std::size_t wb, bool square, int log_limit, Twist& t)
{
    const std::size_t columns = wa + wb - 1;
    const int full = ntt::ceil_log2(columns);
    const int smallest = twisted_transforms == 2 ? kWrapSmallestLog : kTwistSmallestLog;
    if (twisted_transforms == 0 || full - 1 < smallest || full > log_limit
        || threaded(full - 1))
        return false;
    t.log_n = full - 1;
    // At most 2^kMostTwistedParts folds of N onto 2^log_m points (twisted.h).
    t.log_m = std::max(ntt::ceil_log2(columns - (std::size_t{1} << t.log_n)),
                       t.log_n - ntt::kMostTwistedParts);
    if (t.log_m >= t.log_n)
        return false;
    const double size = static_cast<double>(std::size_t{1} << t.log_n);
    const double part = static_cast<double>(std::size_t{1} << t.log_m);
    const double cost = (square ? 2.0 : 3.0) * (size * t.log_n + part * t.log_m)
             + kTwistPass * (static_cast<double>(square ? wa : wa + wb) + size + part);
    return twisted_transforms == 2 || cost < wrapped_cost(wa, wb, square);
}

// words[0, count) weighted and folded onto 2^log points (twisted.h) modulo
// `prime` and scaled by the entry factor, for the forward transform of the
// first min(count, 2^log) points, which it returns.
std::size_t load_twisted(std::uint32_t prime, const std::uint32_t* words, std::size_t count,
                         std::uint32_t* points, int log)
{
    ntt::fold_twisted(prime, words, count, 0, points, log);
    const std::size_t loaded = std::min(count, std::size_t{1} << log);
    ntt::weigh_twisted(prime, points, loaded, ntt::entry_factor(prime, log));
    return loaded;
}

template <int K>
void product(const std::int32_t* a, std::size_t n, const std::int32_t* b, std::size_t m,
             std::int32_t* acc, int log_limit, std::int32_t* spare, std::size_t spare_room)
{
    const bool square = a == b && n == m;
    const std::size_t wa = (n + K - 1) / K, wb = (m + K - 1) / K;  // words; wa >= wb
    const std::size_t columns = wa + wb - 1;
    const ntt::Plan plan = ntt::choose_plan(wa, wb, square, log_limit);
    const std::size_t size = std::size_t{1} << plan.log;
    const bool one_block = plan.a_block >= wa && plan.b_block >= wb;
    Wrap w;

    // Until the carry writes the product's digits, acc's n + m cells hold
    // nothing: the transform of b and the wrapped columns' transforms take
    // their room there (n + m >= K (wa + wb) - 2K + 2 >= 2 (wa + wb - 1),
    // more than a one-block transform's points, for K >= 4). The residues
    // joined by the carry stay apart, as the digits written overtake them.
    std::uint32_t* const scratch = reinterpret_cast<std::uint32_t*>(acc);
    assert(size <= n + m && "b's transform fits in the accumulator");

    Twist tw;
    if (one_block && choose_twist(wa, wb, square, log_limit, tw)) {
        // Columns below N from the cyclic convolution, the rest from the
        // weighted one, each corrected per prime (twisted.h). b's transforms
        // take the accumulator's room, as in convolve_both.
        const std::size_t wrap = std::size_t{1} << tw.log_n, part = std::size_t{1} << tw.log_m;
        const Residues residues(tw.log_n, nullptr);
        std::uint32_t* const* const res = residues.res();
        Buffer twisted_a(part), twisted_b(part);
        std::uint32_t* const high[2] = {twisted_a.data(), twisted_b.data()};
        // a's words and b's, packed once, above b's transforms in the
        // accumulator (N + wa + wb <= 2 columns + 1 <= n + m); both
        // convolutions load them from there.
        std::uint32_t* const a_words = scratch + wrap;
        std::uint32_t* const b_words = square ? a_words : a_words + wa;
        assert(wrap + wa + wb <= n + m && "the words fit beside b's transforms");
        pack_words<K>(a, n, a_words);
        if (!square)
            pack_words<K>(b, m, b_words);
        std::uint32_t* const fb = square ? nullptr : scratch;
        for (int i = 0; i < 2; ++i) {
            const std::uint32_t prime = i == 0 ? kPrimeA : kPrimeB;
            const ntt::Kernels& k = ntt::kernels(prime);
            const ntt::Roots roots = ntt::twiddles(prime, tw.log_m);
            if (!square) {
                load_folded(b_words, wb, scratch, wrap);
                transform(prime, scratch, std::min(wb, wrap), tw.log_n, nullptr, false);
            }
            load_folded(a_words, wa, res[i], wrap);
            transform(prime, res[i], std::min(wa, wrap), tw.log_n, fb, true);
            if (!square)
                k.forward_points(scratch, tw.log_m, roots,
                                 load_twisted(prime, b_words, wb, scratch, tw.log_m));
            k.convolve_points(high[i], tw.log_m, roots,
                              load_twisted(prime, a_words, wa, high[i], tw.log_m), fb);
            ntt::join_twisted(prime, res[i], tw.log_n, high[i], tw.log_m, columns - wrap);
        }
        const ntt::JoinKernel join = ntt::join();
        carry_product<K>(columns, acc, n + m,
                         [&](std::size_t j, std::size_t count, std::uint64_t* out) {
                             const std::size_t low = j < wrap ? std::min(count, wrap - j) : 0;
                             if (low > 0)
                                 join(res[0], res[1], wrap, j, low, out);
                             if (low < count)
                                 join(high[0], high[1], part, j + low - wrap, count - low,
                                      out + low);
                             return static_cast<const std::uint64_t*>(out);
                         });
        return;
    }

    if (one_block && choose_wrap(wa, wb, square, log_limit, w)) {
        const std::size_t wrap = std::size_t{1} << w.log;
        const std::size_t ta = wa - w.sa, tb = wb - w.sb;  // the top words
        const std::size_t high_count = ta + tb - 1, high_room = 2 * high_count + 1;
        const bool apart = threaded(w.log);
        // Spent: the residues in the spare cells and the top columns above
        // them. The top columns are formed first at the accumulator's top
        // (the transforms' room below them), while a's cells still hold a,
        // and moved once a's words have been packed over those cells. On one
        // thread the top words lie in the accumulator too, below the top
        // columns, until their columns are formed.
        const bool spent = !apart && carry_piece_count(columns) <= 1 && spare != nullptr
                           && 2 * wrap + high_room <= spare_room && 2 * wrap + high_room <= n + m;
        assert((!spent || spare == a || 2 * wrap <= n + m - high_room)
               && "b's spare cells are read whole before a's words go over them");
        const Residues residues(w.log, spent ? spare : nullptr);
        std::uint32_t* const* const res = residues.res();
        std::vector<std::uint64_t> own_high(spent ? 0 : high_count);
        const std::size_t room = spent ? n + m - high_room : n + m;
        std::uint64_t* high = spent ? aligned_columns(scratch + room) : own_high.data();
        assert(ta + tb <= room && "the top words fit below the top columns");
        std::vector<std::uint32_t> own_top(apart ? ta + tb : 0);
        std::uint32_t* const top = apart ? own_top.data() : scratch + (room - ta - tb);
        pack_words<K>(a + w.sa * K, n - w.sa * K, top);
        pack_words<K>(b + w.sb * K, m - w.sb * K, top + ta);
        auto top_columns = [&](std::uint32_t* at, std::size_t entries) {
            word_columns(top, ta, top + ta, tb, square, high, at, entries);
        };
        if (apart) {
            // The top columns beside the cyclic convolution, each in buffers
            // of its own (the accumulator's room goes to the latter).
            run_tasks(2, [&](std::size_t t) {
                if (t == 0)
                    top_columns(nullptr, 0);
                else
                    convolve_both<K>(a, n, wa, b, m, wb, square, w.log, res, scratch, n + m);
            });
        } else {
            top_columns(scratch, room - ta - tb);
            if (spent)
                prepare_tables(w.log);
            convolve_both<K>(a, n, wa, b, m, wb, square, w.log, res, scratch, room);
        }
        if (spent) {
            std::uint64_t* const moved = aligned_columns(res[0] + wrap);
            std::copy(high, high + high_count, moved);
            high = moved;
        }
        // Columns below N from the cyclic entries, less the wrapped-in top
        // column, and from N on the top columns themselves, joined as the
        // carry asks for them.
        const std::uint64_t* const top_at = high + (wrap - w.sa - w.sb);  // column N on
        const ntt::JoinKernel join = ntt::join();
        carry_product<K>(
            columns, acc, n + m,
            [&](std::size_t j, std::size_t count, std::uint64_t* out) -> const std::uint64_t* {
                if (j >= wrap)
                    return top_at + (j - wrap);
                const std::size_t cyclic = std::min(count, wrap - j);
                join(res[0], res[1], wrap, j, cyclic, out);
                for (std::size_t i = 0; i < cyclic && j + i + wrap < columns; ++i) {
                    const std::uint64_t t = top_at[j + i];
                    out[i] = out[i] >= t ? out[i] - t : out[i] + (kModulus - t);
                }
                for (std::size_t i = cyclic; i < count; ++i)
                    out[i] = top_at[j + i - wrap];
                return out;
            });
        return;
    }

    if (one_block) {
        // b's words are packed once, beside its transform, where the
        // accumulator has room for both (convolve_both): b's cells are then
        // read whole before a's words go over them.
        const bool spent = !threaded(plan.log) && carry_piece_count(columns) <= 1
                           && spare != nullptr && 2 * size <= spare_room
                           && (spare == a || 2 * size <= n + m);
        const Residues residues(plan.log, spent ? spare : nullptr);
        std::uint32_t* const* const res = residues.res();
        if (spent)
            prepare_tables(plan.log);
        convolve_both<K>(a, n, wa, b, m, wb, square, plan.log, res, scratch, n + m);
        const ntt::JoinKernel join = ntt::join();
        carry_product<K>(columns, acc, n + m,
                         [&](std::size_t j, std::size_t count, std::uint64_t* out) {
                             join(res[0], res[1], size, j, count, out);
                             return static_cast<const std::uint64_t*>(out);
                         });
        return;
    }

    if (columns <= std::size_t{1} << log_limit) {
        // Blocks by choice (an operand much shorter than the other): each
        // block pair convolved in one pass, depth first, b's block transforms
        // kept over a's blocks.
        std::vector<std::uint64_t> sums(columns, 0);
        std::vector<std::uint32_t> a_words(wa), b_words(wb);
        pack_words<K>(a, n, a_words.data());
        pack_words<K>(b, m, b_words.data());
        // b's block transforms (kept over a's blocks), then a block's, both primes.
        Buffer kb_a(size), kb_b(size), fa_a(size), fa_b(size);
        std::uint32_t* const kb[2] = {kb_a.data(), kb_b.data()};
        std::uint32_t* const fa[2] = {fa_a.data(), fa_b.data()};
        // With threads, the two primes side by side.
        const bool sides = threaded(plan.log);
        auto both = [sides](const std::function<void(std::size_t)>& prime_task) {
            if (sides)
                run_tasks(2, prime_task);
            else
                for (std::size_t i = 0; i < 2; ++i)
                    prime_task(i);
        };
        for (std::size_t ob = 0; ob < wb; ob += plan.b_block) {
            const std::size_t mb = std::min(plan.b_block, wb - ob);
            both([&](std::size_t i) {
                std::copy(b_words.begin() + static_cast<std::ptrdiff_t>(ob),
                          b_words.begin() + static_cast<std::ptrdiff_t>(ob + mb), kb[i]);
                transform(i == 0 ? kPrimeA : kPrimeB, kb[i], mb, plan.log, nullptr, false);
            });
            for (std::size_t oa = 0; oa < wa; oa += plan.a_block) {
                const std::size_t na = std::min(plan.a_block, wa - oa);
                both([&](std::size_t i) {
                    std::copy(a_words.begin() + static_cast<std::ptrdiff_t>(oa),
                              a_words.begin() + static_cast<std::ptrdiff_t>(oa + na), fa[i]);
                    transform(i == 0 ? kPrimeA : kPrimeB, fa[i], na, plan.log, kb[i], true);
                });
                std::uint64_t* const at = sums.data() + oa + ob;
                join_columns(fa[0], fa[1], plan.log, na + mb - 1,
                             [at](std::size_t j, const std::uint64_t* run, std::size_t count) {
                                 for (std::size_t i = 0; i < count; ++i)
                                     at[j + i] += run[i];
                             });
            }
        }
        carry_product<K>(columns, acc, n + m,
                         [&sums](std::size_t j, std::size_t, std::uint64_t*) {
                             return static_cast<const std::uint64_t*>(sums.data() + j);
                         });
        return;
    }
    // Past the longest transform: both operands cut into blocks of B = N / 2
    // words, each block's forward transform made once per prime (a square's
    // blocks serve both sides). The block products whose indices add up to d
    // all start at column d B, so their pointwise products are summed before
    // the inverse (diagonal d): one inverse per diagonal and prime, 2 (a + b -
    // 1) in all for a and b blocks, in place of 2 a b. A diagonal's columns are
    // partial sums of the product's, so below A B like them; column c is
    // diagonal c / B's entry c mod B plus diagonal c / B - 1's entry
    // c mod B + B, joined as the carry asks for them. The diagonals are made
    // in order (with threads, each cut into tasks), and each B columns are
    // carried as soon as both of their diagonals are there: two diagonals are
    // kept, and a block's transforms only until its last diagonal.
    //
    // The carry of diagonal d writes the cells [d B K, (d + 1) B K) alone,
    // after the blocks whose last diagonal is d have been released, so such
    // a block's transforms may lie in the accumulator from cell d B K on:
    // the blocks in the order of their last diagonals, each placed as low as
    // that and the blocks below allow, the rest in buffers of their own.
    // Pages the carry would fault in anyway then hold them, where fresh
    // buffers cost a fault a page (6 of the 10 blocks at 10^8 digits).
    //
    // On one thread the spare cells (an operand's own, given up by the
    // caller) hold that operand's blocks: block k's two transforms, 4 B
    // entries, lie in its own cells [k B K, (k + 1) B K), packed there once
    // the block's cells are read, so the pages the operand already holds take
    // them and acc keeps its room for the other operand's. Everything that
    // allocates (the diagonals, the tables, the buffers of their own) is
    // taken before the first spare cell is written: a *= b keeps a on an
    // exception.
    const std::size_t block = size / 2;
    const std::size_t a_count = (wa + block - 1) / block, b_count = (wb + block - 1) / block;
    const std::size_t diagonals = a_count + b_count - 1;
    const bool sides = threaded(plan.log);
    // The operand whose blocks go into the spare cells: 0 none, 1 a, 2 b.
    const int in_spare = sides || spare == nullptr ? 0 : spare == a ? 1 : square ? 0 : 2;
    // Block k, prime i: 2k + i; own_a and own_b hold those not in acc.
    std::vector<std::uint32_t*> fa(2 * a_count), fb(square ? 0 : 2 * b_count);
    std::vector<Buffer> own_a(fa.size()), own_b(fb.size());
    {
        struct Last {
            std::size_t diagonal;
            bool on_a;
            std::size_t k;
        };
        std::vector<Last> order;
        for (std::size_t k = 0; k < a_count; ++k)
            order.push_back({k + (square ? a_count : b_count) - 1, true, k});
        for (std::size_t k = 0; k < fb.size() / 2; ++k)
            order.push_back({k + a_count - 1, false, k});
        std::stable_sort(order.begin(), order.end(),
                         [](const Last& x, const Last& y) { return x.diagonal < y.diagonal; });
        std::size_t free_from = 0;  // in acc's entries
        for (const Last& l : order) {
            std::uint32_t** const at = (l.on_a ? fa : fb).data() + 2 * l.k;
            if (in_spare == (l.on_a ? 1 : 2) && l.k * block * K + 2 * size <= spare_room) {
                at[0] = reinterpret_cast<std::uint32_t*>(spare) + l.k * block * K;
                at[1] = at[0] + size;
                continue;
            }
            const std::size_t start = std::max(free_from, l.diagonal * block * K);
            if (start + 2 * size <= n + m) {
                at[0] = scratch + start;
                at[1] = scratch + start + size;
                free_from = start + 2 * size;
                continue;
            }
            Buffer* const own = (l.on_a ? own_a : own_b).data() + 2 * l.k;
            for (std::size_t i = 0; i < 2; ++i) {
                own[i].resize(size);
                at[i] = own[i].data();
            }
        }
    }
    // Two diagonals live at a time: diagonal d, prime i in 2 (d mod 2) + i.
    Buffer diagonal[4];
    for (Buffer& d : diagonal)
        d.resize(size);
    if (in_spare != 0)
        prepare_tables(plan.log);
    // Generic, so that on one thread no std::function is made (it may
    // allocate).
    auto each = [sides](std::size_t count, const auto& task) {
        if (sides)
            run_tasks(count, task);
        else
            for (std::size_t t = 0; t < count; ++t)
                task(t);
    };
    // Each block packed straight from its cells into its transform buffer;
    // a block in its own cells a chunk at a time, every chunk's cells read
    // before its words are written below them, and the second prime's copy
    // of the words made before the first prime's transform.
    each(fa.size() + fb.size(), [&](std::size_t t) {
        const bool on_a = t < fa.size();
        const std::int32_t* const cells = on_a ? a : b;
        const std::size_t k = (on_a ? t : t - fa.size()) / 2, from = k * block * K;
        const std::size_t count = std::min(block * K, (on_a ? n : m) - from);
        const std::size_t words = (count + K - 1) / K;
        std::uint32_t* const out = on_a ? fa[t] : fb[t - fa.size()];
        const std::uint32_t prime = t % 2 == 0 ? kPrimeA : kPrimeB;
        if (sides) {
            transform_parts(prime, out, words, plan.log, nullptr, false,
                            [&](std::uint32_t* points, std::size_t lo, std::size_t hi) {
                                pack_folded<K>(cells + from, count, points, size, lo, hi);
                            });
            return;
        }
        if (reinterpret_cast<const std::uint32_t*>(cells + from) == out - t % 2 * size) {
            if (t % 2 == 0) {
                constexpr std::size_t kChunk = 1024;
                std::uint32_t chunk[kChunk];
                for (std::size_t j = 0; j < words; j += kChunk) {
                    const std::size_t c = std::min(kChunk, words - j);
                    pack_words<K>(cells + from + j * K, std::min(count - j * K, c * K), chunk);
                    std::copy(chunk, chunk + c, out + j);
                }
                std::copy(out, out + words, out + size);  // the second prime's, read whole
            }
        } else {
            pack_words<K>(cells + from, count, out);
        }
        transform(prime, out, words, plan.log, nullptr, false);
    });
    auto make_diagonal = [&](std::size_t t) {
        const std::size_t d = t / 2;
        const std::uint32_t prime = t % 2 == 0 ? kPrimeA : kPrimeB;
        const ntt::Kernels& k = ntt::kernels(prime);
        const ntt::Roots roots = ntt::twiddles(prime, plan.log);
        Buffer& out = diagonal[t % 4];
        // A quarter at a time: its sum of products, then its own inverse
        // (the lower levels) while it is in the caches; then the top levels.
        const bool quartered = plan.log >= kSplitLog;
        const std::size_t q = quartered ? size / 4 : size;
        each(quartered ? 4 : 1, [&](std::size_t i) {
            std::uint32_t* const to = out.data() + i * q;
            bool first = true;
            for (std::size_t x = d >= b_count ? d - b_count + 1 : 0; x <= d && x < a_count; ++x) {
                const std::size_t y = d - x;  // a's block x times b's block y
                if (square && x > y)
                    break;  // (x, y) taken with (y, x)
                const std::uint32_t* const other = square ? fa[2 * y + t % 2] : fb[2 * y + t % 2];
                k.multiply_add(to, first ? nullptr : to, fa[2 * x + t % 2] + i * q,
                               other + i * q, q, square && x != y);
                first = false;
            }
            k.inverse(to, plan.log - (quartered ? 2 : 0), roots);
        });
        if (!quartered)
            return;
        const std::size_t parts = sides ? usable_threads() : 1;
        each(parts, [&](std::size_t p) {
            k.inverse_top(out.data(), plan.log, roots, q / 64 * p / parts * 64,
                          q / 64 * (p + 1) / parts * 64);
        });
    };
    const ntt::JoinKernel join = ntt::join();
    auto fill = [&](std::size_t j, std::size_t count, std::uint64_t* out) {
        for (std::size_t done = 0; done < count;) {
            const std::size_t c = j + done, d = c / block, at = c % block;
            const std::size_t run = std::min(count - done, block - at);
            std::uint64_t* const to = out + done;
            if (d < diagonals)
                join(diagonal[2 * d % 4].data(), diagonal[(2 * d + 1) % 4].data(), size, at, run,
                     to);
            else
                std::fill(to, to + run, 0);
            if (d > 0) {
                std::uint64_t high[kRun];
                for (std::size_t h = 0; h < run; h += kRun) {
                    const std::size_t r = std::min(kRun, run - h);
                    join(diagonal[(2 * d - 2) % 4].data(), diagonal[(2 * d - 1) % 4].data(),
                         size, at + block + h, r, high);
                    for (std::size_t i = 0; i < r; ++i)
                        to[h + i] += high[i];
                }
            }
            done += run;
        }
        return static_cast<const std::uint64_t*>(out);
    };
    std::uint64_t carry = 0;  // into the next B columns' cells
    for (std::size_t d = 0; d * block < columns; ++d) {
        if (d < diagonals) {
            each(2, [&](std::size_t i) { make_diagonal(2 * d + i); });
            // The blocks whose last diagonal this was.
            for (std::size_t i = 0; i < 2; ++i) {
                if (d + 1 >= b_count)
                    Buffer().swap(own_a[2 * (d + 1 - b_count) + i]);
                if (!square && d + 1 >= a_count)
                    Buffer().swap(own_b[2 * (d + 1 - a_count) + i]);
            }
        }
        const std::size_t first = d * block, count = std::min(block, columns - first);
        std::int32_t* const cells = acc + first * K;
        const std::uint64_t out = carry_pieces<K>(
            count, cells, n + m - first * K,
            [&](std::size_t j, std::size_t r, std::uint64_t* o) { return fill(first + j, r, o); });
        carry = out + add_into_cells(cells, acc + std::min((first + count) * K, n + m), carry);
    }
    put_carry(carry, acc, std::min(columns * K, n + m), n + m);
}

// --- Products modulo 10^N - 1 ---------------------------------------------
//
// The cyclic convolution over P = 2^log points of K-digit words is the
// product modulo x^P - 1; with B = 10^K, B^P = 1 modulo 10^N - 1 for N = K P,
// so the same columns carried with the carry out of the top cell added back
// in at the bottom give a b mod (10^N - 1). Operands of at most N cells enter
// unfolded, and each wrapped column sums one term per word of the shorter
// operand at most, so K's bound holds as for the whole product.
template <int K>
void wrapped_product(const std::int32_t* a, std::size_t n, const std::int32_t* b, std::size_t m,
                     int log, std::int32_t* acc)
{
    const bool square = a == b && n == m;
    const std::size_t size = std::size_t{1} << log, cells = K * size;
    const std::size_t wa = (n + K - 1) / K, wb = (m + K - 1) / K;
    const Residues residues(log, nullptr);
    std::uint32_t* const* const res = residues.res();
    // b's transform in acc, read whole before the carry writes there.
    convolve_both<K>(a, n, wa, b, m, wb, square, log, res, reinterpret_cast<std::uint32_t*>(acc),
                     cells);
    const ntt::JoinKernel join = ntt::join();
    std::uint64_t carry = carry_pieces<K>(size, acc, cells,
                                          [&](std::size_t j, std::size_t count, std::uint64_t* out) {
                                              join(res[0], res[1], size, j, count, out);
                                              return static_cast<const std::uint64_t*>(out);
                                          });
    while (carry != 0)  // 10^N = 1: at most twice (the second carry is 1 into a low value)
        carry = add_into_cells(acc, acc + cells, carry);
}

}  // namespace

std::size_t wrapped_product_cells(std::size_t n, std::size_t m, std::size_t least)
{
    // The most digits a word (fewer on the same transform would give a
    // shorter N, but one that then takes a block of another size class than
    // the division's whole products: a 2 10^6 by 10^6 division peaked 35.5
    // MB with six digits, 41.8 with four).
    const auto k = static_cast<std::size_t>(packed_word_digits(std::min(n, m)));
    const int log = std::max(kWrapSmallestLog, ntt::ceil_log2((std::max({n, m, least}) + k - 1) / k));
    return log > ntt::kMaxLog ? 0 : k << log;
}

void wrapped_transform_product(const std::int32_t* a, std::size_t n, const std::int32_t* b,
                               std::size_t m, std::size_t cells, std::int32_t* acc)
{
    // cells = K 2^log for one K of 6, 5 and 4 (3 2^(log+1), 5 2^log and
    // 2^(log+2) are never equal).
    const int k = cells % 3 == 0 ? 6 : cells % 5 == 0 ? 5 : 4;
    const int log = ntt::ceil_log2(cells / static_cast<std::size_t>(k));
    assert(n > 0 && m > 0 && cells == static_cast<std::size_t>(k) << log && n <= cells && m <= cells
           && k <= packed_word_digits(std::min(n, m)));
    switch (k) {
    case 6:
        wrapped_product<6>(a, n, b, m, log, acc);
        break;
    case 5:
        wrapped_product<5>(a, n, b, m, log, acc);
        break;
    default:
        wrapped_product<4>(a, n, b, m, log, acc);
        break;
    }
}

int packed_digits_cap = 6;
int twisted_transforms = 1;
int threaded_transform_log = 17;

int packed_word_digits(std::size_t shorter)
{
    for (int k : {6, 5})
        if (k <= packed_digits_cap && fits(k, (shorter + k - 1) / static_cast<std::size_t>(k)))
            return k;
    return 4;
}

void packed_transform_product(const std::int32_t* a, std::size_t n, const std::int32_t* b,
                              std::size_t m, std::int32_t* acc, int log_limit, std::int32_t* spare,
                              std::size_t spare_room)
{
    assert(n > 0 && m > 0);
    assert((spare == nullptr || (spare == a && spare_room >= n)) && "the spare cells are a's");
    if (n < m) {  // the spare cells, if any, are then b's
        std::swap(a, b);
        std::swap(n, m);
    }
    switch (packed_word_digits(m)) {
    case 6:
        product<6>(a, n, b, m, acc, log_limit, spare, spare_room);
        break;
    case 5:
        product<5>(a, n, b, m, acc, log_limit, spare, spare_room);
        break;
    default:
        product<4>(a, n, b, m, acc, log_limit, spare, spare_room);
        break;
    }
}

}  // namespace bigint_detail
