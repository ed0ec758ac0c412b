/*
 * Answers the "07" family of setup commands from a configured printer identity, and takes new
 * wireless settings through a lock, stage and commit sequence. An 'I' on 070100 opens a timed
 * lock, 070010 and 070020 stage settings while it is held, and an 'S' on 070100 moves them to
 * m_taken and tells the caller to join. Staged values have no effect until that commit. Protocol
 * errors are reported through the result code, while the return value only says whether the key
 * belonged here.
 */
#include "CablelessSetup.h"

#include <algorithm>
#include <cstdio>

namespace printersim {
namespace {

constexpr std::uint16_t kUnsupported = 0xFF00;
constexpr std::uint16_t kNotLocked = 0xFF01;
constexpr std::uint16_t kBadData = 0xFF02;
constexpr unsigned char kLockModeUnlock = 0xF0;
constexpr unsigned char kLockModeCommit = 0x01;
constexpr std::size_t kSSIDBytes = 32;

// Collects hex digits in pairs and skips every other character, so any separator works. The result
// is exactly six bytes: "00:26" gives 00 26 and four zero bytes, extra pairs are cut, and an
// unpaired last digit is dropped.
std::string macBytes(const std::string& text)
{
    std::string bytes;
    unsigned value = 0;
    int digits = 0;
    for (char c : text) {
        int nibble = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
        if (nibble < 0)
            continue;
        value = (value << 4) | static_cast<unsigned>(nibble);
        if (++digits % 2 == 0) {
            bytes.push_back(static_cast<char>(value & 0xFF));
            value = 0;
        }
    }
    bytes.resize(6, '\0');
    return bytes;
}

std::string be16(unsigned value) { return { static_cast<char>((value >> 8) & 0xFF), static_cast<char>(value & 0xFF) }; }
std::string be32(std::uint32_t value) { return be16(value >> 16) + be16(value & 0xFFFF); }
// Puts a two-byte big-endian length before the text, so "abc" becomes 00 03 61 62 63. The length
// wraps above 65535; the constructor's cuts to 64 and 128 bytes keep the strings far below that.
std::string counted(const std::string& text) { return be16(static_cast<unsigned>(text.size())) + text; }
// Goes through unsigned char because a signed char would turn 0xF0 into a huge unsigned value that
// never equals kLockModeUnlock. The index is not checked, so callers test the size first.
unsigned byteAt(const std::string& data, std::size_t i) { return static_cast<unsigned char>(data[i]); }

template <class T>
T clamped(const platform::Value& value, std::int64_t highest)
{
    // Clamps while still 64 bits wide, before narrowing: 70000 for a 16-bit field becomes 65535
    // instead of wrapping to 4464, and negatives become 0.
    return static_cast<T>(std::clamp<std::int64_t>(value.toInteger(), 0, highest));
}

} // namespace

CablelessSetup::CablelessSetup(const platform::Value& config)
{
    m_enabled = config.isDictionary();
    if (!m_enabled)
        return;
    m_mac = macBytes(config.get("mac").toString("00:26:AB:0C:AB:1E"));
    m_model = config.get("model").toString("NV-Sim 500").substr(0, 64);
    m_hardwareType = clamped<std::uint32_t>(config.get("hardwareType"), 0xFFFFFFFF);
    m_setupType = clamped<std::uint16_t>(config.get("setupType"), 0xFFFF);
    m_capability = clamped<std::uint16_t>(config.get("capability"), 0xFFFF);
    m_probeResult = clamped<std::uint16_t>(config.get("probeResult"), 0xFFFF);
    m_joinSilentRequests = clamped<int>(config.get("joinSilentRequests"), 1000);
    platform::Value ap = config.get("simpleAP");
    m_simpleAP = ap.isDictionary();
    m_apSSID = ap.get("ssid").toString().substr(0, 64);
    m_apSupportClients = clamped<std::uint32_t>(ap.get("supportClients"), 0xFFFFFFFF);
    m_apClients = clamped<std::uint32_t>(ap.get("clients"), 0xFFFFFFFF);
    m_apSecurityMode = clamped<std::uint32_t>(ap.get("securityMode"), 0xFFFFFFFF);
    m_apPassword = ap.get("password").toString().substr(0, 128);
}

// Returns false only when setup is disabled or the key lies outside the "07" family. On success
// most branches leave result and reply untouched, so the caller must initialise both.
bool CablelessSetup::answer(const std::string& key, unsigned char type, const std::string& data, std::uint16_t& result,
                            std::string& reply, bool& joins)
{
    joins = false;
    if (!m_enabled || key.compare(0, 2, "07") != 0)
        return false;
    if (key == "070000" && type == 'Q') {
        result = m_probeResult;
        reply = m_mac + counted(m_model) + be32(m_hardwareType) + be16(m_setupType) + be16(m_capability);
        return true;
    }
    if (key == "070030" && type == 'Q') {
        if (!m_simpleAP) {
            result = kUnsupported;
            return true;
        }
        reply = counted(m_apSSID) + be32(m_apSupportClients) + be32(m_apClients) + be32(m_apSecurityMode) + counted(m_apPassword);
        return true;
    }
    if (key == "070100" && (type == 'I' || type == 'S')) {
        // Lock mode, then the lock time-out in seconds.
        if (data.size() != 3) {
            result = kBadData;
            return true;
        }
        unsigned mode = byteAt(data, 0);
        if (type == 'I') {
            if (mode != kLockModeUnlock) {
                result = kBadData;
                return true;
            }
            m_locked = true;
            // The time-out is big-endian: 01 2C gives 300 seconds. Another 'I' restarts the clock
            // and discards whatever was staged.
            m_lockEnds = std::chrono::steady_clock::now() + std::chrono::seconds((byteAt(data, 1) << 8) | byteAt(data, 2));
            m_pending.reset();
            m_pendingShared.reset();
            return true;
        }
        if (!held() || mode != kLockModeCommit) {
            result = kNotLocked;
            return true;
        }
        m_locked = false;
        // A commit with no staged network still releases the lock but joins nothing, even if
        // 070020 was sent.
        if (m_pending) {
            m_taken = m_pending;
            // The shared flag is merged only here, so 070010 and 070020 may arrive in either
            // order.
            m_taken->enableShared = m_pendingShared;
            joins = true;
        }
        m_pending.reset();
        m_pendingShared.reset();
        return true;
    }
    if (key == "070010" && type == 'S') {
        if (!held()) {
            result = kNotLocked;
            return true;
        }
        // Mode, channel, the 32-byte name, security, then the counted key.
        if (data.size() < 2 + kSSIDBytes + 1 + 2) {
            result = kBadData;
            return true;
        }
        std::size_t keyLength = (byteAt(data, 35) << 8) | byteAt(data, 36);
        // The earlier minimum of 37 bytes makes offsets 35 and 36 readable. The total must then
        // match exactly: an 8-byte key needs 45 bytes.
        if (data.size() != 37 + keyLength || keyLength > 64) {
            result = kBadData;
            return true;
        }
        WirelessSettings settings;
        settings.staMode = byteAt(data, 0);
        settings.channel = byteAt(data, 1);
        settings.ssid = data.substr(2, kSSIDBytes);
        // The name field is padded to 32 bytes, so it is cut at the first NUL; a full 32-byte name
        // has none and stays whole.
        settings.ssid.erase(std::find(settings.ssid.begin(), settings.ssid.end(), '\0'), settings.ssid.end());
        settings.securityMode = byteAt(data, 34);
        settings.key = data.substr(37, keyLength);
        // Its own access point has the name the printer gave it; any other network needs one.
        if (settings.ownAccessPoint())
            settings.ssid = m_simpleAP ? m_apSSID : std::string();
        if (settings.ssid.empty()) {
            result = kBadData;
            return true;
        }
        m_pending = settings;
        return true;
    }
    if (key == "070020" && type == 'S') {
        if (!held()) {
            result = kNotLocked;
            return true;
        }
        if (data.size() != 2 || byteAt(data, 0) > 1) {
            result = kBadData;
            return true;
        }
        m_pendingShared = byteAt(data, 0);
        return true;
    }
    // Also reached by a known key with the wrong type, such as 070000 with 'S'.
    result = kUnsupported;
    return true;
}

} // namespace printersim
