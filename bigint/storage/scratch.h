// Working space for a step that needs a few words of its own. Private to the
// library.
#ifndef BIGINT_STORAGE_SCRATCH_H
#define BIGINT_STORAGE_SCRATCH_H

#include "storage/cell_block.h"

#include <cstddef>
#include <vector>

namespace bigint_detail {

// n values of T, uninitialized, on the stack when n <= N, so that a step of
// everyday size takes no heap block of its own; larger ones from the cell
// store, whose shelf keeps a long division's words for the next division of
// its size (from the C library, each call faulted them in afresh: 8,681 page
// faults a call for 4 10^7 digits by 30).
template <class T, std::size_t N>
class Scratch {
public:
    explicit Scratch(std::size_t n)
    {
        if (n > N)
            heap_.resize(n);
    }
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;
    T* data() { return heap_.empty() ? local_ : heap_.data(); }

private:
    T local_[N];
    std::vector<T, CellAllocator<T>> heap_;
};

}  // namespace bigint_detail

#endif  // BIGINT_STORAGE_SCRATCH_H
