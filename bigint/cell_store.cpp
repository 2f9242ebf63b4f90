// The shelf of released cell blocks, and the storage of a value's cells
// (Cells, bigint.h) over it.
//
// Blocks of up to 128 bytes come from operator new as asked. Blocks above
// that and below 64 KiB (a value of 33 to 16,383 cells, the everyday sizes)
// are rounded up to a quarter of a power of two (at most 25 % more) and, when
// released, kept in a small cache of the releasing thread (not on Windows),
// up to kCachedPerClass a class and kCachedBytes in all beside the one
// released last, for the next request of their class on that thread: x = a + b at 100 digits takes one block and
// releases one, and the C library's malloc and free took a quarter of its
// time. The cache takes no lock; a thread's cached blocks go back to
// operator delete when it ends. Larger ones are rounded up to a power
// of two, one size class per power, so that a released block fits every later
// request of its class. Rounding costs address space only: the pages beyond
// what a vector fills are never touched. Classes above kLargest are not kept
// (and not rounded). The shelf holds at most kPerClass blocks of a class and
// kShelfBytes in all (or the one block last released, when that is larger),
// so the process never keeps more than that after its numbers are gone; past either bound the block released longest ago goes
// back to the C library, so what stays is what the latest work used.
#include "bigint.h"
#include "storage/cell_block.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <new>
#include <utility>

namespace bigint_detail {

namespace {

constexpr int kSmallestLog = 16;  // 64 KiB
// 128 MiB: the accumulator of a 1.6 10^7-digit product, a transform of
// 2^23 points; with a largest class of 32 MiB every product from 4.2 10^6
// digits faulted its accumulator in afresh (92 ms instead of 72 at 4.24 10^6).
// On 64-bit builds 1 GiB (a quotient of 2.7 10^8 cells): a repeated division
// of 4 10^7 digits by 30 took 8,681 page faults a call with a largest class
// of 128 MiB, as its quotient's 160 MB came from the C library each time.
// Rounding costs address space only, which 32-bit builds keep.
constexpr int kLargestLog = sizeof(void*) >= 8 ? 30 : 27;
constexpr int kClasses = kLargestLog - kSmallestLog + 1;
constexpr int kPerClass = 4;
constexpr std::size_t kShelfBytes = std::size_t{1} << 28;  // 256 MiB, or one larger block

// One shelf for the whole process: blocks may be released by another thread
// than the one that took them. Each call holds the lock for a few
// instructions, and only blocks of 64 KiB and more ever come here.
struct Shelf {
    struct Slot {
        void* block;
        std::uint64_t released;  // when, on the shelf's own clock
    };
    std::mutex lock;
    Slot slots[kClasses][kPerClass];  // per class, oldest first
    int count[kClasses];
    std::size_t bytes;  // the blocks on the shelf, in all
    std::uint64_t clock;
    // Blocks taken for a request of the class below their own.
    struct Lent {
        void* block;
        int size_class;
    };
    Lent lent[8];

    Shelf() : slots{}, count{}, bytes(0), clock(0), lent{} {}
    ~Shelf();

    // Frees the oldest block of class c, which has one.
    void evict(int c)
    {
        ::operator delete(slots[c][0].block);
        for (int i = 1; i < count[c]; ++i)
            slots[c][i - 1] = slots[c][i];
        --count[c];
        bytes -= std::size_t{1} << (kSmallestLog + c);
    }

