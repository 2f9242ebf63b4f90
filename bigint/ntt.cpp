// Twiddle tables and the portable transform kernels.
#include "ntt.h"

#include <cassert>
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

struct TwiddleStore {
    int log = 0;
    std::vector<std::uint32_t> forward{0}, forward_q{0}, inverse{0}, inverse_q{0};
};

std::uint32_t shoup_quotient(std::uint32_t w)
{
    return static_cast<std::uint32_t>((static_cast<std::uint64_t>(w) << 32) / kP);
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

void pointwise_scalar(std::uint32_t* a, const std::uint32_t* b, std::size_t n)
{
    for (std::size_t i = 0; i < n; ++i)
        a[i] = mul(a[i], b[i]);
}

void finish_scalar(const std::uint32_t* a, std::int32_t* acc, std::size_t n, std::uint32_t k)
{
    for (std::size_t i = 0; i < n; ++i) {
        const std::uint32_t v = mul(a[i], k);
        acc[i] += static_cast<std::int32_t>(v >= kP ? v - kP : v);
    }
}

}  // namespace

Twiddles twiddles(int log)
{
    assert(log >= 0 && log <= kMaxLog && "transform longer than the prime allows");
    thread_local TwiddleStore store;
    if (log > store.log) {
        const std::size_t size = std::size_t{1} << log;
        for (auto* v : {&store.forward, &store.forward_q, &store.inverse, &store.inverse_q})
            v->resize(size);
        // Levels are independent, so growing only adds the new ones.
        for (std::size_t len = std::size_t{1} << store.log; len < size; len <<= 1) {
            const std::uint32_t root = power_mod(kGenerator, static_cast<std::uint32_t>((kP - 1) / (2 * len)));
            const std::uint32_t inv = power_mod(root, kP - 2);
            std::uint64_t f = 1, g = 1;
            for (std::size_t j = 0; j < len; ++j) {
                store.forward[len + j] = static_cast<std::uint32_t>(f);
                store.forward_q[len + j] = shoup_quotient(static_cast<std::uint32_t>(f));
                store.inverse[len + j] = static_cast<std::uint32_t>(g);
                store.inverse_q[len + j] = shoup_quotient(static_cast<std::uint32_t>(g));
                f = f * root % kP;
                g = g * inv % kP;
            }
        }
        store.log = log;
    }
    return {{store.forward.data(), store.forward_q.data()},
            {store.inverse.data(), store.inverse_q.data()}};
}

const Kernels& scalar_kernels()
{
    static const Kernels k{forward_scalar, inverse_scalar, pointwise_scalar, finish_scalar};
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
