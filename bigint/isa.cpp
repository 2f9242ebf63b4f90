// The choice of kernels for the processor at hand.
#include "config.h"
#include "isa.h"
#include "cells/kernels.h"

namespace bigint_detail {

bool isa_available(Isa isa)
{
    switch (isa) {
    case Isa::avx512:
#if defined(BIGINT_X86_64_KERNELS)
        return __builtin_cpu_supports("avx512f");
#else
        return false;
#endif
    case Isa::avx2:
#if defined(BIGINT_X86_KERNELS)
        return __builtin_cpu_supports("avx2");
#else
        return false;
#endif
    case Isa::scalar:
        break;
    }
    return true;
}

const Isa* forced_isa = nullptr;

// Both caches must be emptied here: with the old index left in place, chosen_isa() would go on
// returning the previous set.
void set_forced_isa(const Isa* isa)
{
    forced_isa = isa;
    chosen_isa_index.store(-1, std::memory_order_relaxed);
    chosen_cell_kernels.store(nullptr, std::memory_order_relaxed);
}

// Constant initialization lets even another file's static initializer read -1; a zero would pass
// for Isa::scalar.
constinit std::atomic<int> chosen_isa_index{-1};

Isa resolve_chosen_isa()
{
    static const Isa widest = isa_available(Isa::avx512) ? Isa::avx512
                              : isa_available(Isa::avx2) ? Isa::avx2
                                                         : Isa::scalar;
    // A forced set that is unavailable gives way silently to the widest, so forcing avx512 on an
    // AVX2-only processor yields avx2.
    const Isa chosen = forced_isa != nullptr && isa_available(*forced_isa) ? *forced_isa : widest;
    chosen_isa_index.store(static_cast<int>(chosen), std::memory_order_relaxed);
    return chosen;
}

}  // namespace bigint_detail
