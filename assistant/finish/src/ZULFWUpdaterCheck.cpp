/*
 * Decides which updater belongs to a device and whether a downloaded updater bundle may be used.
 * chooseEntry resolves a device ID through the header and body to a download URL, and
 * verifiedExecutable later takes the application folder on disk and returns the path of its
 * executable. In between, nothing is kept: the functions share no state, and the trusted key comes
 * from the caller or the user defaults. Verification hashes Info.plist and the executable,
 * rebuilds the signed text from both digests and checks an Ed25519 signature over it. Each refusal
 * is returned as an error with its own code and message.
 */
#include <finish/ZULFWUpdaterCheck.h>

#include <torvane/ZULGoogleAnalyticsManager.h>

#include <platform/core/File.h>
#include <platform/core/PropertyList.h>
#include <platform/core/UserDefaults.h>

#include <openssl/evp.h>

#include <array>
#include <cctype>
#include <fstream>
#include <memory>
#include <vector>

namespace fs = std::filesystem;

namespace {

platform::Error failure(ZULFWUpdaterCheck::ErrorCode code, std::string message)
{
    return platform::Error(std::string(ZULFWUpdaterCheck::errorDomain), code, std::move(message));
}

// Writes lower-case digits, high half first, so byte 0xaf becomes "af". The case matters because
// these digits become part of the text that signedText builds.
std::string hex(const unsigned char* bytes, std::size_t length)
{
    static const char digits[] = "0123456789abcdef";
    std::string text;
    text.reserve(length * 2);
    for (std::size_t i = 0; i < length; ++i) {
        text.push_back(digits[bytes[i] >> 4]);
        text.push_back(digits[bytes[i] & 15]);
    }
    return text;
}

// Accepts exactly two digits per expected byte, in either case, and gives nullopt for any other
// length or character. "3F" with length 1 yields 3 * 16 + 15 = 63.
std::optional<std::vector<unsigned char>> unhex(std::string_view text, std::size_t length)
{
    if (text.size() != length * 2)
        return std::nullopt;
    std::vector<unsigned char> bytes(length);
    for (std::size_t i = 0; i < length; ++i) {
        int value = 0;
        for (char c : text.substr(i * 2, 2)) {
            int digit = std::isdigit(static_cast<unsigned char>(c)) ? c - '0'
                : (c >= 'a' && c <= 'f') ? c - 'a' + 10
                : (c >= 'A' && c <= 'F') ? c - 'A' + 10 : -1;
            if (digit < 0)
                return std::nullopt;
            value = value * 16 + digit;
        }
        bytes[i] = static_cast<unsigned char>(value);
    }
    return bytes;
}

// A plain file of the bundle, reached without a link on the way.
bool isPlainFile(const fs::path& path)
{
    // symlink_status does not follow a link in the last component, but links in earlier folders
    // are followed, so callers must test those folders themselves. With the error_code overload a
    // missing path gives false instead of an exception.
    std::error_code error;
    return fs::symlink_status(path, error).type() == fs::file_type::regular;
}
bool isPlainFolder(const fs::path& path)
{
    std::error_code error;
    return fs::symlink_status(path, error).type() == fs::file_type::directory;
}

struct PkeyDeleter {
    void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
struct MdDeleter {
    void operator()(EVP_MD_CTX* context) const { EVP_MD_CTX_free(context); }
};

} // namespace

// The lookup takes two steps: the device ID finds a header entry, whose scannerDriver is the name
// to look up in the body. The URL is checked before an entry is returned, so callers never receive
// one that is not HTTPS.
platform::Expected<ZULFWUpdaterEntry> ZULFWUpdaterCheck::chooseEntry(const QBCenFWUpdateHeader& header,
    const QBCenFWUpdateBody& body, const std::string& deviceID, bool networkInterface)
{
    auto headerEntry = networkInterface ? header.networkModelForName(deviceID) : header.modelForName(deviceID);
    if (!headerEntry)
        return failure(NoHeaderEntry, "no firmware header for " + deviceID);
    if (!headerEntry->scannerDriver() || headerEntry->scannerDriver()->empty())
        return failure(NoBodyEntry, "the firmware header of " + deviceID + " names no updater");
    auto bodyEntry = body.modelForName(*headerEntry->scannerDriver());
    if (!bodyEntry || !bodyEntry->downloadURL())
        return failure(NoBodyEntry, "no updater named " + *headerEntry->scannerDriver());
    if (auto https = checkDownloadURL(*bodyEntry->downloadURL()); !https)
        return https.error();
    // A missing version is not a failure; it is passed on as an empty string.
    return ZULFWUpdaterEntry { headerEntry->name(), bodyEntry->name(), bodyEntry->version().value_or(""),
        *bodyEntry->downloadURL() };
}

platform::Expected<void> ZULFWUpdaterCheck::checkDownloadURL(const platform::URL& url)
{
    if (url.scheme() != "https" || !url.host() || url.host()->empty())
        return failure(NotHTTPS, "the updater is only fetched over HTTPS: " + url.toString());
    return {};
}

std::string ZULFWUpdaterCheck::signedText(std::string_view infoDigest, std::string_view executableDigest)
{
    // The signature covers these exact bytes, including the final newline. Any change to the
    // layout invalidates existing signatures.
    return "NVSIGN1\ninfo " + std::string(infoDigest) + "\nexec " + std::string(executableDigest) + "\n";
}

std::optional<std::string> ZULFWUpdaterCheck::fileDigest(const fs::path& path, std::uintmax_t limit)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::unique_ptr<EVP_MD_CTX, MdDeleter> context(EVP_MD_CTX_new());
    if (!context || EVP_DigestInit_ex(context.get(), EVP_sha256(), nullptr) != 1)
        return std::nullopt;
    std::array<char, 64 * 1024> buffer;
    std::uintmax_t total = 0;
    // The last read usually comes up short and sets the fail state, yet gcount still reports its
    // bytes. A file of 100000 bytes is hashed as 65536 and then 34464.
    while (in) {
        in.read(buffer.data(), buffer.size());
        auto got = static_cast<std::size_t>(in.gcount());
        total += got;
        // A file of exactly limit bytes still passes; one byte more gives up before that block is
        // hashed.
        if (total > limit)
            return std::nullopt;
        if (got && EVP_DigestUpdate(context.get(), buffer.data(), got) != 1)
            return std::nullopt;
    }
    // Reaching the end also ends the loop, so only the bad state tells a read error from a
    // complete file.
    if (in.bad())
        return std::nullopt;
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned length = 0;
    if (EVP_DigestFinal_ex(context.get(), digest, &length) != 1)
        return std::nullopt;
    return hex(digest, length);
}

