// Twiddle tables, the portable C++ kernels that every vector kernel is
// tested against, and the choice of kernels.
#include "transform/ntt.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <mutex>
#include <vector>

namespace bigint_detail::ntt {

const Kernels* avx2_kernels(std::uint32_t prime);    // avx2.cpp; null where unavailable
const Kernels* avx512_kernels(std::uint32_t prime);  // avx512.cpp; null where unavailable
const Kernels* sse2_kernels(std::uint32_t prime);    // sse2.cpp; null where unavailable
const Kernels* neon_kernels(std::uint32_t prime);    // neon.cpp; null where unavailable
JoinKernel avx2_join();    // null where unavailable
JoinKernel avx512_join();  // null where unavailable
JoinKernel sse2_join();    // null where unavailable
JoinKernel neon_join();    // null where unavailable

namespace {

constexpr std::uint32_t kGenerator = 3;  // a primitive root modulo both primes

template <std::uint32_t P>
struct Scalar {
    using F = Field<P>;

    // a + b and a - b for a, b in [0, 2p), back in [0, 2p).
    static std::uint32_t add2(std::uint32_t a, std::uint32_t b)
    {
        const std::uint32_t s = a + b;
        return s >= 2 * P ? s - 2 * P : s;
    }
    static std::uint32_t sub2(std::uint32_t a, std::uint32_t b)
    {
        const std::uint32_t s = a - b + 2 * P;
        return s >= 2 * P ? s - 2 * P : s;
    }

    // The butterflies of one block of a level: its halves x and y apart from
    // each other and from the twiddles, which lets compilers vectorize the
    // loops without checks for overlap.
    static void forward_butterflies(std::uint32_t* __restrict x, std::uint32_t* __restrict y,
                                    const std::uint32_t* __restrict w,
                                    const std::uint32_t* __restrict q, std::size_t len)
    {
        for (std::size_t j = 0; j < len; ++j) {
            const std::uint32_t u = x[j], v = y[j];
            x[j] = add2(u, v);
            y[j] = F::mul_shoup(u - v + 2 * P, w[j], q[j]);  // u - v + 2p < 4p < 2^32
        }
    }
    static void inverse_butterflies(std::uint32_t* __restrict x, std::uint32_t* __restrict y,
                                    const std::uint32_t* __restrict w,
                                    const std::uint32_t* __restrict q, std::size_t len)
    {
        for (std::size_t j = 0; j < len; ++j) {
            const std::uint32_t u = x[j], v = F::mul_shoup(y[j], w[j], q[j]);
            x[j] = add2(u, v);
            y[j] = sub2(u, v);
        }
    }

    // The same for an untabulated level: the twiddle r^j R from the chain
    // w <- w r R R^-1, kept in [0, p), applied by Montgomery's product
    // (operands below 4p and p).
    static std::uint32_t reduce1(std::uint32_t x) { return x >= P ? x - P : x; }
    static void forward_butterflies(std::uint32_t* __restrict x, std::uint32_t* __restrict y,
                                    std::uint32_t w, std::uint32_t step, std::size_t len)
    {
        for (std::size_t j = 0; j < len; ++j) {
            const std::uint32_t u = x[j], v = y[j];
            x[j] = add2(u, v);
            y[j] = F::mul(u - v + 2 * P, w);
            w = reduce1(F::mul(w, step));
        }
    }
    static void inverse_butterflies(std::uint32_t* __restrict x, std::uint32_t* __restrict y,
                                    std::uint32_t w, std::uint32_t step, std::size_t len)
    {
        for (std::size_t j = 0; j < len; ++j) {
            const std::uint32_t u = x[j], v = F::mul(y[j], w);
            x[j] = add2(u, v);
            y[j] = sub2(u, v);
            w = reduce1(F::mul(w, step));
        }
    }
    static bool tabulated(std::size_t len) { return len < std::size_t{1} << kTableLog; }
    static int log_of(std::size_t len) { return std::countr_zero(len); }

    // The butterflies j in [from, from + count) of a block x of 2 len, with
    // the level's twiddles from the table or made.
    template <bool Forward>
    static void run(std::uint32_t* x, std::size_t len, std::size_t from, std::size_t count,
                    Roots r)
    {
        if (tabulated(len)) {
            if (Forward)
                forward_butterflies(x + from, x + len + from, r.w + len + from, r.q + len + from,
                                    count);
            else
                inverse_butterflies(x + from, x + len + from, r.w + len + from, r.q + len + from,
                                    count);
            return;
        }
        const LevelRoots& level = r.level[log_of(len)];
        const std::uint32_t w = from == 0 ? level.lanes[0] : level_root_power<P>(level, from);
        if (Forward)
            forward_butterflies(x + from, x + len + from, w, level.lanes[1], count);
        else
            inverse_butterflies(x + from, x + len + from, w, level.lanes[1], count);
    }