    // The class whose oldest block was released longest ago; -1 when empty.
    int stalest() const
    {
        int found = -1;
        for (int c = 0; c < kClasses; ++c) {
            if (count[c] > 0 && (found < 0 || slots[c][0].released < slots[found][0].released))
                found = c;
        }
        return found;
    }
};

// Set once the shelf is destroyed at exit: blocks released after that (by
// objects destroyed later) go straight back to operator delete. Constant
// initialized and trivially destroyed, so it may be read to the very end;
// atomic, as any thread still running then may read it while the exiting one
// sets it (relaxed: a reader that sees it set only skips the shelf).
std::atomic<bool> shelf_closed{false};

Shelf::~Shelf()
{
    for (int c = 0; c < kClasses; ++c)
        for (int i = 0; i < count[c]; ++i)
            ::operator delete(slots[c][i].block);
    shelf_closed.store(true, std::memory_order_relaxed);
}

Shelf& shelf()
{
    static Shelf s;
    return s;
}

// The class of a request: -1 when it is not kept, else c with the block
// 2^(kSmallestLog + c) bytes long.
int size_class(std::size_t bytes)
{
    if (bytes < (std::size_t{1} << kSmallestLog) || bytes > (std::size_t{1} << kLargestLog))
        return -1;
    int log = kSmallestLog;
    while ((std::size_t{1} << log) < bytes)
        ++log;
    return log - kSmallestLog;
}

std::size_t class_bytes(int c) { return std::size_t{1} << (kSmallestLog + c); }

// --- The per-thread cache of small blocks ---------------------------------------

// Not on Windows: there (MinGW's threads, under Wine at least) a thread's
// thread-local destructors were seen to run after join had returned, so that
// what a thread had cached was not given back by the time its joiner went on.
#if defined(_WIN32)
constexpr bool kSmallBlocksCached = false;
#else
constexpr bool kSmallBlocksCached = true;
#endif

constexpr std::size_t kCachedAbove = 128;
constexpr std::size_t kCachedBelow = std::size_t{1} << kSmallestLog;
constexpr int kCachedClasses = 4 * (kSmallestLog - 7);  // four a power, 2^7 to 2^16
constexpr int kCachedPerClass = 4;
constexpr std::size_t kCachedBytes = std::size_t{1} << 18;  // 256 KiB a thread

// The class of a request of kCachedAbove < bytes < kCachedBelow, and its
// block size: with 2^(log-1) < bytes <= 2^log, the least 2^(log-1) + q 2^(log-3)
// (q = 1..4) that holds it.
int cached_class(std::size_t bytes, std::size_t& block)
{
    const int log = static_cast<int>(std::bit_width(bytes - 1));
    const std::size_t half = std::size_t{1} << (log - 1);
    const std::size_t q = (bytes - half + (half >> 2) - 1) >> (log - 3);
    block = half + (q << (log - 3));
    return 4 * (log - 8) + static_cast<int>(q) - 1;
}

// A thread's cache. Its destructor, at thread exit, gives the blocks back
// and closes it: blocks released later (by objects of the thread destroyed
// after it) go straight to operator delete. The blocks live in the object
// that frees them, so that no other thread-local storage need outlive it
// (with emulated thread-local storage, as on MinGW, the storage of a
// trivially destroyed variable may go first).
//
// The block released last waits in `spare` with the size it was asked for,
// outside the classes: x = a + b takes a block for the result and then
// releases x's old one, of the same size when x held a value of the same
// length, so the next sum finds its block there without the class
// arithmetic (callgrind: 115 of the 473 instructions of a 100-digit sum went
// to taking and releasing through the classes).
struct SmallCache {
    void* slots[kCachedClasses][kCachedPerClass] = {};
    int count[kCachedClasses] = {};
    std::size_t bytes = 0;  // in the classes; the spare apart
    void* spare = nullptr;
    std::size_t spare_bytes = 0;
    bool closed = false;

