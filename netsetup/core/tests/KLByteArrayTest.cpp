// Byte order and the byte array.
#include <netsetup/core/CKLByteArray.h>
#include <netsetup/core/CKLByteOrder.h>
#include <netsetup/core/CKLFileStream.h>
#include <netsetup/core/EKLException.h>

#include <gtest/gtest.h>

#include <testing/netsetup/KLTestSupport.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <string>
#include <unistd.h>


// Checks byte-order conversion and the growth, limits, comparison and stream loading of
// CKLByteArray. The byte-order expectations use small hand-computed values, such as 1 * 256 + 2 =
// 258 for big endian and 2 * 256 + 1 = 513 for little endian. The array tests pin down which calls
// allocate, which keep the data and which raise EKLInvalidParamException. Failures are caught
// through expectRaise, whose optional second argument inspects the exception.
TEST(KLByteOrder, ReadsAndWritesInTheGivenOrder)
{
    const unsigned char oneTwo[] = {0x01, 0x02};
    EXPECT_EQ(CKLByteOrder::ToUShort(KL_BYTE_ORDER_BIG_ENDIAN, oneTwo), 258);
    EXPECT_EQ(CKLByteOrder::ToUShort(KL_BYTE_ORDER_LITTLE_ENDIAN, oneTwo), 513);
    const unsigned char word[] = {0, 0, 1, 2};
    EXPECT_EQ(CKLByteOrder::ToUInt32(KL_BYTE_ORDER_BIG_ENDIAN, word), 258u);
    const unsigned char minusTwo[] = {0xFF, 0xFE};
    // 0xFFFE is 65534 unsigned, and 65534 - 65536 = -2 as a signed short.
    EXPECT_EQ(CKLByteOrder::ToShort(KL_BYTE_ORDER_BIG_ENDIAN, minusTwo), -2);
    EXPECT_EQ(CKLByteOrder::ToUShort(KL_BYTE_ORDER_BIG_ENDIAN, minusTwo), 65534);
    unsigned char out[2];
    CKLByteOrder::ToBytes(static_cast<unsigned short>(258), KL_BYTE_ORDER_BIG_ENDIAN, out);
    EXPECT_EQ(out[0], 1);
    CKLByteOrder::ToBytes(static_cast<unsigned short>(258), KL_BYTE_ORDER_LITTLE_ENDIAN, out);
    EXPECT_EQ(out[0], 2);
    // Any order other than the machine's reverses.
    EXPECT_EQ(CKLByteOrder::ToUShort(static_cast<KL_BYTE_ORDER>(0), oneTwo), 258);
    const unsigned char seventyF = 0x7F;
    EXPECT_EQ(CKLByteOrder::ToByte(KL_BYTE_ORDER_BIG_ENDIAN, &seventyF), 0x7F);
    unsigned char d[8];
    CKLByteOrder::ToBytes(1.5, KL_BYTE_ORDER_BIG_ENDIAN, d);
    EXPECT_DOUBLE_EQ(CKLByteOrder::ToDouble(KL_BYTE_ORDER_BIG_ENDIAN, d), 1.5);
}

TEST(KLByteArray, WritePastTheCapacityIsInvalidParameter)
{
    CKLByteArray a;
    const unsigned char four[] = {1, 2, 3, 4};
    // The first write into an empty array allocates exactly its own length, so the array is now
    // full and one more byte must fail.
    a.Write(0, four, 4);
    EXPECT_EQ(a.GetBufferSize(), 4);
    EXPECT_EQ(a.GetDataLength(), 4);
    expectRaise<EKLInvalidParamException>([&] { a.Write(four, 1); });
    EXPECT_EQ(a.GetDataLength(), 4);

    CKLByteArray b;
    // The refused write still leaves a buffer of three bytes behind, while the data length stays
    // 0.
    expectRaise<EKLInvalidParamException>([&] { b.Write(5, four, 3); });
    EXPECT_EQ(b.GetBufferSize(), 3);
    EXPECT_EQ(b.GetDataLength(), 0);
    expectRaise<EKLInvalidParamException>([&] { b.Write(nullptr, 1); });
    expectRaise<EKLInvalidParamException>([&] { b.Write(0, four, -1); });
    expectRaise<EKLInvalidParamException>([&] { b.Write(-1, four, 1); });
    expectRaise<EKLInvalidParamException>([&] { b.AllocBuffer(-1); });
}

