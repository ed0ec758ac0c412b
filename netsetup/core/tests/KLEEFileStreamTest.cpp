// Enciphered resource containers and the resource-file reader.
#include <netsetup/core/CKLCrypt.h>
#include <netsetup/core/CKLEEFileStream.h>
#include <netsetup/core/CKLEasyEncryptionFileStream.h>

#include <gtest/gtest.h>

#include <testing/netsetup/KLTestSupport.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>
#include <unistd.h>

namespace {

class KLEETest : public testing::Test {
protected:
    void SetUp() override
    {
        m_path = testing::TempDir() + "klcore_klee_" + std::to_string(getpid()) + "_"
            + testing::UnitTest::GetInstance()->current_test_info()->name();
        std::remove(m_path.c_str());
    }
    void TearDown() override { std::remove(m_path.c_str()); }

    std::string fileBytes() const
    {
        std::ifstream in(m_path, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    void writeFile(const std::string& content) const { std::ofstream(m_path, std::ios::binary) << content; }

    void writeContainer(int key, const std::vector<std::string>& pieces) const
    {
        CKLEasyEncryptionFileStream out;
        out.SetFilePath(m_path.c_str());
        out.SetKeyNo(key);
        out.Open(KL_OPEN_MODE_WRITE);
        for (const std::string& piece : pieces)
            out.Write(reinterpret_cast<const unsigned char*>(piece.data()), static_cast<int>(piece.size()));
        out.Close();
    }

    std::string readAll(IKLStream& in) const
    {
        std::string result;
        unsigned char buffer[7];
        for (int n; (n = in.Read(buffer, sizeof buffer)) > 0;)
            result.append(reinterpret_cast<char*>(buffer), static_cast<size_t>(n));
        return result;
    }

    std::string m_path;
};

std::string sampleText(size_t length)
{
    std::string text;
    for (size_t i = 0; i < length; ++i)
        text += static_cast<char>((i * 37 + 11) & 0xFF);
    return text;
}

} // namespace

TEST_F(KLEETest, RoundTripForEveryKey)
{
    const std::string data = sampleText(2501);
    for (int key = 0; key < 8; ++key) {
        SCOPED_TRACE(key);
        writeContainer(key, {data});
        std::string raw = fileBytes();
        ASSERT_EQ(raw.size(), 10 + 2502 + 2u);
        EXPECT_EQ(raw.substr(0, 5), "KLEE1");
        EXPECT_EQ(static_cast<unsigned char>(raw[7]), 0xFF ^ key);
        EXPECT_EQ(static_cast<unsigned char>(raw[10 + 2502]), 0xDD);
        EXPECT_NE(raw.substr(10, 2501), data);

        CKLEEFileStream in;
        in.SetFilePath(m_path.c_str());
        in.Open(KL_OPEN_MODE_READ);
        EXPECT_STREQ(in.GetStreamType(), "KLEEFile");
        EXPECT_EQ(in.GetDataLength(), 2501);
        EXPECT_EQ(readAll(in), data);
        in.Close();
    }
}

// Regression: an odd-length write before the last one used to pad mid-stream.
TEST_F(KLEETest, PiecesOfAnyLengthReadBackWhole)
{
    writeContainer(3, {"abc", "de", "f", "ghijk", std::string(1500, 'z'), "!"});
    CKLEasyEncryptionFileStream in;
    in.SetFilePath(m_path.c_str());
    in.Open(KL_OPEN_MODE_READ);
    EXPECT_EQ(in.GetCurrentKeyNo(), 3);
    EXPECT_EQ(readAll(in), "abcdefghijk" + std::string(1500, 'z') + "!");
}

TEST_F(KLEETest, PositionedReads)
{
    writeContainer(5, {"0123456789"});
    CKLEasyEncryptionFileStream in;
    in.SetFilePath(m_path.c_str());
    in.Open(KL_OPEN_MODE_READ);
    unsigned char buffer[8] = {};
    in.Seek(3);
    ASSERT_EQ(in.Read(buffer, 1), 1);
    EXPECT_EQ(buffer[0], '3');
    in.Seek(1);
    ASSERT_EQ(in.Read(buffer, 4), 4);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer), 4), "1234");
    ASSERT_EQ(in.Read(buffer, 1), 1);
    EXPECT_EQ(buffer[0], '5');
    in.Seek(10);
    EXPECT_EQ(in.Read(buffer, 1), 0);
    expectRaise<EKLIOException>([&] { in.Seek(11); });
    expectRaise<EKLInvalidParamException>([&] { in.Read(nullptr, 1); });
    expectRaise<EKLIOException>([&] { in.Write(buffer, 1); });
}

