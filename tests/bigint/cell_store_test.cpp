#include "bigint_probe.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <thread>

using bigint_detail::give_cell_block;
using bigint_detail::take_cell_block;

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

TEST(CellStore, NumbersDestroyedAfterTheShelfAtThreadExitAreFreed)
{
    // `late` is constructed before the thread's shelf and so destroyed after
    // it; its block must go back to the C library, not onto a dead shelf (the
    // leak checker of the sanitizer build sees the difference).
    std::string text = "1" + std::string(40000, '7');
    std::string seen;
    std::thread worker([&] {
        thread_local BigInt late;
        set_decimal(late, text);
        BigInt square;
        square = late;
        square *= late;
        seen = decimal(late);
    });
    worker.join();
    EXPECT_EQ(seen, text);
}
