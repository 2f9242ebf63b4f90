// The one dispatch point of the cell kernels: the set for each kernel set of
// isa.h. The portable set takes the vector unit that the target always has
// (SSE2 on x86, asked of the processor on 32-bit builds; NEON on 64-bit ARM),
// and plain C++ (cells/portable.cpp) elsewhere.
#include "config.h"
#include "cells/kernels.h"
#include "cells/sets.h"

namespace bigint_detail {
namespace {

const CellKernels& baseline()
{
#if defined(BIGINT_X86_KERNELS) && (defined(__x86_64__) || defined(__SSE2__))
    return *sse2_cell_kernels();
#elif defined(BIGINT_X86_KERNELS)
    static const CellKernels& chosen =
        __builtin_cpu_supports("sse2") ? *sse2_cell_kernels() : portable_cell_kernels();
    return chosen;
#elif defined(BIGINT_NEON_KERNELS)
    return *neon_cell_kernels();
#else
    return portable_cell_kernels();
#endif
}

// Indexed by Isa; a set the build lacks falls back on the portable one.
const CellKernels* const* table()
{
    static const CellKernels* const sets[] = {
        &baseline(), avx2_cell_kernels() != nullptr ? avx2_cell_kernels() : &baseline(),
        avx512_cell_kernels() != nullptr ? avx512_cell_kernels() : &baseline()};
    return sets;
}

}  // namespace

const CellKernels& cell_kernels(Isa isa) { return *table()[static_cast<int>(isa)]; }

constinit std::atomic<const CellKernels*> chosen_cell_kernels{nullptr};

const CellKernels& resolve_cell_kernels()
{
    const CellKernels& chosen = cell_kernels(chosen_isa());
    chosen_cell_kernels.store(&chosen, std::memory_order_relaxed);
    return chosen;
}

}  // namespace bigint_detail
