// The weighted convolution's passes (twisted.h): portable C++, linear in the
// points against the transforms' N log N, each a loop over consecutive
// entries with one multiplier or a table of them, which compilers vectorize.
#include "transform/twisted.h"

#include "transform/ntt.h"

#include <algorithm>
#include <cassert>

namespace bigint_detail::ntt {

namespace {

constexpr std::uint32_t kTheta = 3;
// theta^e = theta^(e mod kRun) theta^(e - e mod kRun): the first factor from
// a table (with its Shoup quotient), the second one power per run of kRun.
constexpr std::size_t kRun = std::size_t{1} << 13;

template <std::uint32_t P>
struct Weights {
    std::uint32_t w[kRun], q[kRun];  // theta^k
    Weights()
    {
        std::uint64_t x = 1;
        for (std::size_t k = 0; k < kRun; ++k, x = x * kTheta % P) {
            w[k] = static_cast<std::uint32_t>(x);
            q[k] = Field<P>::shoup_quotient(w[k]);
        }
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

template <std::uint32_t P>
void fold_mod(const std::uint32_t* words, std::size_t count, std::size_t from,
              std::uint32_t* points, int log_m)
{
    using F = Field<P>;
    const std::size_t m = std::size_t{1} << log_m;
    for (std::size_t j = 0; j < count;) {
        const std::size_t e = from + j, s = e >> log_m, at = e & (m - 1);
        const std::size_t run = std::min(m - at, count - j);
        const std::uint32_t* const in = words + j;
        std::uint32_t* const out = points + at;
        if (s == 0) {
            std::copy(in, in + run, out);
        } else {
            const std::uint32_t g = F::power(kTheta, s << log_m), gq = F::shoup_quotient(g);
            for (std::size_t i = 0; i < run; ++i)
                out[i] = below_2p<P>(out[i] + F::mul_shoup(in[i], g, gq));
        }
        j += run;
    }
}

template <std::uint32_t P>
void weigh_mod(std::uint32_t* points, std::size_t count, std::uint32_t factor)
{
    using F = Field<P>;
    const Weights<P>& t = weights<P>();
    for (std::size_t first = 0; first < count; first += kRun) {
        const std::size_t run = std::min(kRun, count - first);
        const std::uint32_t high = product_of<P>(F::power(kTheta, first), factor);
        const std::uint32_t hq = F::shoup_quotient(high);
        std::uint32_t* const x = points + first;
        for (std::size_t i = 0; i < run; ++i)
            x[i] = F::mul_shoup(F::mul_shoup(x[i], t.w[i], t.q[i]), high, hq);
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
    const Weights<P>& t = weights<P>();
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
    constexpr std::size_t kBlock = 512;
    std::uint32_t acc[kBlock];
    for (std::size_t first = 0; first < m; first += kRun) {
        const std::size_t run = std::min(kRun, m - first);
        const std::uint32_t back = product_of<P>(
            product_of<P>(F::power(inverse, m), F::power(kTheta, first)), d);
        const std::uint32_t bq = F::shoup_quotient(back);
        for (std::size_t b = first == 0 ? 1 : 0; b < run; b += kBlock) {
            const std::size_t len = std::min(kBlock, run - b), u0 = first + b;
            for (std::size_t i = 0; i < len; ++i)
                acc[i] = F::mul_shoup(F::mul_shoup(r2[u0 + i], t.w[b + i], t.q[b + i]), back, bq);
            for (std::size_t k = 0; k < parts; ++k) {
                const std::uint32_t* const in = r1 + k * m + u0;
                for (std::size_t i = 0; i < len; ++i)
                    acc[i] = below_2p<P>(acc[i] + F::mul_shoup(in[i], ew[k], eq[k]));
            }
            // Columns c = M - u below high take their correction.
            std::uint32_t* const low = r1 + (parts - 1) * m;
            const std::size_t corrected = m - std::min(m, high);  // u > this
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
