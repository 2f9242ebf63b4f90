// Blocks of the cell store (cell_store.cpp), for the values' cells and the
// kernels' buffers. Private to the library.
//
// Blocks from 64 KiB up are rounded up to a power of two and, when released,
// kept on a shelf (one for the process, safe from any thread) for the next
// block of the same size, up to a bounded total, instead of going back to the
// C library. A computation that builds numbers of the same sizes again and
// again then finds its storage already in memory rather than having it
// unmapped and faulted in anew each time.
#ifndef BIGINT_STORAGE_CELL_BLOCK_H
#define BIGINT_STORAGE_CELL_BLOCK_H

#include <cstddef>
#include <new>
#include <utility>

namespace bigint_detail {

void* take_cell_block(std::size_t bytes);
void give_cell_block(void* block, std::size_t bytes) noexcept;
// Every block on the shelf goes back to the C library (blocks lent out stay
// with their holders). For one long computation whose next requests no block
// kept from its earlier steps would serve: their pages are then given back
// rather than kept resident beside the new ones.
void give_back_shelf() noexcept;
// Whether blocks of 129 bytes to 64 KiB are kept by the releasing thread
// for its next request of their size class (cell_store.cpp).
bool small_blocks_cached() noexcept;

// An allocator over the cell store for the kernels' vectors. Elements made
// without a value (resize without one) are left unset: buffers that the
// kernels write in full are not zeroed first.
template <class T>
struct CellAllocator {
    using value_type = T;
    CellAllocator() noexcept = default;
    template <class U>
    CellAllocator(const CellAllocator<U>&) noexcept {}
    T* allocate(std::size_t n) { return static_cast<T*>(take_cell_block(n * sizeof(T))); }
    void deallocate(T* p, std::size_t n) noexcept { give_cell_block(p, n * sizeof(T)); }
    template <class U>
    void construct(U* p) noexcept
    {
        ::new (static_cast<void*>(p)) U;
    }
    template <class U, class... Args>
    void construct(U* p, Args&&... args)
    {
        ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }
    template <class U>
    bool operator==(const CellAllocator<U>&) const noexcept { return true; }
    template <class U>
    bool operator!=(const CellAllocator<U>&) const noexcept { return false; }
};

}  // namespace bigint_detail

#endif  // BIGINT_STORAGE_CELL_BLOCK_H
