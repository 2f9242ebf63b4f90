// The kernel sets for tests that run the same work on each: their names, and
// one forced for a scope.
#ifndef TESTS_KERNEL_SETS_H
#define TESTS_KERNEL_SETS_H

#include "forced.h"
#include "isa.h"

inline constexpr bigint_detail::Isa kKernelSets[] = {
    bigint_detail::Isa::scalar, bigint_detail::Isa::avx2, bigint_detail::Isa::avx512};

inline const char* isa_name(bigint_detail::Isa isa)
{
    using bigint_detail::Isa;
    return isa == Isa::avx512 ? "avx512" : isa == Isa::avx2 ? "avx2" : "scalar";
}

// The kernel set `isa` for one scope.
class ForcedIsa {
public:
    explicit ForcedIsa(bigint_detail::Isa isa) : isa_(isa), previous_(bigint_detail::forced_isa)
    {
        bigint_detail::set_forced_isa(&isa_);
    }
    ~ForcedIsa() { bigint_detail::set_forced_isa(previous_); }
    ForcedIsa(const ForcedIsa&) = delete;
    ForcedIsa& operator=(const ForcedIsa&) = delete;

private:
    bigint_detail::Isa isa_;
    const bigint_detail::Isa* previous_;
};

#endif  // TESTS_KERNEL_SETS_H
