// The kernel sets for tests that run the same work on each: their names, and
// one forced for a scope, restored however the scope is left (a failed
// ASSERT included), so that no later test runs on a set it did not choose.
#ifndef TESTS_KERNEL_SETS_H
#define TESTS_KERNEL_SETS_H

#include "isa.h"

inline constexpr bigint_detail::Isa kKernelSets[] = {
    bigint_detail::Isa::scalar, bigint_detail::Isa::avx2, bigint_detail::Isa::avx512};

inline const char* isa_name(bigint_detail::Isa isa)
{
    using bigint_detail::Isa;
    return isa == Isa::avx512 ? "avx512" : isa == Isa::avx2 ? "avx2" : "scalar";
}

class ForcedIsa {
public:
    explicit ForcedIsa(bigint_detail::Isa isa) : saved_(bigint_detail::forced_isa), isa_(isa)
    {
        bigint_detail::forced_isa = &isa_;
    }
    ~ForcedIsa() { bigint_detail::forced_isa = saved_; }
    ForcedIsa(const ForcedIsa&) = delete;
    ForcedIsa& operator=(const ForcedIsa&) = delete;

private:
    const bigint_detail::Isa* saved_;
    bigint_detail::Isa isa_;
};

#endif  // TESTS_KERNEL_SETS_H
