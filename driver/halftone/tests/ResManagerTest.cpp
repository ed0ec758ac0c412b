// The resource manager over the platform's dictionary: one resource held at a time, missing
// resources, decoded and raw data and their lengths.
#include <QrvStatus.h>
#include <ResManager.h>

#include <halftone/tools/ResourceEncoder.h>
#include <halftone/tools/ResourceSet.h>

#include "MemoryScope.h"

#include <gtest/gtest.h>

#include <string>

using stipplex::tools::Bytes;
using stipplex::tools::ResourceEncoder;
using stipplex::tools::ResourceSet;

namespace {

// The manager is built over a dictionary of three resources, raw bytes under 5 and -2 and a
// thousand packed bytes under 7, and the tests fetch through it. It holds one resource at a time,
// so a test frees what it fetched before fetching again and before the destructor deletes the
// manager. That delete runs in the destructor's body, while the dictionary and the memory of the
// base are still alive.
struct Fixture : MemoryScope {
    Fixture()
    {
        set.set(5, Bytes{1, 2, 3});
        set.set(-2, Bytes{9});
        set.set(7, ResourceEncoder::compress(Bytes(1000, 0x33)));
        dictionary = set.dictionary();
        int32_t status = 0;
        manager = QRVCreateResMgr(memory, dictionary.object(), &status);
        EXPECT_EQ(status, QRV_OK);
    }
    ~Fixture()
    {
        EXPECT_EQ(QRVDeleteResMgr(manager), QRV_OK);
    }
    ResourceSet set;
    platform::Value dictionary;
    ResManageInfo* manager;
};

} // namespace

TEST(ResManager, FetchesRawAndPackedResourcesOneAtATime)
{
    Fixture f;
    int32_t status = -1;
    const uint8_t* raw = QRVGetResource(f.manager, 5, &status);
    ASSERT_EQ(status, QRV_OK);
    EXPECT_EQ(QRVGetResourceLength(f.manager), 3u);
    EXPECT_EQ(raw[2], 3);
    // Resource -2 exists, but 5 is still held, so the fetch is refused; the same fetch succeeds
    // once 5 is freed.
    EXPECT_EQ(QRVGetResource(f.manager, -2, &status), nullptr);
    EXPECT_EQ(status, QRV_ERR_BAD_OBJECT);
    EXPECT_EQ(QRVFreeResource(f.manager), QRV_OK);

    const uint8_t* negative = QRVGetResource(f.manager, -2, &status);
    ASSERT_EQ(status, QRV_OK);
    EXPECT_EQ(negative[0], 9);
    EXPECT_EQ(QRVFreeResource(f.manager), QRV_OK);

    const uint8_t* packed = QRVGetResource(f.manager, 7, &status);
    ASSERT_EQ(status, QRV_OK);
    // The length is that of the decoded data, so 999 is the last valid index.
    EXPECT_EQ(QRVGetResourceLength(f.manager), 1000u);
    EXPECT_EQ(packed[999], 0x33);
    EXPECT_EQ(QRVFreeResource(f.manager), QRV_OK);
}

TEST(ResManager, MissingResourceAndNullArguments)
{
    Fixture f;
    int32_t status = -1;
    EXPECT_EQ(QRVGetResource(f.manager, 6, &status), nullptr);
    EXPECT_EQ(status, QRV_ERR_NO_RESOURCE);
    // Without a status pointer the null result is the only sign of failure, even though resource 5
    // exists.
    EXPECT_EQ(QRVGetResource(f.manager, 5, nullptr), nullptr);
    EXPECT_EQ(QRVGetResource(nullptr, 5, &status), nullptr);
    EXPECT_EQ(status, QRV_ERR_BAD_OBJECT);
    EXPECT_EQ(QRVFreeResource(nullptr), QRV_ERR_BAD_OBJECT);
    EXPECT_EQ(QRVDeleteResMgr(nullptr), QRV_ERR_BAD_OBJECT);
    EXPECT_EQ(QRVCreateResMgr(nullptr, nullptr, &status), nullptr);
    EXPECT_EQ(status, QRV_ERR_BAD_OBJECT);

    platform::Value notADictionary = platform::Value::string("resources");
    // Starts at 1 so that the 0 expected below shows that the failing call wrote it.
    uint32_t length = 1;
    EXPECT_EQ(VemtGetResource(notADictionary.object(), 5, &length), nullptr);
    EXPECT_EQ(length, 0u);
}

TEST(ResManager, FailedDecodingKeepsTheCopyUntilReleased)
{
    Fixture f;
    f.set.at(7)[12] = 0;
    f.set.at(7)[13] = 0;
    f.set.at(7)[14] = 0;
    f.set.at(7)[15] = 0;
    // The manager reads from this dictionary, so the edited bytes have to be stored again under
    // the key for id 7.
    f.dictionary.set("7", platform::Value::data(f.set.at(7)));
    int32_t status = -1;
    EXPECT_EQ(QRVGetResource(f.manager, 7, &status), nullptr);
    EXPECT_EQ(status, QRV_ERR_CONTAINER);
    // The failed decode returned null but still counts as a held resource, so even a good one is
    // refused until the free below.
    EXPECT_EQ(QRVGetResource(f.manager, 5, &status), nullptr);
    EXPECT_EQ(status, QRV_ERR_BAD_OBJECT);
    EXPECT_EQ(QRVFreeResource(f.manager), QRV_OK);
    EXPECT_NE(QRVGetResource(f.manager, 5, &status), nullptr);
    EXPECT_EQ(QRVFreeResource(f.manager), QRV_OK);
}