    // x in [0, 4p) back in [0, 2p): the product by the twiddle 1.
    static std::uint32_t reduce2(std::uint32_t x) { return x >= 2 * P ? x - 2 * P : x; }

    // The levels of lengths 4 and up; below them, one pass over groups of
    // four points takes the levels of lengths 2 and 1, whose twiddles are 1,
    // 1 and the fourth root of unity r.w[3]: three of their four products
    // are reductions only, and no loop runs for one or two butterflies.
    static void forward(std::uint32_t* a, int log, Roots r)
    {
        const std::size_t n = std::size_t{1} << log;
        for (std::size_t len = n >> 1; len >= 4; len >>= 1) {
            for (std::size_t s = 0; s < n; s += 2 * len)
                run<true>(a + s, len, 0, len, r);
        }
        if (n == 2) {
            const std::uint32_t u = a[0], v = a[1];
            a[0] = add2(u, v);
            a[1] = reduce2(u - v + 2 * P);
        }
        if (n < 4)
            return;
        const std::uint32_t w = r.w[3], q = r.q[3];
        for (std::size_t s = 0; s < n; s += 4) {
            const std::uint32_t a0 = a[s], a1 = a[s + 1], a2 = a[s + 2], a3 = a[s + 3];
            const std::uint32_t x0 = add2(a0, a2), y0 = reduce2(a0 - a2 + 2 * P);
            const std::uint32_t x1 = add2(a1, a3), y1 = F::mul_shoup(a1 - a3 + 2 * P, w, q);
            a[s] = add2(x0, x1);
            a[s + 1] = reduce2(x0 - x1 + 2 * P);
            a[s + 2] = add2(y0, y1);
            a[s + 3] = reduce2(y0 - y1 + 2 * P);
        }
    }

    // The mirror of forward: the levels of lengths 1 and 2 in one pass over
    // groups of four, then the longer ones.
    static void inverse(std::uint32_t* a, int log, Roots r)
    {
        const std::size_t n = std::size_t{1} << log;
        if (n == 2) {
            const std::uint32_t u = a[0], v = a[1];
            a[0] = add2(u, v);
            a[1] = sub2(u, v);
        }
        if (n >= 4) {
            const std::uint32_t w = r.w[3], q = r.q[3];
            for (std::size_t s = 0; s < n; s += 4) {
                const std::uint32_t a0 = a[s], a1 = a[s + 1], a2 = a[s + 2], a3 = a[s + 3];
                const std::uint32_t b0 = add2(a0, a1), b1 = sub2(a0, a1);
                const std::uint32_t b2 = add2(a2, a3), b3 = F::mul_shoup(sub2(a2, a3), w, q);
                a[s] = add2(b0, b2);
                a[s + 2] = sub2(b0, b2);
                a[s + 1] = add2(b1, b3);
                a[s + 3] = sub2(b1, b3);
            }
        }
        for (std::size_t len = 4; len < n; len <<= 1) {
            for (std::size_t s = 0; s < n; s += 2 * len)
                run<false>(a + s, len, 0, len, r);
        }
    }

    static void forward_points(std::uint32_t* a, int log, Roots r, std::size_t count)
    {
        std::fill(a + count, a + (std::size_t{1} << log), 0u);
        forward(a, log, r);
    }

    static void convolve_points(std::uint32_t* a, int log, Roots r, std::size_t count,
                                const std::uint32_t* b)
    {
        forward_points(a, log, r, count);
        const std::size_t n = std::size_t{1} << log;
        if (b == nullptr)
            b = a;
        for (std::size_t i = 0; i < n; ++i)
            a[i] = F::mul(a[i], b[i]);
        inverse(a, log, r);
    }

    static void scale(std::uint32_t* a, std::size_t count, std::uint32_t w, std::uint32_t wq)
    {
        for (std::size_t i = 0; i < count; ++i)
            a[i] = F::mul_shoup(a[i], w, wq);
    }

