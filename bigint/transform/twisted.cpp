// The weighted convolution's passes (twisted.h), linear in the points against
// the transforms' N log N: their products modulo p run on the chosen kernel
// set's vector kernels (scale, multiply_add), the additions in loops that
// compilers vectorize.
#include "transform/twisted.h"

#include "transform/ntt.h"

#include <algorithm>
#include <cassert>

namespace bigint_detail::ntt {

namespace {

constexpr std::uint32_t kTheta = 3;
// The passes go a chunk at a time through the kernel set's vector kernels
// (ntt.h): theta^(e + i) for i < kChunk is the table entry theta^i R times
// theta^e, made by `scale`, and a table times the points is `multiply_add`'s
// Montgomery product, which takes the R back out. The chunk's three arrays
// stay in the first-level cache.
constexpr std::size_t kChunk = 1024;

template <std::uint32_t P>
struct Weights {
    std::uint32_t r[kChunk];  // theta^i R mod p
    Weights()
    {
        const std::uint64_t one = (std::uint64_t{1} << 32) % P;
        std::uint64_t x = 1;
        for (std::size_t i = 0; i < kChunk; ++i, x = x * kTheta % P)
            r[i] = static_cast<std::uint32_t>(x * one % P);
    }
};

template <std::uint32_t P>
const Weights<P>& weights()
{
    static const Weights<P> table;  // made once, safe from any thread
    return table;
}

template <std::uint32_t P>
std::uint32_t below_2p(std::uint32_t x)  // [0, 4p) to [0, 2p)
{
    return x >= 2 * P ? x - 2 * P : x;
}

template <std::uint32_t P>
std::uint32_t product_of(std::uint32_t a, std::uint32_t b)  // below p, each below p
{
    return static_cast<std::uint32_t>(std::uint64_t{a} * b % P);
}

// to[i] = theta^i w R mod p in [0, 2p), i < count <= kChunk.
template <std::uint32_t P>
void powers_times(std::uint32_t w, std::size_t count, std::uint32_t* to)
{
    const std::uint32_t* const r = weights<P>().r;
    std::copy(r, r + count, to);
    kernels(P).scale(to, count, w, Field<P>::shoup_quotient(w));
}

// acc[i] = acc[i] + w in[i] mod p in [0, 2p), acc below 2p, in below 2^32.
template <std::uint32_t P>
void add_scaled(std::uint32_t* acc, const std::uint32_t* in, std::size_t count, std::uint32_t w,
                std::uint32_t* scratch)
{
    std::copy(in, in + count, scratch);
    kernels(P).scale(scratch, count, w, Field<P>::shoup_quotient(w));
    for (std::size_t i = 0; i < count; ++i)
        acc[i] = below_2p<P>(acc[i] + scratch[i]);
}

template <std::uint32_t P>
void fold_mod(const std::uint32_t* words, std::size_t count, std::size_t from,
              std::uint32_t* points, int log_m)
{
    using F = Field<P>;
    const std::size_t m = std::size_t{1} << log_m;
    std::uint32_t scratch[kChunk];
    for (std::size_t j = 0; j < count;) {
        const std::size_t e = from + j, s = e >> log_m, at = e & (m - 1);
        const std::size_t run = std::min(m - at, count - j);
        const std::uint32_t* const in = words + j;
        std::uint32_t* const out = points + at;
        if (s == 0) {
            std::copy(in, in + run, out);
        } else {
            const std::uint32_t g = F::power(kTheta, s << log_m);
            for (std::size_t i = 0; i < run; i += kChunk)
                add_scaled<P>(out + i, in + i, std::min(kChunk, run - i), g, scratch);
        }
        j += run;
    }
}

template <std::uint32_t P>
void weigh_mod(std::uint32_t* points, std::size_t count, std::uint32_t factor)
{
    using F = Field<P>;
    const std::uint32_t step = F::power(kTheta, kChunk);
    std::uint32_t w[kChunk];
    std::uint32_t high = factor;  // theta^first factor
    for (std::size_t first = 0; first < count; first += kChunk, high = product_of<P>(high, step)) {
        const std::size_t run = std::min(kChunk, count - first);
        powers_times<P>(high, run, w);
        kernels(P).multiply_add(points + first, nullptr, points + first, w, run, false);
    }
}

// Entry u of r2 (u > 0) holds theta^c times column c = M - u of the weighted
// convolution, and column c + sM of r1 sits at entry N - c - sM =
// u + (parts - 1 - s) M: so h_c = d (theta^-c r2[u] - sum_s g^s r1[u + kM])
// with k = parts - 1 - s, d = 1 / (theta^N - 1), theta^-c = theta^-M theta^u.
template <std::uint32_t P>
void join_mod(std::uint32_t* r1, int log_n, std::uint32_t* r2, int log_m, std::size_t high)
{
    using F = Field<P>;
    const std::size_t n = std::size_t{1} << log_n, m = std::size_t{1} << log_m, parts = n / m;
    assert(m < n && high <= m && parts <= std::size_t{1} << kMostTwistedParts);
    const std::uint32_t inverse = F::power(kTheta, P - 2);
    const std::uint32_t d = F::power(F::power(kTheta, n) + P - 1, P - 2);
    // -d g^s for r1's entries u + kM, s = parts - 1 - k.
    std::uint32_t ew[std::size_t{1} << kMostTwistedParts], eq[std::size_t{1} << kMostTwistedParts];
    const std::uint32_t g = F::power(kTheta, m);
    for (std::size_t k = 0; k < parts; ++k) {
        ew[k] = P - product_of<P>(d, F::power(g, parts - 1 - k));
        eq[k] = F::shoup_quotient(ew[k]);
    }
    auto reduced = [](std::uint32_t x) {  // [0, 4p) to [0, p)
        x = below_2p<P>(x);
        return x >= P ? x - P : x;
    };
    // Column 0 (entry 0 of r2; column sM of r1 at entry (N - sM) mod N).
    {
        std::uint32_t v = F::mul_shoup(r2[0], d, F::shoup_quotient(d));
        for (std::size_t s = 0; s < parts; ++s)
            v = below_2p<P>(v + F::mul_shoup(r1[(n - s * m) & (n - 1)], ew[parts - 1 - s],
                                             eq[parts - 1 - s]));
        const std::uint32_t h = reduced(v);
        assert((high > 0 || h == 0) && "the product has no column there");
        if (high > 0)
            r1[0] = reduced(r1[0]) + P - h;
        r2[0] = h;
    }
    const Kernels& kernel = kernels(P);
    const std::uint32_t back = product_of<P>(F::power(inverse, m), d);  // theta^-M d
    std::uint32_t acc[kChunk], in[kChunk], w[kChunk];
    std::uint32_t* const low = r1 + (parts - 1) * m;
    const std::size_t corrected = m - std::min(m, high);  // columns c = M - u below high: u > this
    for (std::size_t u0 = 1; u0 < m; u0 += kChunk) {
        const std::size_t len = std::min(kChunk, m - u0);
        for (std::size_t i = 0; i < len; ++i)
            in[i] = below_2p<P>(r2[u0 + i]);
        powers_times<P>(product_of<P>(F::power(kTheta, u0), back), len, w);
        kernel.multiply_add(acc, nullptr, in, w, len, false);
        for (std::size_t k = 0; k < parts; ++k)
            add_scaled<P>(acc, r1 + k * m + u0, len, ew[k], in);
        const std::size_t split = std::clamp(corrected + 1, u0, u0 + len) - u0;
        for (std::size_t i = 0; i < len; ++i) {
            acc[i] = reduced(acc[i]);
            assert((u0 + i > corrected || acc[i] == 0) && "the product has no column there");
        }
        for (std::size_t i = split; i < len; ++i)
            low[u0 + i] = reduced(low[u0 + i]) + P - acc[i];
        std::copy(acc, acc + len, r2 + u0);
    }
}

}  // namespace

void fold_twisted(std::uint32_t prime, const std::uint32_t* words, std::size_t count,
                  std::size_t from, std::uint32_t* points, int log_m)
{
    if (prime == kPrimeA)
        fold_mod<kPrimeA>(words, count, from, points, log_m);
    else
        fold_mod<kPrimeB>(words, count, from, points, log_m);
}

void weigh_twisted(std::uint32_t prime, std::uint32_t* points, std::size_t count,
                   std::uint32_t factor)
{
    if (prime == kPrimeA)
        weigh_mod<kPrimeA>(points, count, factor);
    else
        weigh_mod<kPrimeB>(points, count, factor);
}

void join_twisted(std::uint32_t prime, std::uint32_t* r1, int log_n, std::uint32_t* r2, int log_m,
                  std::size_t high)
{
    if (prime == kPrimeA)
        join_mod<kPrimeA>(r1, log_n, r2, log_m, high);
    else
        join_mod<kPrimeB>(r1, log_n, r2, log_m, high);
}

}  // namespace bigint_detail::ntt
