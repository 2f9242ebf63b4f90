// Twiddle tables and the portable transform kernels.
#include "ntt.h"

#include <algorithm>
#include <cassert>
#include <mutex>
#include <vector>

namespace bigint_detail::ntt {

namespace {

constexpr std::uint32_t kGenerator = 3;  // a primitive root mod p

std::uint32_t power_mod(std::uint32_t b, std::uint32_t e)
{
    std::uint64_t r = 1, x = b;
    for (; e != 0; e >>= 1) {
        if (e & 1)
            r = r * x % kP;
        x = x * x % kP;
    }
    return static_cast<std::uint32_t>(r);
}


// floor(w 2^32 / p) for w < p: a double-precision estimate, off by at most
// one either way, corrected with the exact remainder w 2^32 - q p.
std::uint32_t shoup_quotient(std::uint32_t w)
{
    const std::uint64_t top = static_cast<std::uint64_t>(w) << 32;
    auto q = static_cast<std::uint64_t>(static_cast<double>(w) * (4294967296.0 / kP));
    if (q * kP > top)
        --q;
    else if (top - q * kP >= kP)
        ++q;
    return static_cast<std::uint32_t>(q);
}

// a + b and a - b for a, b in [0, 2p), back in [0, 2p).
inline std::uint32_t add2(std::uint32_t a, std::uint32_t b)
{
    const std::uint32_t s = a + b;
    return s >= 2 * kP ? s - 2 * kP : s;
}
inline std::uint32_t sub2(std::uint32_t a, std::uint32_t b)
{
    const std::uint32_t s = a - b + 2 * kP;
    return s >= 2 * kP ? s - 2 * kP : s;
}

void forward_scalar(std::uint32_t* a, int log, Roots r)
{
    const std::size_t n = std::size_t{1} << log;
    for (std::size_t len = n >> 1; len >= 1; len >>= 1) {
        const std::uint32_t* w = r.w + len;
        const std::uint32_t* q = r.q + len;
        for (std::size_t s = 0; s < n; s += 2 * len) {
            std::uint32_t* x = a + s;
            std::uint32_t* y = a + s + len;
            for (std::size_t j = 0; j < len; ++j) {
                const std::uint32_t u = x[j], v = y[j];
                x[j] = add2(u, v);
                y[j] = mul_shoup(u - v + 2 * kP, w[j], q[j]);  // u - v + 2p < 4p < 2^32
            }
        }
    }
}

void inverse_scalar(std::uint32_t* a, int log, Roots r)
{
    const std::size_t n = std::size_t{1} << log;
    for (std::size_t len = 1; len < n; len <<= 1) {
        const std::uint32_t* w = r.w + len;
        const std::uint32_t* q = r.q + len;
        for (std::size_t s = 0; s < n; s += 2 * len) {
            std::uint32_t* x = a + s;
            std::uint32_t* y = a + s + len;
            for (std::size_t j = 0; j < len; ++j) {
                const std::uint32_t u = x[j], v = mul_shoup(y[j], w[j], q[j]);
                x[j] = add2(u, v);
                y[j] = sub2(u, v);
            }
        }
    }
}


void forward_cells_scalar(std::uint32_t* a, int log, Roots r, const std::int32_t* cells,
                          std::size_t count, const std::uint32_t* digits)
{
    for (std::size_t i = 0; i < count; ++i)
        a[i] = digits[cells[i]];
    std::fill(a + count, a + (std::size_t{1} << log), 0u);
    forward_scalar(a, log, r);
}

void pointwise_scalar(std::uint32_t* a, const std::uint32_t* b, std::size_t n)
{
    for (std::size_t i = 0; i < n; ++i)
        a[i] = mul(a[i], b[i]);
}

void convolve_cells_scalar(std::uint32_t* a, int log, Roots r, const std::int32_t* cells,
                           std::size_t count, const std::uint32_t* digits, const std::uint32_t* b)
{
    forward_cells_scalar(a, log, r, cells, count, digits);
    pointwise_scalar(a, b != nullptr ? b : a, std::size_t{1} << log);
    inverse_scalar(a, log, r);
}

void finish_scalar(const std::uint32_t* a, std::size_t size, std::int32_t* acc, std::size_t n,
                   bool add)
{
    for (std::size_t i = 0; i < n; ++i) {
        std::uint32_t v = a[i == 0 ? 0 : size - i];
        v = v >= 2 * kP ? v - 2 * kP : v;
        const auto sum = static_cast<std::int32_t>(v >= kP ? v - kP : v);
        acc[i] = add ? acc[i] + sum : sum;
    }
}

// Fills levels 2^from .. 2^(to - 1) of a table whose lower levels are filled.
// Level len from level len / 2: r^(2j) with r a primitive (2 len)-th root is
// entry j of level len / 2, and r^(2j + 1) = r^(2j) r, every product
// independent of the others.
void append_levels(std::uint32_t* w, std::uint32_t* q, int from, int to)
{
    if (from == 0 && to > 0) {
        w[1] = 1;  // level 1: r^0 for the square root of unity r = -1
        q[1] = shoup_quotient(1);
        from = 1;
    }
    for (std::size_t len = std::size_t{1} << from; len < std::size_t{1} << to; len *= 2) {
        const std::uint32_t r = power_mod(kGenerator, static_cast<std::uint32_t>((kP - 1) / (2 * len)));
        const std::uint32_t r_q = shoup_quotient(r);
        for (std::size_t j = 0; j < len / 2; ++j) {
            const std::uint32_t even = w[len / 2 + j];
            const std::uint32_t odd = mul_shoup(even, r, r_q);
            w[len + 2 * j] = even;
            w[len + 2 * j + 1] = odd >= kP ? odd - kP : odd;
            q[len + 2 * j] = q[len / 2 + j];
        }
        for (std::size_t j = 0; j < len / 2; ++j)
            q[len + 2 * j + 1] = shoup_quotient(w[len + 2 * j + 1]);
    }
}

// One table for the whole process, shared by every thread: the levels of a
// table are the same whatever its length, so it only ever grows, by
// appending levels, in room set aside once for 2^kRoomLog points (only the
// entries written are touched). Its storage never moves, so the pointers
// handed out stay valid while it grows. Longer transforms get a table of
// their own, built once and kept.
constexpr int kRoomLog = kMaxLog < 20 ? kMaxLog : 20;

struct TwiddleStore {
    std::mutex lock;
    int log = 0;  // the levels below 2^log are filled
    std::vector<std::uint32_t> w, q;
    std::vector<std::uint32_t> long_w[kMaxLog + 1], long_q[kMaxLog + 1];

