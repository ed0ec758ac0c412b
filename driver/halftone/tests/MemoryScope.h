// A block memory manager for one test, swept at the end with its result checked; leak checking
// then shows that the sweep freed everything.
#pragma once

#include <MemManager.h>
#include <QrvStatus.h>

#include <gtest/gtest.h>

struct MemoryScope {
    MemoryScope()
    {
        int32_t status = -1;
        memory = QRVCreateMemMgr(&status);
        EXPECT_EQ(status, QRV_OK);
    }
    ~MemoryScope() { EXPECT_EQ(QRVDeleteMemMgr(memory), QRV_OK); }
    MemoryScope(const MemoryScope&) = delete;
    MemoryScope& operator=(const MemoryScope&) = delete;

    MemManageBlock* memory = nullptr;
};
