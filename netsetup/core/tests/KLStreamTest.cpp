// File stream and memory stream.
#include <netsetup/core/CKLFileStream.h>
#include <netsetup/core/CKLMemoryStream.h>

#include <gtest/gtest.h>

#include <testing/netsetup/KLTestSupport.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>
#include <unistd.h>

namespace {

// Checks two streams with the same open modes and the same read, write and seek calls, one over a
// file and one over memory blocks. The fixture gives each file test a path of its own, made from
// the process ID and the test name, deletes leftovers beforehand, and closes the stream before
// deleting the file afterwards. Setting the path opens nothing, so a test first decides whether
// the file exists and then calls Open. The mode determines which calls are allowed, and a further
// Open switches it without a Close in between.
class KLFileStreamTest : public testing::Test {
protected:
    void SetUp() override
    {
        m_path = testing::TempDir() + "klcore_file_" + std::to_string(getpid()) + "_"
            + testing::UnitTest::GetInstance()->current_test_info()->name();
        std::remove(m_path.c_str());
        m_stream.SetFilePath(m_path.c_str());
    }
    void TearDown() override
    {
        m_stream.Close();
        std::remove(m_path.c_str());
    }
    // The temporary ofstream is destroyed at the end of the statement, which flushes the content
    // before a test opens the file.
    void writeFile(const std::string& content) { std::ofstream(m_path, std::ios::binary) << content; }

    std::string m_path;
    CKLFileStream m_stream;
};

} // namespace

TEST_F(KLFileStreamTest, ReadsToTheEndAndAgainAfterSeek)
{
    writeFile("0123456789");
    m_stream.Open(KL_OPEN_MODE_READ);
    unsigned char buffer[16];
    EXPECT_EQ(m_stream.Read(buffer, 0), 0);
    // A request for 16 returns the 10 bytes there are; the end of the file is then reported as 0,
    // not as an exception.
    EXPECT_EQ(m_stream.Read(buffer, 16), 10);
    EXPECT_EQ(m_stream.Read(buffer, 16), 0);
    m_stream.Seek(0);
    EXPECT_EQ(m_stream.Read(buffer, 16), 10);
    m_stream.Seek(4);
    // Asking for the length must not disturb the position: the next byte read is still the one at
    // offset 4.
    EXPECT_EQ(m_stream.GetDataLength(), 10);
    EXPECT_EQ(m_stream.Read(buffer, 1), 1);
    EXPECT_EQ(buffer[0], '4');
    expectRaise<EKLIOException>([&] { m_stream.Seek(-1); });
    EXPECT_STREQ(m_stream.GetStreamType(), "File");
    EXPECT_EQ(klText(m_stream.GetFilePath()), m_path);
}

TEST_F(KLFileStreamTest, ModeErrors)
{
    writeFile("abc");
    m_stream.Open(KL_OPEN_MODE_READ);
    const unsigned char x = 'x';
    expectRaise<EKLIOException>([&] { m_stream.Write(&x, 1); });
    // Write mode empties the existing file, so the 3 bytes are gone.
    m_stream.Open(KL_OPEN_MODE_WRITE);
    EXPECT_EQ(m_stream.GetDataLength(), 0);
    unsigned char buffer[4];
    expectRaise<EKLIOException>([&] { m_stream.Read(buffer, 4); });
    // The error indicator stays until the stream is opened again.
    m_stream.Seek(0);
    expectRaise<EKLIOException>([&] { m_stream.Read(buffer, 4); });
    // An unknown mode raises an exception and also leaves the stream closed, although it was open
    // before.
    expectRaise<EKLInvalidParamException>([&] { m_stream.Open(static_cast<_KL_OPEN_MODES>(7)); });
    EXPECT_FALSE(m_stream.IsOpen());
    m_stream.Close();
    // A closed stream is reported without a system error code, since no system call failed.
    expectRaise<EKLOpenException>([&] { m_stream.Read(buffer, 1); },
                                  [](EKLOpenException& e) { EXPECT_EQ(e.GetSystemErrorCode(), 0); });
}

TEST_F(KLFileStreamTest, MissingFileAndClear)
{
    expectRaise<EKLOpenException>([&] { m_stream.Open(KL_OPEN_MODE_READ); },
                                  [&](EKLOpenException& e) {
                                      EXPECT_EQ(e.GetSystemErrorCode(), 2);
                                      EXPECT_EQ(klText(e.GetFilePath()), m_path);
                                  });
    EXPECT_FALSE(m_stream.IsOpen());
    // Clear works on the file itself, so it fails when there is none.
    expectRaise<EKLIOException>([&] { m_stream.Clear(); },
                                [](EKLIOException& e) { EXPECT_EQ(e.GetSystemErrorCode(), 2); });
    writeFile("x");
    m_stream.Open(KL_OPEN_MODE_READ);
    // Closes the stream and deletes the file, rather than cutting it to length 0.
    m_stream.Clear();
    EXPECT_FALSE(m_stream.IsOpen());
    EXPECT_FALSE(std::ifstream(m_path).good());
}