    SmallCache() = default;
    SmallCache(const SmallCache&) = delete;
    SmallCache& operator=(const SmallCache&) = delete;
    ~SmallCache()
    {
        for (int c = 0; c < kCachedClasses; ++c) {
            for (int i = 0; i < count[c]; ++i)
                ::operator delete(slots[c][i]);
            count[c] = 0;
        }
        ::operator delete(spare);
        spare = nullptr;
        spare_bytes = 0;
        bytes = 0;
        closed = true;
        // Releases after this one read the stores above (objects of the
        // thread destroyed later): the fence keeps the compiler from
        // dropping them as stores to an object whose lifetime ends here.
        std::atomic_signal_fence(std::memory_order_seq_cst);
    }
};

SmallCache& small_cache()
{
    static thread_local SmallCache cache;
    return cache;
}

void* take_cached(std::size_t bytes)
{
    SmallCache& cache = small_cache();
    if (cache.spare_bytes == bytes) {  // the spare's size, not 0: there is one
        cache.spare_bytes = 0;
        return std::exchange(cache.spare, nullptr);
    }
    std::size_t block = 0;
    const int c = cached_class(bytes, block);
    if (std::size_t spare_block = 0;
        cache.spare != nullptr && cached_class(cache.spare_bytes, spare_block) == c) {
        cache.spare_bytes = 0;
        return std::exchange(cache.spare, nullptr);
    }
    if (cache.count[c] > 0) {
        cache.bytes -= block;
        return cache.slots[c][--cache.count[c]];
    }
    return ::operator new(block);
}

// Into the classes.
void file_cached(SmallCache& cache, void* p, std::size_t bytes) noexcept
{
    std::size_t block = 0;
    const int c = cached_class(bytes, block);
    if (cache.closed || cache.count[c] == kCachedPerClass || cache.bytes + block > kCachedBytes) {
        ::operator delete(p);
        return;
    }
    cache.slots[c][cache.count[c]++] = p;
    cache.bytes += block;
}

// p becomes the spare; the spare before it, if any, goes into the classes.
void give_cached(void* p, std::size_t bytes) noexcept
{
    SmallCache& cache = small_cache();
    if (cache.closed) {
        ::operator delete(p);
        return;
    }
    void* const before = std::exchange(cache.spare, p);
    const std::size_t before_bytes = std::exchange(cache.spare_bytes, bytes);
    if (before != nullptr)
        file_cached(cache, before, before_bytes);
}

// The shelf's side of take_cell_block and give_cell_block, apart from the
// cache's short path.
[[gnu::noinline]] void* take_shelved(std::size_t bytes);
[[gnu::noinline]] void give_shelved(void* block, std::size_t bytes) noexcept;

}  // namespace

bool small_blocks_cached() noexcept { return kSmallBlocksCached; }

void give_back_shelf() noexcept
{
    if (shelf_closed.load(std::memory_order_relaxed))
        return;
    Shelf& s = shelf();
    const std::lock_guard<std::mutex> hold(s.lock);
    for (int c = 0; c < kClasses; ++c)
        while (s.count[c] > 0)
            s.evict(c);
}

void* take_cell_block(std::size_t bytes)
{
    if (kSmallBlocksCached && bytes > kCachedAbove && bytes < kCachedBelow)
        return take_cached(bytes);
    return take_shelved(bytes);
}

void give_cell_block(void* block, std::size_t bytes) noexcept
{
    if (kSmallBlocksCached && bytes > kCachedAbove && bytes < kCachedBelow)
        give_cached(block, bytes);
    else
        give_shelved(block, bytes);
}

namespace {

void* take_shelved(std::size_t bytes)
{
    const int c = size_class(bytes);
    if (c < 0)
        return ::operator new(bytes);
    if (!shelf_closed.load(std::memory_order_relaxed)) {
        Shelf& s = shelf();
        const std::lock_guard<std::mutex> hold(s.lock);
        if (s.count[c] > 0) {  // the newest, most likely still in a cache
            s.bytes -= class_bytes(c);
            return s.slots[c][--s.count[c]].block;
        }
        // A miss. A block of the next class serves it with its pages already
        // resident (noted as lent, so that it goes back to its own class);
        // failing that, the smaller classes' blocks go back to the C library
        // before a new block is taken, so that their pages may serve it or
        // what follows. The peak resident memory is what the blocks ever
        // touched, not what is live: a 2 10^6 by 10^6-digit division peaked
        // at 35.6 MB, 34.0 with the smaller blocks given back, 33.0 with both.
        if (c + 1 < kClasses && s.count[c + 1] > 0) {
            for (Shelf::Lent& l : s.lent) {
                if (l.block == nullptr) {
                    s.bytes -= class_bytes(c + 1);
                    l = {s.slots[c + 1][--s.count[c + 1]].block, c + 1};
                    return l.block;
                }
            }
        }
        for (int i = 0; i < c; ++i)
            while (s.count[i] > 0)
                s.evict(i);
    }
    return ::operator new(class_bytes(c));
}

void give_shelved(void* block, std::size_t bytes) noexcept
{
    int c = size_class(bytes);
    if (c >= 0 && !shelf_closed.load(std::memory_order_relaxed)) {
        Shelf& s = shelf();
        const std::lock_guard<std::mutex> hold(s.lock);
        for (Shelf::Lent& l : s.lent) {
            if (l.block == block) {
                c = l.size_class;
                l.block = nullptr;
                break;
            }
        }
        if (s.count[c] == kPerClass)
            s.evict(c);
        s.slots[c][s.count[c]++] = {block, ++s.clock};
        s.bytes += class_bytes(c);
        // A block larger than the bound stays alone, the newest.
        while (s.bytes > std::max(kShelfBytes, class_bytes(c)))
            s.evict(s.stalest());
        return;
    }
    ::operator delete(block);
}

}  // namespace

// --- Cells --------------------------------------------------------------------

void Cells::grow(std::size_t n)
{
    reallocate(std::max(n, 2 * capacity_));
}

void Cells::reallocate(std::size_t n)
{
    auto* block = static_cast<std::int32_t*>(take_cell_block(n * sizeof(std::int32_t)));
    std::copy(data_, data_ + size_, block);
    if (!is_inline())
        release();
    data_ = block;
    capacity_ = n;
}

void Cells::release() noexcept
{
    give_cell_block(data_, capacity_ * sizeof(std::int32_t));
}

void Cells::open(std::size_t i, std::size_t k)
{
    assert(i <= size_);
    if (size_ + k > capacity_)
        grow(size_ + k);
    std::copy_backward(data_ + i, data_ + size_, data_ + size_ + k);
    size_ += k;
}

void Cells::swap(Cells& other) noexcept
{
    if (&other == this)
        return;
    if (!is_inline() && !other.is_inline()) {
        std::swap(data_, other.data_);
        std::swap(size_, other.size_);
        std::swap(capacity_, other.capacity_);
        return;
    }
    Cells held(std::move(other));
    other.take(*this);
    take(held);
}

}  // namespace bigint_detail
