// The block memory manager: slot reuse, chaining, counting and the release sweep.
#include <MemManager.h>
#include <QrvStatus.h>

#include "MemoryScope.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Adds an allocation helper that checks success. The status starts at -1, so a call that never
// wrote it would fail the check too.
struct Manager : MemoryScope {
    void* alloc(uint64_t size)
    {
        int32_t status = -1;
        void* p = QRVMemAlloc(memory, size, 1, &status);
        EXPECT_EQ(status, QRV_OK);
        return p;
    }
};

} // namespace

TEST(MemManager, ThirtyFirstAllocationChainsASecondBlock)
{
    Manager m;
    const int64_t block = sizeof(MemManageBlock);
    // The count includes the block structures themselves as well as the requested bytes: 30 * 10 =
    // 300 after the loop, then a second block and 7 more bytes.
    EXPECT_EQ(QRVMemCount(m.memory), block);
    for (int i = 0; i < 30; ++i)
        m.alloc(10);
    EXPECT_EQ(m.memory->next, nullptr);
    EXPECT_EQ(QRVMemCount(m.memory), block + 300);
    m.alloc(7);
    ASSERT_NE(m.memory->next, nullptr);
    EXPECT_EQ(QRVMemCount(m.memory), 2 * block + 307);
}

TEST(MemManager, FreedSlotIsReusedFirstAndDoubleFreeIsRefused)
{
    Manager m;
    std::vector<void*> p;
    // Thirty-five requests fill the first block and five slots of the second, so reusing slot 4
    // shows that the search starts at the first block.
    for (int i = 0; i < 35; ++i)
        p.push_back(m.alloc(16));
    ASSERT_EQ(QRVMemFree(m.memory, p[4]), QRV_OK);
    // The second free has to come before the next allocation, which could receive the same address
    // and make the pointer valid again.
    EXPECT_EQ(QRVMemFree(m.memory, p[4]), QRV_ERR_BAD_OBJECT);
    m.alloc(16);
    EXPECT_EQ(m.memory->slots[4].size, 16u);
    EXPECT_NE(m.memory->slots[4].pointer, nullptr);
    int outside = 0;
    EXPECT_EQ(QRVMemFree(m.memory, &outside), QRV_ERR_BAD_OBJECT);
    EXPECT_EQ(QRVMemFree(nullptr, nullptr), QRV_OK);
    EXPECT_EQ(QRVMemFree(m.memory, nullptr), QRV_OK);
}

TEST(MemManager, FailedRequestKeepsTheNewBlockForTheNext)
{
    Manager m;
    // With the first block full, the oversized request chains a new block before it fails. That
    // block stays, empty, and the next request takes its slot 0.
    for (int i = 0; i < 30; ++i)
        m.alloc(1);
    int32_t status = 0;
    EXPECT_EQ(QRVMemAlloc(m.memory, kMemAllocLimit + 1, 0, &status), nullptr);
    EXPECT_EQ(status, QRV_ERR_MEMORY);
    ASSERT_NE(m.memory->next, nullptr);
    EXPECT_EQ(m.memory->next->slots[0].pointer, nullptr);
    void* p = m.alloc(5);
    EXPECT_EQ(m.memory->next->slots[0].pointer, p);
}

TEST(MemManager, NullArguments)
{
    EXPECT_EQ(QRVCreateMemMgr(nullptr), nullptr);
    int32_t status = 0;
    EXPECT_EQ(QRVMemAlloc(nullptr, 4, 1, &status), nullptr);
    EXPECT_EQ(status, QRV_ERR_BAD_OBJECT);
    EXPECT_EQ(QRVDeleteMemMgr(nullptr), QRV_ERR_BAD_OBJECT);
    EXPECT_EQ(QRVMemCount(nullptr), 0);
}
