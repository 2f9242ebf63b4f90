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

// Past a class's four places or the shelf's 64 MiB, the block released
// longest ago leaves; the newest are served first.
TEST(CellStore, KeepsTheLatestBlocksWithinItsBounds)
{
    const std::size_t four_mib = std::size_t{1} << 22;
    void* b[5];
    for (auto& p : b)
        p = take_cell_block(four_mib);
    for (auto* p : b)
        give_cell_block(p, four_mib);
    for (int i = 4; i >= 1; --i) {
        void* p = take_cell_block(four_mib);
        EXPECT_EQ(p, b[i]) << "place " << i;
        b[i] = p;
    }
    // Four 16 MiB blocks fill the shelf with the 4 MiB ones back on it: the
    // 4 MiB blocks, released first, are the ones to go.
    const std::size_t sixteen_mib = std::size_t{1} << 24;
    void* big[4];
    for (auto& p : big)
        p = take_cell_block(sixteen_mib);
    for (int i = 1; i <= 4; ++i)
        give_cell_block(b[i], four_mib);
    for (auto* p : big)
        give_cell_block(p, sixteen_mib);
    for (int i = 3; i >= 0; --i)
        EXPECT_EQ(take_cell_block(sixteen_mib), big[i]) << "16 MiB place " << i;
    for (auto* p : big)
        give_cell_block(p, sixteen_mib);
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