TEST_F(KLFileStreamTest, AppendAndGaps)
{
    writeFile("ab");
    m_stream.Open(KL_OPEN_MODE_APPEND);
    // Append mode writes at the end whatever the position, so the c lands after "ab".
    m_stream.Seek(0);
    m_stream.Write(reinterpret_cast<const unsigned char*>("c"), 1);
    // This mode keeps the 3 bytes. Writing at offset 5 leaves offsets 3 and 4 as zero bytes, 6
    // bytes in total.
    m_stream.Open(KL_OPEN_MODE_READWRITE);
    m_stream.Seek(5);
    m_stream.Write(reinterpret_cast<const unsigned char*>("z"), 1);
    m_stream.Close();
    std::ifstream in(m_path, std::ios::binary);
    std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(content, std::string("abc\0\0z", 6));
}

TEST(KLMemoryStream, BlocksGrowWithoutMovingData)
{
    CKLMemoryStream stream;
    EXPECT_FALSE(stream.IsOpen());
    EXPECT_EQ(stream.GetSize(), 0);
    unsigned char buffer[400];
    expectRaise<EKLOpenException>([&] { stream.Read(buffer, 1); });
    expectRaise<EKLOpenException>([&] { stream.Write(buffer, 1); });
    std::vector<unsigned char> data(310);
    for (size_t i = 0; i < data.size(); ++i)
        data[i] = static_cast<unsigned char>(i);
    stream.Open(KL_OPEN_MODE_WRITE);
    // A write larger than the usual block gets a block of its own size, hence 300 and not a
    // rounded figure.
    stream.Write(data.data(), 300);
    EXPECT_EQ(stream.GetSize(), 300);
    stream.Open(KL_OPEN_MODE_WRITE);
    stream.Write(data.data(), 10);
    stream.Write(data.data() + 10, 300);
    // The 10 bytes open a block of 256. Of the next 300, 246 fill it up and 54 go into a second
    // one: 512 allocated, 310 used.
    EXPECT_EQ(stream.GetSize(), 512);
    EXPECT_EQ(stream.GetDataLength(), 310);
    // Close keeps the data; it is Open in write mode that starts afresh.
    stream.Close();
    stream.Open(KL_OPEN_MODE_READ);
    EXPECT_EQ(stream.Read(buffer, 400), 310);
    EXPECT_EQ(std::vector<unsigned char>(buffer, buffer + 310), data);
    expectRaise<EKLIOException>([&] { stream.Write(buffer, 1); });
    // The position right after the last byte is allowed and reads 0 bytes. One further is refused,
    // unlike in the file stream, where it leaves a gap.
    stream.Seek(310);
    EXPECT_EQ(stream.Read(buffer, 1), 0);
    expectRaise<EKLIOException>([&] { stream.Seek(311); });
    // Offset 256 is the start of the second block, and its value has wrapped round to 0.
    stream.Seek(256);
    EXPECT_EQ(stream.Read(buffer, 1), 1);
    EXPECT_EQ(buffer[0], 256 % 256);
    EXPECT_STREQ(stream.GetStreamType(), "Memory");
}

TEST(KLMemoryStream, ReadingPastTheEndAndModes)
{
    CKLMemoryStream stream;
    stream.Open(KL_OPEN_MODE_READ);
    unsigned char buffer[10];
    // Reading a stream that holds no data raises an exception, whereas reaching the end of
    // existing data returns 0.
    expectRaise<EKLIOException>([&] { stream.Read(buffer, 1); });
    stream.Seek(0);
    stream.Open(KL_OPEN_MODE_READWRITE_NEW);
    stream.Write(reinterpret_cast<const unsigned char*>("hello"), 5);
    // Reading starts at the first byte although 5 were just written, so no Seek is needed in
    // between.
    EXPECT_EQ(stream.Read(buffer, 10), 5);
    EXPECT_EQ(stream.Read(buffer, 10), 0);
    stream.Write(reinterpret_cast<const unsigned char*>("!"), 1);
    // After the end has been met, a byte written later is not returned until the stream is opened
    // again, which then gives all 6.
    EXPECT_EQ(stream.Read(buffer, 10), 0);
    stream.Open(KL_OPEN_MODE_READ);
    EXPECT_EQ(stream.Read(buffer, 10), 6);
    stream.Open(KL_OPEN_MODE_APPEND);
    expectRaise<EKLIOException>([&] { stream.Read(buffer, 1); });
    // An unknown mode raises EKLOpenException here, but EKLInvalidParamException in the file
    // stream.
    expectRaise<EKLOpenException>([&] { stream.Open(static_cast<_KL_OPEN_MODES>(9)); });

    CKLMemoryStream small;
    small.SetMinBufferSize(16);
    small.Open(KL_OPEN_MODE_WRITE);
    // The 20 single bytes fill one block of 16 and begin a second, which makes 32.
    for (int i = 0; i < 20; ++i)
        small.Write(reinterpret_cast<const unsigned char*>("x"), 1);
    EXPECT_EQ(small.GetSize(), 32);
    // The requested 10 is raised to the minimum of 16, and the data held so far is dropped.
    small.SetSize(10);
    EXPECT_EQ(small.GetSize(), 16);
    EXPECT_EQ(small.GetDataLength(), 0);
    small.Clear();
    EXPECT_FALSE(small.IsOpen());
    EXPECT_EQ(small.GetSize(), 0);
}
