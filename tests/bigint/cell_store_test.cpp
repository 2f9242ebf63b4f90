// The storage of cells: a value's cells inside the object up to
// kInlineCells and in a block beyond, with no allocation for short values;
// large blocks kept on the shelf and served again for their size class, what
// leaves the shelf and when, and its use from several threads.
#include "bigint_probe.h"
#include "random_operands.h"
#include "storage/cell_block.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <thread>
#include <vector>

using bigint_detail::give_back_shelf;
using bigint_detail::give_cell_block;
using bigint_detail::take_cell_block;

// The blocks the shelf hands back to the C library, seen through this
// program's own global operator new and delete: while `watching`, every
// pointer deleted is noted, in order (into a fixed array, so that noting
// allocates nothing).
namespace {
constexpr int kNotes = 1024;
std::atomic<bool> watching{false};
void* freed[kNotes];
std::atomic<int> freed_count{0};

void note_freed(void* p)
{
    if (watching.load() && p != nullptr) {
        const int i = freed_count.fetch_add(1);
        if (i < kNotes)
            freed[i] = p;
    }
}

// Which of `blocks` were deleted since the last call, in the order they
// were (the test's own small allocations come and go meanwhile); noting
// starts afresh.
std::vector<void*> freed_of(const std::vector<void*>& blocks)
{
    watching = false;
    const int n = std::min(freed_count.exchange(0), kNotes);
    std::vector<void*> seen;
    for (int i = 0; i < n; ++i)
        if (std::find(blocks.begin(), blocks.end(), freed[i]) != blocks.end())
            seen.push_back(freed[i]);
    watching = true;
    return seen;
}
}  // namespace

// Every operator new of the process, counted.
std::atomic<long> allocations{0};
// While positive, counted down by each operator new; the one that takes it
// to zero throws std::bad_alloc.
std::atomic<long> fail_countdown{0};

