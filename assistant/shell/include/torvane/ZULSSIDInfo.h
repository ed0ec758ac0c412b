// One Wi-Fi network of the bundle's "SSIDList", and the list of them.
#pragma once

#include <platform/core/Value.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class ZULSSIDInfo {
public:
    // One "SSIDList" entry; nothing for an entry that is no dictionary.
    static std::shared_ptr<ZULSSIDInfo> ssidInfoWithEntry(const platform::Value& entry);
    std::string description() const;

    std::string ssid;
    platform::Value channel;
    bool hasPassword = false;
    bool hasSecurity = false;
    bool is5GHz = false;
    bool isAdHoc = false;
    bool isDirect = false;
    std::string macAddress;
    std::int64_t rssi = 0;
};

class ZULSSIDList {
public:
    // The entries of a reply's "SSIDList" in order; entries that are no dictionaries are left out.
    static std::shared_ptr<ZULSSIDList> listWithEntries(const platform::Value& entries);

    void addSSIDInfo(std::shared_ptr<ZULSSIDInfo> info);
    void enumerateObjectsUsingBlock(const std::function<void(const ZULSSIDInfo&, std::size_t index, bool& stop)>& block) const;
    // Every entry's name in order, duplicates kept.
    std::vector<std::string> ssidNames() const;
    // Names of the entries with that band and kind, each once, in order of first appearance.
    std::vector<std::string> ssidNamesWith5GHz(bool is5GHz, bool isDirect) const;
    std::shared_ptr<ZULSSIDInfo> ssidInfoForSSIDName(const std::string& name) const;
    const std::vector<std::shared_ptr<ZULSSIDInfo>>& array() const { return m_array; }

private:
    std::vector<std::shared_ptr<ZULSSIDInfo>> m_array;
};

// Finds the 2.4 GHz twin of a 5 GHz network name among the names around.
class ZULSSIDConjecture {
public:
    explicit ZULSSIDConjecture(std::vector<std::string> ssidNames)
        : m_ssidNames(std::move(ssidNames))
    {
    }
    const std::vector<std::string>& ssidNames() const { return m_ssidNames; }
    std::optional<std::string> gueesedSSIDNameFor2GWithCurrentSSIDName(const std::optional<std::string>& current) const;
    static const char* reqularExpressionFor5G() { return "(-A-)|(_A_)|[-_]((5GHZ)|(5G)|A)$"; }

private:
    bool holds(const std::string& name) const;
    std::vector<std::string> m_ssidNames;
};
