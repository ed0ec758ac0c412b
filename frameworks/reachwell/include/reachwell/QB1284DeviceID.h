// An IEEE 1284 device ID ("MFG:NORVO;CMD:D4,END4;MDL:...;"), split into its key and value pairs.
#pragma once

#include <reachwell/Forward.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

class QB1284DeviceID {
public:
    explicit QB1284DeviceID(std::string text);

    // nullptr for nil.
    static std::shared_ptr<QB1284DeviceID> initWithString(std::optional<std::string> text);
    // The bytes read as Shift JIS text; nullptr for nil or bytes that are not Shift JIS.
    static std::shared_ptr<QB1284DeviceID> initWithData(const std::optional<QBData>& data);

    const std::string& stringValue() const { return m_stringValue; }
    const std::map<std::string, std::string, std::less<>>& dictionary() const { return m_dictionary; }
    std::optional<std::string> objectForKey(std::string_view key) const;

    std::optional<std::string> cid() const { return objectForKey("CID"); }
    std::optional<std::string> cls() const { return objectForKey("CLS"); }
    std::optional<std::string> cmd() const { return objectForKey("CMD"); }
    std::optional<std::string> dds() const { return objectForKey("DDS"); }
    std::optional<std::string> des() const { return objectForKey("DES"); }
    std::optional<std::string> elg() const { return objectForKey("ELG"); }
    std::optional<std::string> fid() const { return objectForKey("FID"); }
    std::optional<std::string> mdl() const { return objectForKey("MDL"); }
    std::optional<std::string> mfg() const { return objectForKey("MFG"); }
    std::optional<std::string> rid() const { return objectForKey("RID"); }

    // "END4" among the comma-separated commands of "CMD", each trimmed of white space.
    bool isSupportEND4Command() const;

private:
    void parse1284DeviceID();

    std::string m_stringValue;
    std::map<std::string, std::string, std::less<>> m_dictionary;
};