// The replacements below pair malloc with free, but GCC 12, once it inlines
// them, sees a pointer from operator new reach free and warns of a mismatch
// that is not one.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif
void* operator new(std::size_t bytes)
{
    allocations.fetch_add(1);
    if (fail_countdown.load() > 0 && fail_countdown.fetch_sub(1) == 1)
        throw std::bad_alloc();
    if (void* p = std::malloc(bytes != 0 ? bytes : 1))
        return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept
{
    note_freed(p);
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept
{
    note_freed(p);
    std::free(p);
}
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

namespace {
constexpr std::size_t kMiB = std::size_t{1} << 20;
constexpr std::size_t kCapped = 128 * kMiB;  // two fill the shelf's 256 MiB
// The largest block kept: on 64-bit builds larger than the cap, where it
// stays alone.
constexpr std::size_t kLargest = sizeof(void*) >= 8 ? 1024 * kMiB : kCapped;

// Leaves the shelf empty, whatever earlier tests left on it: two blocks of
// 128 MiB fill it to its 256 MiB, so every older block leaves, and taking
// them back empties it. They came from operator new and go back there.
void empty_shelf()
{
    void* a = take_cell_block(kCapped);
    void* b = take_cell_block(kCapped);
    give_cell_block(a, kCapped);
    give_cell_block(b, kCapped);
    ::operator delete(take_cell_block(kCapped));
    ::operator delete(take_cell_block(kCapped));
}

// Stops noting at the end of a scope.
struct Watch {
    Watch() { freed_of({}); }
    ~Watch() { watching = false; }
};
}  // namespace

TEST(CellStore, ReleasedBlockServesEveryRequestOfItsClass)
{
    // 100,000 bytes round up to a 2^17-byte block, so the same block must
    // hold a later request of exactly 2^17 bytes (the write below is checked
    // by the sanitizer build).
    void* a = take_cell_block(100000);
    give_cell_block(a, 100000);
    void* b = take_cell_block(1 << 17);
    EXPECT_EQ(b, a);
    std::memset(b, 0xA5, 1 << 17);
    // The next class up is a different block; a is still in use as b.
    void* c = take_cell_block((1 << 17) + 1);
    EXPECT_NE(c, a);
    std::memset(c, 0x5A, (1 << 17) + 1);
    give_cell_block(c, (1 << 17) + 1);
    give_cell_block(b, 1 << 17);
}

// Past a class's four places or the shelf's 256 MiB, the block released
// longest ago leaves (back to operator delete, and only it); the newest are
// served first.
TEST(CellStore, KeepsTheLatestBlocksWithinItsBounds)
{
    empty_shelf();
    Watch watch;
    // The largest class is kept (alone, past the cap); a byte more is not.
    void* top = take_cell_block(kLargest);
    void* over = take_cell_block(kLargest + 1);
    give_cell_block(over, kLargest + 1);
    give_cell_block(top, kLargest);
    EXPECT_EQ(freed_of({top, over}), std::vector<void*>{over});
    EXPECT_EQ(take_cell_block(kLargest), top);
    give_cell_block(top, kLargest);
    empty_shelf();
    freed_of({});
    const std::size_t small_bytes = 16 * kMiB;  // a sixteenth of the cap
    void* b[5];
    for (auto& p : b)
        p = take_cell_block(small_bytes);
    const std::vector<void*> small(std::begin(b), std::end(b));
    for (int i = 0; i < 4; ++i)
        give_cell_block(b[i], small_bytes);
    EXPECT_TRUE(freed_of(small).empty()) << "a class holds four blocks";
    give_cell_block(b[4], small_bytes);
    EXPECT_EQ(freed_of(small), std::vector<void*>{b[0]}) << "the fifth gives way to the oldest";
    for (int i = 4; i >= 1; --i) {
        void* p = take_cell_block(small_bytes);
        EXPECT_EQ(p, b[i]) << "place " << i;
        b[i] = p;
    }
    // Three 64 MiB blocks with the 16 MiB ones back on the shelf: 256 MiB, at
    // its cap, all kept. A fourth passes the cap: the 16 MiB blocks, released
    // first, are the ones to go, oldest first, until the total is back at it.
    const std::size_t big_bytes = 64 * kMiB;
    void* big[4];
    for (auto& p : big)
        p = take_cell_block(big_bytes);
    for (int i = 1; i <= 4; ++i)
        give_cell_block(b[i], small_bytes);
    for (int i = 0; i < 3; ++i)
        give_cell_block(big[i], big_bytes);
    std::vector<void*> all(std::begin(b) + 1, std::end(b));
    all.insert(all.end(), std::begin(big), std::end(big));
    EXPECT_TRUE(freed_of(all).empty()) << "exactly at the cap";
    give_cell_block(big[3], big_bytes);
    EXPECT_EQ(freed_of(all), (std::vector<void*>{b[1], b[2], b[3], b[4]}));
    for (int i = 3; i >= 0; --i)
        EXPECT_EQ(take_cell_block(big_bytes), big[i]) << "big place " << i;
    for (auto* p : big)
        give_cell_block(p, big_bytes);
}

// The cap makes room by age, not by size: a small block passing it sends
// the largest one back when that was released longest ago, and stays.
TEST(CellStore, CapEvictsTheStalestBlockWhateverItsSize)
{
    empty_shelf();
    Watch watch;
    void* big[2] = {take_cell_block(kCapped), take_cell_block(kCapped)};
    void* small = take_cell_block(64 * 1024);
    give_cell_block(big[0], kCapped);
    give_cell_block(big[1], kCapped);
    give_cell_block(small, 64 * 1024);
    EXPECT_EQ(freed_of({big[0], big[1], small}), std::vector<void*>{big[0]});
    EXPECT_EQ(take_cell_block(64 * 1024), small);
    EXPECT_EQ(take_cell_block(kCapped), big[1]);
    give_cell_block(small, 64 * 1024);
    give_cell_block(big[1], kCapped);
}

// A miss takes a block of the next class up, which goes back to its own
// class; with none there, the smaller classes' blocks leave before a new
// block is taken, and larger ones stay.
TEST(CellStore, MissBorrowsTheNextClassOrGivesSmallerBlocksBack)
{
    empty_shelf();
    Watch watch;
    void* small = take_cell_block(64 * 1024);
    void* next = take_cell_block(2 * kMiB);
    void* large = take_cell_block(16 * kMiB);
    give_cell_block(small, 64 * 1024);
    give_cell_block(next, 2 * kMiB);
    give_cell_block(large, 16 * kMiB);
    void* lent = take_cell_block(kMiB);
    EXPECT_EQ(lent, next);
    std::memset(lent, 0x5A, kMiB);
    give_cell_block(lent, kMiB);
    EXPECT_EQ(take_cell_block(2 * kMiB), next) << "back in its own class";
    EXPECT_TRUE(freed_of({small, next, large}).empty());
    void* fresh = take_cell_block(4 * kMiB);
    EXPECT_EQ(freed_of({small, next, large}), std::vector<void*>{small});
    EXPECT_EQ(take_cell_block(16 * kMiB), large);
    give_cell_block(fresh, 4 * kMiB);
    give_cell_block(next, 2 * kMiB);
    give_cell_block(large, 16 * kMiB);
}

// Giving the shelf back frees every block on it, of every class, and none
// that is lent out or in use; the next request takes a new block.
TEST(CellStore, GiveBackShelfFreesItsBlocksOnly)
{
    empty_shelf();
    Watch watch;
    void* small = take_cell_block(64 * 1024);
    void* next = take_cell_block(2 * kMiB);
    void* large = take_cell_block(16 * kMiB);
    void* held = take_cell_block(16 * kMiB);
    give_cell_block(small, 64 * 1024);
    give_cell_block(next, 2 * kMiB);
    give_cell_block(large, 16 * kMiB);
    void* lent = take_cell_block(kMiB);  // next, lent for the class below
    ASSERT_EQ(lent, next);
    give_back_shelf();
    EXPECT_EQ(freed_of({small, next, large, held}), (std::vector<void*>{small, large}));
    give_cell_block(lent, kMiB);
    EXPECT_EQ(take_cell_block(2 * kMiB), next) << "a lent block still goes back to its class";
    give_cell_block(next, 2 * kMiB);
    give_cell_block(held, 16 * kMiB);
}

// A number in thread storage is destroyed at thread exit, after the thread's
// transforms and products; a thread may also release blocks another took.
// Nothing may crash or leak (the sanitizer build checks the latter).
TEST(CellStore, NumbersOfOtherThreadsAndAtThreadExit)
{
    const std::string text = "1" + std::string(40000, '7');
    std::string seen;
    BigInt handed;
    std::thread worker([&] {
        thread_local BigInt late;
        set_decimal(late, text);
        BigInt square;
        square = late;
        square *= late;
        handed = square;  // released later by the main thread
        seen = decimal(late);
    });
    worker.join();
    EXPECT_EQ(seen, text);
    BigInt want = from_decimal(text);
    want *= want;
    EXPECT_TRUE(handed == want);
}

// Blocks of 129 bytes to 64 KiB are kept by the thread that releases them:
// each class serves every request of its class (the writes are checked by
// the sanitizer build), a value operator repeated at an everyday size takes
// no allocation once its blocks are cached, and what a thread keeps goes back
// to operator delete when it ends.
TEST(CellStore, SmallBlocksCachedPerThread)
{
    if (!bigint_detail::small_blocks_cached())
        GTEST_SKIP() << "this build keeps no small blocks per thread";
    std::thread worker([] {
        // 1,000 bytes round up to 1,024 (a quarter of 2^11 past 2^10), so
        // a later request of 1,024 takes the same block, and one of 1,025
        // another.
        void* a = take_cell_block(1000);
        give_cell_block(a, 1000);
        void* b = take_cell_block(1024);
        EXPECT_EQ(b, a);
        std::memset(b, 0xA5, 1024);
        void* c = take_cell_block(1025);
        EXPECT_NE(c, a);
        std::memset(c, 0x5A, 1025);
        give_cell_block(c, 1025);
        give_cell_block(b, 1024);

        RandomOperands rnd;
        for (std::size_t n : {std::size_t{49}, std::size_t{300}, std::size_t{3000}}) {
            SCOPED_TRACE(n);
            const BigInt x = from_decimal(rnd.signed_text(n)), y = from_decimal(rnd.signed_text(n));
            BigInt s;
            for (int k = 0; k < 3; ++k)
                s = x + y;
            const long before = allocations.load();
            for (int k = 0; k < 10; ++k) {
                s = x + y;
                s = x - y;
            }
            EXPECT_EQ(allocations.load(), before);
        }
    });
    worker.join();
    // A thread's cached blocks are deleted at its exit.
    Watch watch;
    std::vector<void*> kept;
    std::thread second([&] {
        for (std::size_t bytes : {200, 5000, 40000})
            kept.push_back(take_cell_block(bytes));
        give_cell_block(kept[0], 200);
        give_cell_block(kept[1], 5000);
        give_cell_block(kept[2], 40000);
        EXPECT_TRUE(freed_of(kept).empty());
    });
    second.join();
    std::vector<void*> deleted = freed_of(kept);
    std::sort(deleted.begin(), deleted.end());
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(deleted, kept);
}

// A value of the thread made before its first block is destroyed after the
// thread's cache: its release finds the cache closed and deletes the block
// (when the compiler had dropped the cache's closing stores, as stores to an
// object at the end of its life, the block went into the dead cache, and the
// block the cache had freed last could be freed again).
TEST(CellStore, ReleaseAfterTheThreadsCacheClosed)
{
    if (!bigint_detail::small_blocks_cached())
        GTEST_SKIP() << "this build keeps no small blocks per thread";
    Watch watch;
    std::vector<void*> blocks;
    std::thread worker([&] {
        thread_local BigInt late;  // constructed before the cache, destroyed after it
        late = from_decimal(std::string(300, '7'));
        blocks.push_back(BigIntProbe::digits(late).data());
        const BigInt x = from_decimal(std::string(200, '3'));
        BigInt y;
        for (int k = 0; k < 3; ++k)
            y = x + x;  // the last block released waits for the next request
        EXPECT_EQ(decimal(y), std::string(200, '6'));
    });
    worker.join();
    EXPECT_EQ(freed_of(blocks), blocks);
}

// x *= y lends x's old cells to a long product, which overwrites them: an
// allocation that fails at any point of the product must still leave x as
// it was. Each allocation in turn fails, until the product needs no more.
// At 10^5 digits the product is wrapped: its top columns allocate (the cell
// shelf serves the rest once the first product has released its blocks) and
// must run before x's cells are overwritten. x as long as y, squared, and
// shorter than y (whose cells are then read first).
TEST(CellStore, ProductThatRunsOutOfMemoryKeepsItsReceiver)
{
    RandomOperands rnd(31);
    const BigInt a = from_decimal(rnd.digits(100000)), b = from_decimal(rnd.digits(100000));
    const BigInt shorter = from_decimal(rnd.digits(99800));
    const struct {
        const BigInt *x, *y;  // y null: x *= x
    } cases[] = {{&a, &b}, {&a, nullptr}, {&shorter, &b}};
    for (const auto& c : cases) {
        BigInt want = *c.x;
        want *= c.y != nullptr ? *c.y : want;
        bool threw = true;
        for (long k = 1; threw; ++k) {
            BigInt x = *c.x;
            fail_countdown = k;
            try {
                if (c.y == nullptr)
                    x *= x;
                else
                    x *= *c.y;
                threw = false;
            } catch (const std::bad_alloc&) {
                EXPECT_TRUE(x == *c.x) << "allocation " << k << " failed";
            }
            fail_countdown = 0;
            if (!threw) {
                EXPECT_TRUE(x == want);
            }
        }
    }
}

// A long division by Newton's path (its wrapped products, the reciprocal's
// levels, the corrections) that runs out of memory at any allocation leaves
// the receiver of x.divide(b, r) as it was, and the next division is exact.
// The shelf is emptied before each try, so that its blocks of 64 KiB and
// more come from operator new.
TEST(CellStore, DivisionThatRunsOutOfMemoryKeepsItsReceiver)
{
    RandomOperands rnd(32);
    const BigInt a = from_decimal(rnd.digits(40000)), b = from_decimal(rnd.digits(20000));
    BigInt want = a, want_r;
    want.divide(b, want_r);
    bool threw = true;
    long k = 1;
    for (; threw; ++k) {
        BigInt x = a, r;
        empty_shelf();
        fail_countdown = k;
        try {
            x.divide(b, r);
            threw = false;
        } catch (const std::bad_alloc&) {
            EXPECT_TRUE(x == a) << "allocation " << k << " failed";
        }
        fail_countdown = 0;
        if (!threw) {
            EXPECT_TRUE(x == want && r == want_r);
        }
    }
    EXPECT_GT(k, 2) << "allocations of the division failed";
    BigInt x = a, r;
    x.divide(b, r);
    EXPECT_TRUE(x == want && r == want_r);
}

// --- A value's cells ----------------------------------------------------------

namespace {

using bigint_detail::Cells;
constexpr std::size_t kInline = Cells::kInlineCells;

Cells counting(std::size_t n, std::int32_t from = 0)
{
    Cells c;
    for (std::size_t i = 0; i < n; ++i)
        c.push_back(from + static_cast<std::int32_t>(i));
    return c;
}

std::vector<std::int32_t> contents(const Cells& c) { return {c.begin(), c.end()}; }

}  // namespace

TEST(Cells, InlineUpToTheirCapacityAndInABlockBeyond)
{
    Cells c = counting(kInline);
    EXPECT_TRUE(c.is_inline());
    EXPECT_EQ(c.capacity(), kInline);
    c.push_back(-1);  // one past: a block, the cells carried over
    EXPECT_FALSE(c.is_inline());
    EXPECT_GE(c.capacity(), kInline + 1);
    std::vector<std::int32_t> want = contents(counting(kInline));
    want.push_back(-1);
    EXPECT_EQ(contents(c), want);
    c.resize(3);  // shrinking keeps the block
    EXPECT_FALSE(c.is_inline());
    EXPECT_EQ(contents(c), (std::vector<std::int32_t>{0, 1, 2}));
}

TEST(Cells, MovesLeaveTheSourceEmptyAndCopiesAreEqual)
{
    for (std::size_t n : {std::size_t{0}, std::size_t{1}, std::size_t{7}, std::size_t{9}, kInline,
                          kInline + 1, 5 * kInline}) {
        SCOPED_TRACE(n);
        const std::vector<std::int32_t> want = contents(counting(n, 3));
        Cells source = counting(n, 3);
        Cells copy(source);
        EXPECT_EQ(contents(copy), want);
        Cells moved(std::move(source));
        EXPECT_EQ(contents(moved), want);
        EXPECT_TRUE(source.empty());
        EXPECT_TRUE(source.is_inline());
        // Into an inline receiver and into one with a block of its own.
        for (std::size_t r : {std::size_t{2}, 3 * kInline}) {
            Cells receiver = counting(r, 100);
            receiver = std::move(moved);
            EXPECT_EQ(contents(receiver), want);
            EXPECT_TRUE(moved.empty());
            moved = receiver;  // copy back for the next round
        }
        Cells& self = moved;
        moved = std::move(self);
        EXPECT_EQ(contents(moved), want);
    }
}

TEST(Cells, SwapInlineAndBlockInEveryPairing)
{
    for (std::size_t n : {std::size_t{4}, 2 * kInline})
        for (std::size_t m : {std::size_t{6}, 3 * kInline}) {
            SCOPED_TRACE(std::to_string(n) + " and " + std::to_string(m));
            Cells a = counting(n, 1), b = counting(m, 500);
            a.swap(b);
            EXPECT_EQ(contents(a), contents(counting(m, 500)));
            EXPECT_EQ(contents(b), contents(counting(n, 1)));
            Cells().swap(a);  // a temporary takes the cells away
            EXPECT_TRUE(a.empty());
        }
}

TEST(Cells, InsertEraseAndAssignAcrossTheInlineLimit)
{
    Cells c = counting(kInline - 2);
    const std::vector<std::int32_t> front{-3, -2, -1, -7};
    c.insert(c.begin(), front.begin(), front.end());  // grows into a block
    std::vector<std::int32_t> want = front;
    const std::vector<std::int32_t> rest = contents(counting(kInline - 2));
    want.insert(want.end(), rest.begin(), rest.end());
    EXPECT_EQ(contents(c), want);
    c.insert(c.begin() + 1, 42);
    want.insert(want.begin() + 1, 42);
    EXPECT_EQ(contents(c), want);
    c.erase(c.begin(), c.begin() + 3);
    want.erase(want.begin(), want.begin() + 3);
    EXPECT_EQ(contents(c), want);
    c.assign(5, 9);
    EXPECT_EQ(contents(c), (std::vector<std::int32_t>(5, 9)));
    c.resize(8, 4);
    EXPECT_EQ(contents(c), (std::vector<std::int32_t>{9, 9, 9, 9, 9, 4, 4, 4}));
    c.assign(want.rbegin(), want.rend());
    EXPECT_EQ(contents(c), (std::vector<std::int32_t>(want.rbegin(), want.rend())));
}

// Values of up to kInlineCells digits are made, copied, moved, combined and
// destroyed without one allocation, by the in-place operations and by the
// value operators alike.
TEST(Cells, ShortValuesTakeNoAllocation)
{
    RandomOperands rnd;
    for (std::size_t n : {std::size_t{1}, std::size_t{10}, std::size_t{19}, std::size_t{20},
                          kInline / 2}) {
        SCOPED_TRACE(n);
        const BigInt a = from_decimal(rnd.signed_text(n)), b = from_decimal(rnd.signed_text(n));
        bool ordered = false;
        const long before = allocations.load();
        {
            BigInt x;
            x = a;
            x += b;
            x -= a;
            x *= x;  // up to 2n cells
            BigInt y(std::move(x));
            x = std::move(y);
            BigInt s = a + b, d = a - b, p = a * b;
            x = std::move(p);
            ordered = (a < b) == (b > a) && !(s == d && a != a);
        }
        EXPECT_EQ(allocations.load(), before);
        EXPECT_TRUE(ordered);
    }
}

// A value that outgrows its inline cells inside an operation moves into a
// block and keeps it when it shrinks back, with the value exact throughout.
TEST(Cells, ValuesGrowFromInlineCellsToABlockAndShrinkBack)
{
    const std::string nines(kInline, '9');
    BigInt x = from_decimal(nines), one = from_int(1);
    ASSERT_TRUE(BigIntProbe::digits(x).is_inline());
    x += one;
    EXPECT_EQ(decimal(x), "1" + std::string(kInline, '0'));
    EXPECT_FALSE(BigIntProbe::digits(x).is_inline());
    x -= one;
    EXPECT_EQ(decimal(x), nines);
    BigInt y = from_decimal(std::string(kInline / 2 + 3, '9'));
    y *= y;  // (10^k - 1)^2 = 10^2k - 2 10^k + 1, past the inline cells
    EXPECT_EQ(decimal(y), std::string(kInline / 2 + 2, '9') + "8" + std::string(kInline / 2 + 2, '0') + "1");
    y -= y;
    EXPECT_EQ(cells(y), std::vector<std::int32_t>{0});
}
