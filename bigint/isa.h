// The instruction sets that the library's kernels come in, and the one
// dispatch point that picks the set for every kernel: the transforms
// (transform/) and the packed-word schoolbook (words/).
#ifndef BIGINT_ISA_H
#define BIGINT_ISA_H

namespace bigint_detail {

enum class Isa { scalar, avx2, avx512 };

// Whether this build has kernels for `isa` and the processor runs them. The
// vector sets exist for x86 with GCC or Clang (AVX-512 on x86-64 only) and
// are chosen at run time; the portable (scalar) set exists everywhere.
bool isa_available(Isa isa);

// The widest available set, unless `forced_isa` names another available one
// (tests and benchmarks run every set through the same work).
Isa chosen_isa();
extern const Isa* forced_isa;

}  // namespace bigint_detail

#endif  // BIGINT_ISA_H
