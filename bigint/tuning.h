// The library's thresholds and switches, private to it. Each is a variable so
// that tests can force either side of it; the values are explained where they
// are defined. They are plain variables, read on every operation: tests and
// benchmarks write them only while no other thread uses the library (before
// starting threads or after joining them), which orders the write before
// every read, so no synchronization is needed.
#ifndef BIGINT_TUNING_H
#define BIGINT_TUNING_H

#include <cstddef>

namespace bigint_detail {

// Products by the length of the shorter operand (multiply.cpp): below
// words_threshold cells the schoolbook on decimal cells; from there the
// schoolbook on words of eight digits (words/words.h); from
// packed_transform_threshold cells on, by kernel set (indexed by Isa),
// transforms of packed words (transform/packed.h).
// Below words_threshold, a multiplier of at most nine cells times an
// operand of at least short_multiplier_threshold takes one pass in words
// (words/words.h).
// With machine_words on, products of operands of at most small_product_cells
// cells each go through machine words and are written once (words/small.h),
// before any of the paths above.
extern std::size_t small_product_cells;
// On 64-bit builds whose kernel set has vector kernels, products whose longer
// operand has vector_product_cells to vector_product_limit cells go through
// words of eight digits and the vector rows kernel instead, also written once
// (words/small.h), whatever small_product_cells says.
extern std::size_t vector_product_cells;
extern std::size_t vector_product_limit;
extern std::size_t words_threshold;
extern std::size_t short_multiplier_threshold;
extern std::size_t packed_transform_threshold[3];
// The words schoolbook takes Karatsuba's identity from this many words of
// the shorter operand on, by kernel set (indexed by Isa).
extern std::size_t karatsuba_words[3];
// log2 of the longest transform, at most 23 (the primes' limit); longer
// products are cut into blocks.
extern int transform_log_limit;
// With more than one usable thread (bigint::set_thread_count), packed
// products whose transforms have at least 2^threaded_transform_log points
// take threads: the two primes side by side, each transform cut by ranges of
// its top levels and by quarters, the blocks past the longest transform side
// by side, and the carry in pieces of at least half that many columns
// (transform/packed.cpp).
extern int threaded_transform_log;
// The most digits a packed transform word takes, 4 to 6; fewer are taken
// where the column sums would pass the primes' product.
extern int packed_digits_cap;
// A one-transform product just past a power of two N may take a cyclic
// convolution of N points and a weighted one of N / 2^j points
// (transform/twisted.h): 1 where that costs less than a transform of 2N
// points or the wrapped split (transform/packed.cpp), 0 never, 2 wherever
// it applies (from 2^10 points, on one thread).
extern int twisted_transforms;
// Whether divide and modulo take the one-pass short division for divisors
// that fit in 64 bits (division/short.cpp, division/remainder.cpp); off,
// every division is the long one.
extern bool short_division;
// Whether divide takes the packed paths of division/ for longer divisors; off,
// the decimal long division, the reference of the others. From
// newton_division_threshold cells of the divisor on, by kernel set (indexed by
// Isa), the Newton path; below it the schoolbook on words of 18 digits
// (64-bit builds) or nine (division/division.cpp).
extern bool fast_long_division;
extern std::size_t newton_division_threshold[3];
// Dividends of 64 times the divisor or more take the Newton path from this
// many divisor cells, whatever the kernel set.
extern std::size_t newton_long_dividend_cells;
// Whether the schoolbook division takes words of 18 digits where the compiler
// has 128-bit products (the default of 64-bit builds); off, or without them,
// words of nine.
extern bool wide_division_words;
// From this many divisor words (at least three), that schoolbook takes each
// product off a signed 128-bit accumulator per word and settles carries only
// where the estimates read them (division/schoolbook_wide.cpp); below it,
// Algorithm D's word-by-word borrows, with the same results.
extern std::size_t delayed_carries_words;
// The same for the nine-digit schoolbook with AVX2, on signed 64-bit
// accumulators (division/schoolbook.cpp).
extern std::size_t nine_delayed_carries_words;
// Whether the nine-digit short division takes divisors from 2^32 on in
// steps of a machine word by Barrett's estimate (division/schoolbook.cpp);
// off, Algorithm D on the divisor's words of nine digits.
extern bool wide_divisor_steps;
// Divisors of two such words take a fixed reciprocal of the whole divisor
// for quotients of at least this many words (division/schoolbook_wide.cpp).
extern std::size_t two_word_reciprocal_words;

// Hexadecimal text (hex/read.cpp, hex/write.cpp): a piece of at most this
// many hexadecimal digits is converted through machine words; a longer one is
// split in two at a power 16^(leaf 2^i); by kernel set (indexed by Isa). With
// hex_reference set, both directions take the per-digit methods of hex.cpp
// instead (Horner's rule reading, one division by 16 per digit writing),
// which tests compare against. read_leaf_length and write_leaf_length give
// the leaves of the set in use.
extern std::size_t hex_read_leaf[3];
extern std::size_t hex_write_leaf[3];
// The longest leaf of a text written in halves (more than 2^4 leaves; by
// kernel set): its table of powers stays with the thread.
extern std::size_t hex_balanced_leaf[3];
std::size_t read_leaf_length();
std::size_t write_leaf_length();
extern bool hex_reference;
// Writing a text whose top power of sixteen has at least this many cells
// gives the cell store's shelf back to the C library once the top's powers
// are made and again after the top split (hex/write.cpp).
extern std::size_t hex_give_back_cells;
// Whether addition and subtraction settle their carries in the pass that
// combines the cells (add.cpp); off, the cells are combined first and one
// normalize settles them, with the same results.
extern bool fused_carries;
// Whether addition and subtraction of operands of at most 19 cells go through
// one machine word each (add.cpp), and products of operands of at most
// small_product_cells cells through machine words (words/small.h); off,
// through the cells, with the same results.
extern bool machine_words;

}  // namespace bigint_detail

#endif  // BIGINT_TUNING_H