TEST(KLByteArray, EachFailureCarriesItsKnownLine)
{
    const unsigned char four[] = {1, 2, 3, 4};
    struct Case {
        const char* name;
        std::function<void(CKLByteArray&)> call;
        int line;
    };
    // Each row names a call that must fail and the line its exception must report. The lines
    // belong to the array's reporting, so they must stay in step with it.
    const Case cases[] = {
        {"range past the data", [&](CKLByteArray& a) { a.GetBuffer(2, 3); }, 105},
        {"negative size", [](CKLByteArray& a) { a.AllocBuffer(-1); }, 171},
        {"null source", [](CKLByteArray& a) { a.Write(nullptr, 1); }, 222},
        {"negative length", [&](CKLByteArray& a) { a.Write(0, four, -1); }, 227},
        {"write past the buffer", [&](CKLByteArray& a) { a.Write(2, four, 4); }, 232},
        {"null destination", [](CKLByteArray& a) { a.Read(0, nullptr, 1); }, 252},
        {"null stream", [](CKLByteArray& a) { a.ReadAll(nullptr); }, 297},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CKLByteArray a;
        // Every case starts with four bytes in a four-byte buffer, so the range 2 + 3 = 5 and the
        // write 2 + 4 = 6 both overrun.
        a.Write(four, 4);
        expectRaise<EKLInvalidParamException>([&] { c.call(a); }, [&](EKLInvalidParamException& e) {
            EXPECT_EQ(e.GetLine(), c.line);
            // GetFileName is expected to return a short label, not a path.
            EXPECT_STREQ(static_cast<const char*>(e.GetFileName()), "KLByteArray");
        });
    }
}

TEST(KLByteArray, BuffersRangesAndComparison)
{
    CKLByteArray a;
    // With nothing allocated, a length of -1 yields null and no exception.
    EXPECT_EQ(a.GetBuffer(0, -1), nullptr);
    a.AllocBuffer(16);
    const unsigned char data[] = {0x41, 0x42, 0x00, 0x43};
    a.Write(data, 4);
    // Asking again for the current size must keep the data; growing to 32 further down drops it.
    a.AllocBuffer(16);
    EXPECT_EQ(a.GetDataLength(), 4);
    // Counts from offset 1 to the zero byte, so only 0x42 is counted.
    EXPECT_EQ(a.GetLengthToNULL(1), 1);
    expectRaise<EKLInvalidParamException>([&] { a.GetBuffer(2, 3); });
    expectRaise<EKLInvalidParamException>([&] { a.GetBuffer(5, -1); });
    unsigned char out[4];
    expectRaise<EKLInvalidParamException>([&] { a.Read(0, nullptr, 1); });
    // A length of -1 reads to the end of the data: three bytes from offset 1, the last being 0x43.
    a.Read(1, out, -1);
    EXPECT_EQ(out[2], 0x43);

    CKLByteArray copy;
    copy = a;
    // Assignment takes over the capacity of 16 as well as the four data bytes.
    EXPECT_EQ(copy.GetBufferSize(), 16);
    EXPECT_TRUE(copy.Equals(a));
    CKLByteArray small;
    small.Write(data, 4);
    // Equality looks at the data only: the capacities here are 4 and 16.
    EXPECT_TRUE(small.Equals(a));
    CKLByteArray empty;
    EXPECT_TRUE(empty.Equals(nullptr, 0));
    EXPECT_FALSE(empty.Equals(nullptr, 1));

    a.Clear();
    EXPECT_EQ(a.GetDataLength(), 0);
    EXPECT_EQ(a.GetBufferSize(), 16);
    // A length beyond the buffer is cut to its size, 16.
    a.SetDataLength(100);
    EXPECT_EQ(a.GetDataLength(), 16);
    a.AllocBuffer(32);
    EXPECT_EQ(a.GetDataLength(), 0);
    CKLByteArray b;
    const unsigned char abc[] = {'A', 'B', 'C'};
    b.Write(abc, 3);
    // Without a zero byte the count runs to the end of the data, 3 - 1 = 2.
    EXPECT_EQ(b.GetLengthToNULL(1), 2);
}

TEST(KLByteArray, ReadAllOpensAndClosesAClosedStream)
{
    // The process id keeps test runs at the same time from sharing a file.
    std::string path = testing::TempDir() + "klcore_readall_" + std::to_string(getpid()) + ".bin";
    // The unnamed ofstream is destroyed at the end of this statement, so the ten bytes are on disk
    // before ReadAll opens the file.
    std::ofstream(path, std::ios::binary) << "0123456789";
    CKLFileStream stream;
    stream.SetFilePath(path.c_str());
    CKLByteArray a;
    a.ReadAll(&stream);
    EXPECT_EQ(a.GetDataLength(), 10);
    EXPECT_FALSE(stream.IsOpen());
    expectRaise<EKLInvalidParamException>([&] { a.ReadAll(nullptr); });
    std::remove(path.c_str());
}