    static void product_inverse(std::uint32_t* out, const std::uint32_t* a,
                                const std::uint32_t* b, int log, Roots r)
    {
        const std::size_t n = std::size_t{1} << log;
        for (std::size_t i = 0; i < n; ++i)
            out[i] = F::mul(a[i], b[i]);
        inverse(out, log, r);
    }

    static void multiply_add(std::uint32_t* out, const std::uint32_t* acc, const std::uint32_t* a,
                             const std::uint32_t* b, std::size_t count, bool twice)
    {
        for (std::size_t i = 0; i < count; ++i) {
            std::uint32_t x = F::mul(a[i], b[i]);
            if (twice)
                x = add2(x, x);
            out[i] = acc != nullptr ? add2(acc[i], x) : x;
        }
    }

    // The top two levels for the groups [first, last) (ntt.h): level N / 2
    // on the groups' points in both halves, then level N / 4 in each half.
    static void forward_top(std::uint32_t* a, int log, Roots r, std::size_t count,
                            std::size_t first, std::size_t last)
    {
        const std::size_t n = std::size_t{1} << log, q = n / 4;
        for (std::size_t i = 0; i < 4; ++i)
            for (std::size_t j = i * q + first; j < i * q + last; ++j)
                if (j >= count)
                    a[j] = 0;
        run<true>(a, 2 * q, first, last - first, r);
        run<true>(a, 2 * q, q + first, last - first, r);
        run<true>(a, q, first, last - first, r);
        run<true>(a + 2 * q, q, first, last - first, r);
    }
    static void inverse_top(std::uint32_t* a, int log, Roots r, std::size_t first,
                            std::size_t last)
    {
        const std::size_t q = (std::size_t{1} << log) / 4;
        run<false>(a, q, first, last - first, r);
        run<false>(a + 2 * q, q, first, last - first, r);
        run<false>(a, 2 * q, first, last - first, r);
        run<false>(a, 2 * q, q + first, last - first, r);
    }

    static constexpr Kernels kKernels{forward_points, convolve_points, forward,
                                      inverse,        scale,           product_inverse,
                                      multiply_add,   forward_top,     inverse_top};

    // The untabulated levels' roots (ntt.h), in Montgomery's form.
    static void level_roots(LevelRoots* level)
    {
        const std::uint64_t radix = (std::uint64_t{1} << 32) % P;
        for (int log = kTableLog; log < kMaxLog; ++log) {
            const std::uint64_t r = F::power(kGenerator, (P - 1) >> (log + 1));
            std::uint64_t x = radix;
            for (std::uint32_t& e : level[log].lanes) {
                e = static_cast<std::uint32_t>(x);
                x = x * r % P;
            }
            level[log].quarter = static_cast<std::uint32_t>(
                F::power(static_cast<std::uint32_t>(r), std::uint64_t{1} << (log - 1)) * radix % P);
        }
    }

    // Fills levels 2^from .. 2^(to - 1) of a table whose lower levels are
    // filled. Level len from level len / 2: r^(2j) with r a primitive
    // (2 len)-th root is entry j of level len / 2, and r^(2j + 1) = r^(2j) r,
    // every product independent of the others.
    static void append_levels(std::uint32_t* w, std::uint32_t* q, int from, int to)
    {
        if (from == 0 && to > 0) {
            w[1] = 1;  // level 1: r^0 for the square root of unity r = -1
            q[1] = F::shoup_quotient(1);
            from = 1;
        }
        for (std::size_t len = std::size_t{1} << from; len < std::size_t{1} << to; len *= 2) {
            const std::uint32_t r = F::power(kGenerator, (P - 1) / (2 * len));
            const std::uint32_t r_q = F::shoup_quotient(r);
            for (std::size_t j = 0; j < len / 2; ++j) {
                const std::uint32_t even = w[len / 2 + j];
                const std::uint32_t odd = F::mul_shoup(even, r, r_q);
                w[len + 2 * j] = even;
                w[len + 2 * j + 1] = odd >= P ? odd - P : odd;
                q[len + 2 * j] = q[len / 2 + j];
            }
            for (std::size_t j = 0; j < len / 2; ++j)
                q[len + 2 * j + 1] = F::shoup_quotient(w[len + 2 * j + 1]);
        }
    }
};

// One table per prime for the whole process, shared by every thread: the
// levels of a table are the same whatever its length, so it only ever grows,
// by appending levels, in room set aside once for the levels below
// 2^kTableLog (only the entries written are touched). Its storage never
// moves, so the pointers handed out stay valid while it grows. The levels
// past it keep only their LevelRoots (ntt.h), made with the store.
struct TwiddleStore {
    void (*append_levels)(std::uint32_t* w, std::uint32_t* q, int from, int to);
    std::mutex lock;
    int log = 0;  // the levels below 2^log are filled
    std::vector<std::uint32_t> w, q;
    LevelRoots level[kMaxLog];

