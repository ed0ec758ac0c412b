// MD5, RC4, Base64 and GUIDs against published vectors.
#include <netsetup/core/CKLARC4.h>
#include <netsetup/core/CKLBase64.h>
#include <netsetup/core/CKLGUIDUtility.h>
#include <netsetup/core/CKLMD5.h>
#include <netsetup/core/CKLMemoryStream.h>
#include <netsetup/core/CKLStringStream.h>

#include <gtest/gtest.h>

#include <testing/netsetup/KLTestSupport.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

namespace {

std::string hex(const unsigned char* bytes, size_t n)
{
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (size_t i = 0; i < n; ++i) {
        out += digits[bytes[i] >> 4];
        out += digits[bytes[i] & 15];
    }
    return out;
}

std::string encode64(const std::string& input)
{
    CKLStringStream in;
    in.SetString(input.c_str());
    CKLMemoryStream out;
    CKLBase64::Encode(&in, &out);
    out.Open(KL_OPEN_MODE_READ);
    std::string text(static_cast<size_t>(out.GetDataLength()), '\0');
    if (!text.empty())
        out.Read(reinterpret_cast<unsigned char*>(text.data()), static_cast<int>(text.size()));
    return text;
}

} // namespace

TEST(KLMD5, Rfc1321TestSuite)
{
    struct {
        const char* message;
        const char* digest;
    } cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
    };
    CKLMD5 md5;
    EXPECT_EQ(hex(md5.GetMessageDigest(), 16), std::string(32, '0'));
    EXPECT_EQ(md5.GetMessageDigestLength(), 16);
    for (auto& c : cases) {
        SCOPED_TRACE(c.message);
        ASSERT_TRUE(md5.MakeMessageDigest(reinterpret_cast<const unsigned char*>(c.message),
                                          static_cast<int>(std::string(c.message).size())));
        EXPECT_EQ(hex(md5.GetMessageDigest(), 16), c.digest);
    }
    // Fed in pieces that straddle the 64-byte blocks.
    std::string longText(1000, 'q');
    MD5_CTX context;
    MD5Init(&context);
    for (size_t at = 0; at < longText.size(); at += 37)
        MD5Update(&context, reinterpret_cast<const unsigned char*>(longText.data()) + at,
                  static_cast<uint32_t>(std::min<size_t>(37, longText.size() - at)));
    unsigned char pieces[16];
    MD5Final(pieces, &context);
    md5.MakeMessageDigest(reinterpret_cast<const unsigned char*>(longText.data()), 1000);
    EXPECT_EQ(hex(pieces, 16), hex(md5.GetMessageDigest(), 16));
}

TEST(KLARC4, PublishedVectors)
{
    struct {
        std::string key;
        std::string plain;
        const char* cipher;
    } cases[] = {
        {"Key", "Plaintext", "bbf316e8d940af0ad3"},
        {"Wiki", "pedia", "1021bf0420"},
        {"Secret", "Attack at dawn", "45a01f645fc35b383552544b9bf5"},
        // RFC 6229, 40-bit key, keystream offset 0.
        {"\x01\x02\x03\x04\x05", std::string(16, '\0'), "b2396305f03dc027ccc3524a0a1118a8"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.plain);
        CKLARC4 rc4;
        rc4.Initialize(reinterpret_cast<const unsigned char*>(c.key.data()), static_cast<int>(c.key.size()));
        std::string out(c.plain.size(), '\0');
        rc4.Encrypt(reinterpret_cast<unsigned char*>(out.data()), reinterpret_cast<const unsigned char*>(c.plain.data()),
                    static_cast<int>(c.plain.size()));
        EXPECT_EQ(hex(reinterpret_cast<const unsigned char*>(out.data()), out.size()), c.cipher);
    }
}

TEST(KLARC4, KeystreamRunsOnAndRestartsOnRekey)
{
    const unsigned char key[] = "a 32-byte key for the packet mod";
    unsigned char data[12] = {};
    unsigned char whole[12];
    unsigned char split[12];
    CKLARC4 one;
    one.Initialize(key, 32);
    one.Encrypt(whole, data, 12);
    CKLARC4 two;
    two.Initialize(key, 32);
    two.Encrypt(split, data, 5);
    two.Encrypt(split + 5, data + 5, 7);
    EXPECT_EQ(hex(whole, 12), hex(split, 12));
    two.Initialize(key, 32);
    two.Encrypt(split, data, 12);
    EXPECT_EQ(hex(whole, 12), hex(split, 12));

    CKLARC4 fresh;
    expectRaise<EKLNullObjectException>([&] { fresh.Encrypt(split, data, 1); });
    expectRaise<EKLNullObjectException>([&] { fresh.Initialize(nullptr, 4); });
    expectRaise<EKLNullObjectException>([&] { one.Encrypt(split, data, 0); });
}

