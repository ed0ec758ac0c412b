// What the firmware pages trust from outside: the updater entry chosen from the update server's two
// lists, and the signature of the downloaded updater application.
//
// The entry is the header record of the model (its network-interface record when asked) and the body
// record named by that header's scanner-driver field; its download location must be an HTTPS URL.
//
// An updater application is trusted when "Contents/_CodeSignature/CodeSignature" holds the signer's
// Ed25519 public key and a signature by it over the digests of "Contents/Info.plist" and of the
// executable that Info.plist names, and that key is the signing identity the setting requires. Links,
// an executable outside "Contents/MacOS" and oversized files are refused. Without a required identity
// no updater is trusted.
#pragma once

#include <updraft/QBCenFWUpdateBody.h>
#include <updraft/QBCenFWUpdateHeader.h>

#include <platform/core/Error.h>
#include <platform/core/URL.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

struct ZULFWUpdaterEntry {
    std::string headerName;
    std::string bodyName;
    std::string bodyVersion;
    platform::URL downloadURL;
};

class ZULFWUpdaterCheck {
public:
    static constexpr std::string_view errorDomain = "com.norvo.Torvane.fwupdate";
    enum ErrorCode : std::int64_t {
        NoHeaderEntry = 1,
        NoBodyEntry = 2,
        NotHTTPS = 3,
        NotSigned = 4,
        BadSignature = 5,
        UntrustedSigner = 6,
        BadBundle = 7,
    };
    // User defaults domain "com.norvo.Torvane", key "FWUpdaterSigningIdentity": the trusted signer's
    // public key as 64 hexadecimal digits.
    static constexpr const char* identitySetting = "FWUpdaterSigningIdentity";
    static constexpr const char* signaturePath = "Contents/_CodeSignature/CodeSignature";
    static constexpr std::uintmax_t maximumExecutableSize = 512u << 20;

    static platform::Expected<ZULFWUpdaterEntry> chooseEntry(const QBCenFWUpdateHeader& header,
        const QBCenFWUpdateBody& body, const std::string& deviceID, bool networkInterface);
    // Only https URLs carry the updater.
    static platform::Expected<void> checkDownloadURL(const platform::URL& url);

    // The executable to start, when the application is signed by `identity` (the setting's value when
    // none is given).
    static platform::Expected<std::filesystem::path> verifiedExecutable(
        const std::filesystem::path& application, std::optional<std::string> identity = std::nullopt);
    // The text that is signed for an application whose Info.plist and executable have these contents'
    // digests (exposed for the tests' signing).
    static std::string signedText(std::string_view infoDigest, std::string_view executableDigest);
    // Hexadecimal SHA-256 of a file read in pieces; nothing when it cannot be read or is larger than `limit`.
    static std::optional<std::string> fileDigest(const std::filesystem::path& path, std::uintmax_t limit);
};