TEST_F(KLEETest, HeaderAndFooterChecks)
{
    std::string empty = std::string("KLEE\x31\0\0\xFF\0\0", 10) + "\xDE" + "x";
    writeFile(empty);
    CKLEasyEncryptionFileStream in;
    in.SetFilePath(m_path.c_str());
    in.Open(KL_OPEN_MODE_READ);
    EXPECT_EQ(in.GetDataLength(), 0);
    unsigned char buffer[4];
    EXPECT_EQ(in.Read(buffer, 4), 0);
    in.Close();

    struct Case {
        const char* name;
        std::string bytes;
    } bad[] = {
        {"negative length", std::string("KLEE\x31\0\0\xFF\0\0", 10) + "\xDD" + "x"},
        {"short", "KLEE\x31"},
        {"identifier", std::string("KLEF\x31\0\0\xFF\0\0\xDE\0", 12)},
        {"version", std::string("KLEE\x32\0\0\xFF\0\0\xDE\0", 12)},
        {"key byte", std::string("KLEE\x31\0\0\xF7\0\0\xDE\0", 12)},
    };
    for (const Case& c : bad) {
        SCOPED_TRACE(c.name);
        writeFile(c.bytes);
        CKLEasyEncryptionFileStream container;
        container.SetFilePath(m_path.c_str());
        expectRaise<EKLIOException>([&] {
            container.Open(KL_OPEN_MODE_READ);
            unsigned char chunk[8];
            while (container.Read(chunk, 8) > 0) {
            }
        });
        // The reader falls back to the plain file.
        CKLEEFileStream plain;
        plain.SetFilePath(m_path.c_str());
        plain.Open(KL_OPEN_MODE_READ);
        EXPECT_STREQ(plain.GetStreamType(), "File");
        EXPECT_EQ(plain.GetDataLength(), static_cast<int>(c.bytes.size()));
    }
    writeFile(std::string("KLEE\x31\0\0\xF8\0\0\xDE\0", 12));
    CKLEasyEncryptionFileStream seven;
    seven.SetFilePath(m_path.c_str());
    seven.Open(KL_OPEN_MODE_READ);
    EXPECT_EQ(seven.GetCurrentKeyNo(), 7);
    expectRaise<EKLOpenException>([&] { seven.Open(KL_OPEN_MODE_APPEND); });
}

TEST_F(KLEETest, RandomKeyAndReservedBytes)
{
    CKLEasyEncryptionFileStream out;
    out.SetFilePath(m_path.c_str());
    const unsigned char reserved[5] = {1, 2, 3, 4, 5};
    out.SetReserved(reserved);
    out.Open(KL_OPEN_MODE_WRITE);
    out.Write(reinterpret_cast<const unsigned char*>("hi"), 2);
    out.Close();
    std::string raw = fileBytes();
    EXPECT_GE(static_cast<unsigned char>(raw[7]), 0xF8);
    EXPECT_EQ(raw[5], 1);
    EXPECT_EQ(raw[9], 4);
    EXPECT_EQ(raw[13], 5);
    EXPECT_EQ(static_cast<unsigned char>(raw[12]), 0xDE);
}

TEST_F(KLEETest, PlainFileUnderTheSameNameServes)
{
    std::string xml = std::string(WISPEL_CORE_TEST_DATA) + "/plain_settings.xml";
    std::ifstream source(xml, std::ios::binary);
    std::string content((std::istreambuf_iterator<char>(source)), std::istreambuf_iterator<char>());
    CKLEEFileStream in;
    in.SetFilePath(xml.c_str());
    in.Open(KL_OPEN_MODE_READ);
    EXPECT_STREQ(in.GetStreamType(), "File");
    EXPECT_EQ(in.GetDataLength(), static_cast<int>(content.size()));
    EXPECT_EQ(readAll(in), content);
    expectRaise<EKLInvalidParamException>([&] { in.Open(KL_OPEN_MODE_WRITE); });
    EXPECT_FALSE(in.IsOpen());

    CKLEEFileStream missing;
    missing.SetFilePath((m_path + ".missing").c_str());
    expectRaise<EKLOpenException>([&] { missing.Open(KL_OPEN_MODE_READ); });
}

TEST(KLCrypt, PairCipher)
{
    unsigned char key[6] = {0, 0, 0, 0, 0x5A, 0xA5};
    const unsigned char in[3] = {1, 2, 3};
    uint32_t length = 0;
    EXPECT_FALSE(CKLCrypt::CryptMode0(true, nullptr, &length, in, 3, key));
    EXPECT_EQ(length, 4u);
    unsigned char out[4];
    length = 3;
    EXPECT_FALSE(CKLCrypt::CryptMode0(true, out, &length, in, 3, key));
    length = 4;
    ASSERT_TRUE(CKLCrypt::CryptMode0(true, out, &length, in, 3, key));
    EXPECT_FALSE(CKLCrypt::CryptMode0(false, out, &length, out, 3, key));
    unsigned char back[4];
    ASSERT_TRUE(CKLCrypt::CryptMode0(false, back, &length, out, 4, key));
    EXPECT_EQ(back[0], 1);
    EXPECT_EQ(back[2], 3);
    EXPECT_EQ(back[3], 0xA5);
    // The same pair gives the same output at any position.
    const unsigned char twice[4] = {7, 8, 7, 8};
    ASSERT_TRUE(CKLCrypt::CryptMode0(true, out, &length, twice, 4, key));
    EXPECT_EQ(out[0], out[2]);
    EXPECT_EQ(out[1], out[3]);
}

// The key table is a setting; the child re-runs this test in a fresh process, where the setting is
// read when the first container stream is made.
TEST(KLEEKeys, TableComesFromTheSetting)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    std::string table;
    for (int k = 0; k < 48; ++k)
        table += "0123456789abcdef"[k % 16];
    table += table.substr(0, 48);
    setenv("WISPEL_KLEE_KEY_TABLE", table.c_str(), 1);
    EXPECT_EXIT(
        {
            unsigned char key[6];
            CKLEasyEncryptionFileStream::GetKey(1, key);
            std::exit(key[0] == 0xcd && key[1] == 0xef && key[5] == 0x67 ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
    unsetenv("WISPEL_KLEE_KEY_TABLE");
}
