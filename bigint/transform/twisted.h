// A product of T columns, N < T <= N + M (N and M powers of two, M < N),
// from two cyclic convolutions: of N points, c mod (x^N - 1), and of M
// points, c mod (x^M - g) with g = theta^M. Substituting x = theta y turns
// x^M - g into g (y^M - 1), so the second is the cyclic convolution of the
// weighted words theta^i a_i, folded modulo M, its entry t unweighted by
// theta^-t. The moduli are coprime when g^(N/M) = theta^N != 1, and then
// (the Chinese remainder theorem for polynomials) c = r1 + (x^N - 1) h with
// deg h < T - N <= M; since x^N = g^(N/M) modulo x^M - g,
//   h = (r2 - (r1 mod (x^M - g))) / (theta^N - 1),
// one linear pass: column N + t is h_t and column t < T - N is r1_t - h_t.
// Per prime, before the two primes are joined. theta = 3 (a primitive root
// of both primes, so theta^N != 1 for every N dividing p - 1 but p - 1).
#ifndef BIGINT_TRANSFORM_TWISTED_H
#define BIGINT_TRANSFORM_TWISTED_H

#include <cstddef>
#include <cstdint>

namespace bigint_detail::ntt {

// The weighted convolution takes at least 2^-kMostTwistedParts of N points.
inline constexpr int kMostTwistedParts = 5;

// The weighted points of an operand: point t = sum over j = t (mod M) of
// theta^j a_j = theta^t sum_s g^s a_(t+sM). fold adds g^s words[i] into
// points[(from + i) mod M] for s = (from + i) / M, the first M words copied
// (callers fold the words in order, from 0); entries in [0, 2p). weigh then
// multiplies points[t], t < count, by theta^t factor, into [0, 2p).
void fold_twisted(std::uint32_t prime, const std::uint32_t* words, std::size_t count,
                  std::size_t from, std::uint32_t* points, int log_m);
void weigh_twisted(std::uint32_t prime, std::uint32_t* points, std::size_t count,
                   std::uint32_t factor);

// From r1, the cyclic convolution of 2^log_n points, and r2, the weighted one
// of 2^log_m points (both as the inverse leaves them, ntt.h: entry n holds
// column (size - n) mod size, in [0, 4p)): r1's columns t < high corrected
// to c_t, and r2 holding h, column 2^log_n + t at entry (2^log_m - t) mod
// 2^log_m, in [0, p). high = T - N <= 2^log_m, and
// log_n - kMostTwistedParts <= log_m < log_n.
void join_twisted(std::uint32_t prime, std::uint32_t* r1, int log_n, std::uint32_t* r2, int log_m,
                  std::size_t high);

}  // namespace bigint_detail::ntt

#endif  // BIGINT_TRANSFORM_TWISTED_H