platform::Expected<fs::path> ZULFWUpdaterCheck::verifiedExecutable(const fs::path& application, std::optional<std::string> identity)
{
    // An identity passed by the caller wins over the setting, even an empty one, which the next
    // check refuses.
    if (!identity)
        identity = platform::UserDefaults(ZULGoogleAnalyticsManager::settingsDomain).string(identitySetting);
    if (identity->empty())
        return failure(UntrustedSigner, "no signing identity is set for the firmware updater");
    auto trusted = unhex(*identity, 32);
    if (!trusted)
        return failure(UntrustedSigner, "the firmware updater's signing identity is not a key");
    fs::path contents = application / "Contents";
    fs::path info = contents / "Info.plist";
    if (!isPlainFolder(application) || !isPlainFolder(contents) || !isPlainFile(info))
        return failure(BadBundle, application.string() + " is no application bundle");
    auto plist = platform::PropertyList::readFile(info);
    if (!plist || !plist->get("CFBundleExecutable").isString())
        return failure(BadBundle, application.string() + " names no executable");
    std::string name = plist->get("CFBundleExecutable").asString();
    // The name must be a single path component. "../x" is caught by its slash, while "." and ".."
    // contain none and need their own tests.
    if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos || name.find('\0') != std::string::npos)
        return failure(BadBundle, application.string() + " names an executable outside the bundle");
    fs::path executable = contents / "MacOS" / name;
    if (!isPlainFolder(contents / "MacOS") || !isPlainFile(executable))
        return failure(BadBundle, application.string() + " has no executable " + name);
    fs::path signature = application / signaturePath;
    if (!isPlainFile(signature))
        return failure(NotSigned, application.string() + " is not signed");
    auto signatureText = platform::File::read(signature, 4096);
    if (!signatureText)
        return failure(NotSigned, application.string() + ": " + signatureText.error().message());
    std::optional<std::vector<unsigned char>> key, sig;
    std::string_view rest = *signatureText;
    // Unknown lines are skipped, and a repeated key or signature line replaces the earlier one,
    // even when the later one is malformed. A last line without a newline is still read.
    while (!rest.empty()) {
        auto end = rest.find('\n');
        std::string_view line = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        if (line.substr(0, 4) == "key ")
            key = unhex(line.substr(4), 32);
        else if (line.substr(0, 10) == "signature ")
            sig = unhex(line.substr(10), 64);
    }
    if (!key || !sig)
        return failure(NotSigned, application.string() + " has an unreadable signature");
    // The key in the bundle proves nothing by itself, since anyone can sign with a key of their
    // own; it must equal the trusted one.
    if (*key != *trusted)
        return failure(UntrustedSigner, application.string() + " is signed by another identity");
    auto infoDigest = fileDigest(info, platform::PropertyList::maxDocumentSize);
    auto executableDigest = fileDigest(executable, maximumExecutableSize);
    if (!infoDigest || !executableDigest)
        return failure(BadBundle, application.string() + " cannot be read whole");
    std::string text = signedText(*infoDigest, *executableDigest);
    std::unique_ptr<EVP_PKEY, PkeyDeleter> publicKey(EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr, key->data(), key->size()));
    std::unique_ptr<EVP_MD_CTX, MdDeleter> context(EVP_MD_CTX_new());
    // Ed25519 does its own hashing, so no digest is named and the text is verified in one call.
    // Only a result of 1 means a match; zero and negative results are both refused.
    if (!publicKey || !context || EVP_DigestVerifyInit(context.get(), nullptr, nullptr, nullptr, publicKey.get()) != 1
        || EVP_DigestVerify(context.get(), sig->data(), sig->size(), reinterpret_cast<const unsigned char*>(text.data()), text.size()) != 1)
        return failure(BadSignature, application.string() + " does not match its signature");
    return executable;
}