// Long inputs run on a wide copy of the state and short ones in place: the keystream, and the
// state handed on to the next call, are the same whichever way a message is cut.
TEST(KLARC4, LongAndShortCallsGiveOneKeystream)
{
    std::vector<unsigned char> plain(20000);
    for (size_t k = 0; k < plain.size(); ++k)
        plain[k] = static_cast<unsigned char>(k * 37 + (k >> 8));
    const unsigned char key[] = {7, 1, 200, 42, 9};
    std::vector<unsigned char> whole(plain.size()), pieces(plain.size());
    CKLARC4 one;
    one.Initialize(key, sizeof key);
    one.Encrypt(whole.data(), plain.data(), 9001);  // a long call, then a short one, then long
    one.Encrypt(whole.data() + 9001, plain.data() + 9001, 3);
    one.Encrypt(whole.data() + 9004, plain.data() + 9004, static_cast<int>(plain.size() - 9004));
    CKLARC4 two;
    two.Initialize(key, sizeof key);
    for (size_t at = 0; at < plain.size(); at += 13)
        two.Encrypt(pieces.data() + at, plain.data() + at, static_cast<int>(std::min<size_t>(13, plain.size() - at)));
    EXPECT_EQ(whole, pieces);
}

// The block paths against a plain byte-at-a-time RC4, entered at every kind of keystream
// position: a long call starting in mid-block, on a block's edge, long calls back to back.
TEST(KLARC4, EveryCutGivesThePlainKeystream)
{
    const unsigned char key[] = {0x3c, 0, 0xff, 17, 200, 1, 99, 128, 5, 77, 254, 31, 2};
    std::vector<unsigned char> plain(3 * 4096 + 333);
    for (size_t k = 0; k < plain.size(); ++k)
        plain[k] = static_cast<unsigned char>(k * 131 + (k >> 9));
    std::vector<unsigned char> expected(plain.size());
    {
        unsigned char s[256];
        for (int k = 0; k < 256; ++k)
            s[k] = static_cast<unsigned char>(k);
        for (int k = 0, j = 0; k < 256; ++k) {
            j = (j + s[k] + key[k % sizeof key]) & 0xff;
            std::swap(s[k], s[j]);
        }
        for (size_t k = 0, i = 0, j = 0; k < plain.size(); ++k) {
            i = (i + 1) & 0xff;
            j = (j + s[i]) & 0xff;
            std::swap(s[i], s[j]);
            expected[k] = static_cast<unsigned char>(plain[k] ^ s[(s[i] + s[j]) & 0xff]);
        }
    }
    // The lengths of the calls before the one that takes the rest.
    const std::vector<std::vector<int>> cuts = {
        {}, {1}, {63}, {64}, {65}, {127}, {128}, {129}, {7, 4095}, {4096, 4096}, {4097, 1, 4159},
        {100, 4100, 62, 4097}, {5, 13, 8, 8},
    };
    for (const std::vector<int>& cut : cuts) {
        SCOPED_TRACE(::testing::PrintToString(cut));
        CKLARC4 rc4;
        rc4.Initialize(key, sizeof key);
        std::vector<unsigned char> out(plain.size());
        size_t at = 0;
        for (int length : cut) {
            rc4.Encrypt(out.data() + at, plain.data() + at, length);
            at += static_cast<size_t>(length);
        }
        rc4.Encrypt(out.data() + at, plain.data() + at, static_cast<int>(plain.size() - at));
        EXPECT_EQ(out, expected);
    }
}

TEST(KLBase64, Rfc4648AndLineBreaks)
{
    struct {
        std::string in;
        std::string out;
    } cases[] = {
        {"", "\r\n"},          {"f", "Zg==\r\n"},     {"fo", "Zm8=\r\n"},         {"foo", "Zm9v\r\n"},
        {"foob", "Zm9vYg==\r\n"}, {"fooba", "Zm9vYmE=\r\n"}, {"foobar", "Zm9vYmFy\r\n"},
    };
    for (auto& c : cases)
        EXPECT_EQ(encode64(c.in), c.out) << c.in;
    std::string line57(57, 'x');
    std::string encoded = encode64(line57);
    EXPECT_EQ(encoded.size(), 76 + 4u);
    EXPECT_EQ(encoded.substr(76), "\r\n\r\n");
    std::string encoded58 = encode64(line57 + "x");
    EXPECT_EQ(encoded58.substr(76), "\r\neA==\r\n");
    expectRaise<EKLInvalidParamException>([] { CKLBase64::Encode(nullptr, nullptr); });

    CKLStringStream in;
    in.SetString("abc");
    in.Open(KL_OPEN_MODE_READ);
    CKLMemoryStream out;
    CKLBase64::Encode(&in, &out);
    EXPECT_TRUE(in.IsOpen());
    EXPECT_FALSE(out.IsOpen());
}

TEST(KLGUIDUtility, TextForms)
{
    _KLGUID guid{0x0123ABCD, 0x4567, 0x89EF, {0xFE, 0xDC, 0xBA, 0x98, 0x76, 0x54, 0x32, 0x10}};
    EXPECT_EQ(klText(CKLGUIDUtility::ConvertGuidString(guid, false, false)), "{0123abcd-4567-89ef-fedc-ba9876543210}");
    EXPECT_EQ(klText(CKLGUIDUtility::ConvertGuidString(guid, true, true)), "0123ABCD-4567-89EF-FEDC-BA9876543210");
    std::string a = klText(CKLGUIDUtility::CreateGuidString(false, true));
    std::string b = klText(CKLGUIDUtility::CreateGuidString(false, true));
    EXPECT_EQ(a.size(), 36u);
    EXPECT_NE(a, b);
    EXPECT_EQ(a[14], '4');
    for (char c : a)
        EXPECT_TRUE(c == '-' || std::isxdigit(static_cast<unsigned char>(c)));
}