    TwiddleStore(void (*append)(std::uint32_t*, std::uint32_t*, int, int),
                 void (*level_roots)(LevelRoots*))
        : append_levels(append), level{}
    {
        w.reserve(std::size_t{1} << kTableLog);
        q.reserve(std::size_t{1} << kTableLog);
        w.resize(1);
        q.resize(1);
        level_roots(level);
    }

    Roots roots(int to)
    {
        to = std::min(to, kTableLog);
        const std::lock_guard<std::mutex> hold(lock);
        if (to > log) {
            w.resize(std::size_t{1} << to);  // within the reserved room: no move
            q.resize(std::size_t{1} << to);
            append_levels(w.data(), q.data(), log, to);
            log = to;
        }
        return {w.data(), q.data(), level};
    }
};

void join_scalar(const std::uint32_t* res_a, const std::uint32_t* res_b, std::size_t size,
                 std::size_t first, std::size_t count, std::uint64_t* out)
{
    for (std::size_t j = first; j < first + count; ++j) {
        const std::size_t at = j == 0 ? 0 : size - j;
        out[j - first] = join_column(res_a[at], res_b[at]);
    }
}

bool is_prime_a(std::uint32_t prime)
{
    assert((prime == kPrimeA || prime == kPrimeB) && "a transform prime");
    return prime == kPrimeA;
}

}  // namespace

Roots twiddles(std::uint32_t prime, int log)
{
    assert(log >= 0 && log <= kMaxLog && "transform longer than the primes allow");
    static TwiddleStore store_a(Scalar<kPrimeA>::append_levels, Scalar<kPrimeA>::level_roots);
    static TwiddleStore store_b(Scalar<kPrimeB>::append_levels, Scalar<kPrimeB>::level_roots);
    return (is_prime_a(prime) ? store_a : store_b).roots(log);
}

std::uint32_t entry_factor(std::uint32_t prime, int log)
{
    assert(log >= 0 && log <= kMaxLog);
    const bool a = is_prime_a(prime);
    auto power = [a](std::uint32_t b, std::uint64_t e) {
        return a ? Field<kPrimeA>::power(b, e) : Field<kPrimeB>::power(b, e);
    };
    // 2^(32 - log) = T^2: T = 2^(e/2), times a square root of 2 when the
    // exponent e is odd. With z a primitive 8th root of unity, z^2 = i and
    // (z + z^-1)^2 = i + 2 + i^-1 = 2.
    const int e = 32 - log;
    std::uint64_t t = power(2, static_cast<std::uint32_t>(e / 2));
    if (e % 2 != 0) {
        const std::uint64_t z = power(kGenerator, (prime - 1) / 8);
        const std::uint64_t root2 = (z + power(static_cast<std::uint32_t>(z), 7)) % prime;
        t = t * root2 % prime;
    }
    return static_cast<std::uint32_t>(t);
}

JoinKernel join_kernel(Isa isa)
{
    assert(isa_available(isa) && "kernels this processor runs");
    switch (isa) {
    case Isa::avx512:
        return avx512_join();
    case Isa::avx2:
        return avx2_join();
    case Isa::scalar:
        if (const JoinKernel j = sse2_join())
            return j;
        if (const JoinKernel j = neon_join())
            return j;
        break;
    }
    return join_scalar;
}

const Kernels& kernels_of(Isa isa, std::uint32_t prime)
{
    assert(isa_available(isa) && "kernels this processor runs");
    switch (isa) {
    case Isa::avx512:
        return *avx512_kernels(prime);
    case Isa::avx2:
        return *avx2_kernels(prime);
    case Isa::scalar:
        if (const Kernels* k = sse2_kernels(prime))
            return *k;
        if (const Kernels* k = neon_kernels(prime))
            return *k;
        break;
    }
    return portable_kernels(prime);
}

const Kernels& portable_kernels(std::uint32_t prime)
{
    return is_prime_a(prime) ? Scalar<kPrimeA>::kKernels : Scalar<kPrimeB>::kKernels;
}

JoinKernel portable_join() { return join_scalar; }

}  // namespace bigint_detail::ntt