    TwiddleStore()
    {
        w.reserve(std::size_t{1} << kRoomLog);
        q.reserve(std::size_t{1} << kRoomLog);
        w.resize(1);
        q.resize(1);
    }

    void grow(int to)
    {
        if (to <= log)
            return;
        w.resize(std::size_t{1} << to);  // within the reserved room: no move
        q.resize(std::size_t{1} << to);
        append_levels(w.data(), q.data(), log, to);
        log = to;
    }
};

}  // namespace

Roots twiddles(int log)
{
    assert(log >= 0 && log <= kMaxLog && "transform longer than the prime allows");
    static TwiddleStore store;
    const std::lock_guard<std::mutex> hold(store.lock);
    if (log <= kRoomLog) {
        store.grow(log);
        return {store.w.data(), store.q.data()};
    }
    std::vector<std::uint32_t>& w = store.long_w[log];
    std::vector<std::uint32_t>& q = store.long_q[log];
    if (w.empty()) {
        store.grow(kRoomLog);
        w.assign(store.w.begin(), store.w.end());
        q.assign(store.q.begin(), store.q.end());
        w.resize(std::size_t{1} << log);
        q.resize(std::size_t{1} << log);
        append_levels(w.data(), q.data(), kRoomLog, log);
    }
    return {w.data(), q.data()};
}

std::uint32_t digit_factor(int log)
{
    assert(log >= 0 && log <= kMaxLog);
    // 2^(32 - log) = T^2: T = 2^(e/2), times a square root of 2 when the
    // exponent e is odd. With z a primitive 8th root of unity, z^2 = i and
    // (z + z^-1)^2 = i + 2 + i^-1 = 2.
    const int e = 32 - log;
    std::uint64_t t = power_mod(2, static_cast<std::uint32_t>(e / 2));
    if (e % 2 != 0) {
        const std::uint64_t z = power_mod(kGenerator, (kP - 1) / 8);
        const std::uint64_t root2 = (z + power_mod(static_cast<std::uint32_t>(z), 7)) % kP;
        t = t * root2 % kP;
    }
    return static_cast<std::uint32_t>(t);
}

const Kernels& scalar_kernels()
{
    static const Kernels k{forward_cells_scalar, convolve_cells_scalar, forward_scalar,
                           inverse_scalar, finish_scalar};
    return k;
}

const Kernels* forced_kernels = nullptr;

const Kernels& best_kernels()
{
    static const Kernels* const widest = avx512_kernels() != nullptr ? avx512_kernels()
                                         : avx2_kernels() != nullptr ? avx2_kernels()
                                                                     : &scalar_kernels();
    return forced_kernels != nullptr ? *forced_kernels : *widest;
}

}  // namespace bigint_detail::ntt
