// The instruction sets that the library's kernels come in, and the one
// dispatch point that picks the set for every kernel: the cell kernels
// (cells/), the words written as cells (digits/put.cpp), the transforms
// (transform/), the packed-word schoolbook (words/), the hexadecimal leaves
// of 32-bit builds (hex/narrow_leaf.cpp) and the division's thresholds
// (division/).
// Isa::scalar is the portable set: the cell kernels and transforms in it take
// the vector unit that the target always has (SSE2 on x86, checked at run
// time on 32-bit builds; NEON for the transforms on 64-bit ARM), and so do
// the packed-word schoolbook's on x86-64 (SSE2); the rest are plain C++; the
// plain C++ kernels stay the reference of every set.
#ifndef BIGINT_ISA_H
#define BIGINT_ISA_H

#include <atomic>

namespace bigint_detail {

enum class Isa { scalar, avx2, avx512 };

// Whether this build has kernels for `isa` and the processor runs them. The
// vector sets exist for x86 with GCC or Clang (AVX-512 on x86-64 only) and
// are chosen at run time; the portable (scalar) set exists everywhere.
bool isa_available(Isa isa);

// The widest available set, unless `forced_isa` names another available one
// (tests and benchmarks run every set through the same work). As the
// switches of tuning.h, forced_isa is set only while no other thread uses the
// library, and only by set_forced_isa, which also drops the cell-kernel set
// resolved for the previous choice (cells/kernels.h) and the choice itself;
// *isa stays unchanged while it is forced. The choice is resolved on the
// first call after it was made and then read with one load and no guard: a
// relaxed atomic, as every thread that stores it stores the same value.
extern const Isa* forced_isa;
void set_forced_isa(const Isa* isa);
extern constinit std::atomic<int> chosen_isa_index;  // an Isa, or -1 unresolved
Isa resolve_chosen_isa();
inline Isa chosen_isa()
{
    const int chosen = chosen_isa_index.load(std::memory_order_relaxed);
    if (chosen >= 0) [[likely]]
        return static_cast<Isa>(chosen);
    return resolve_chosen_isa();
}

}  // namespace bigint_detail

#endif  // BIGINT_ISA_H
