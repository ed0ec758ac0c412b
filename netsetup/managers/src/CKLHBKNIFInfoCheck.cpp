// Device record of the facade: validation of setup values, one by one and by group.
#include <netsetup/managers/CKLHBKNIFInfo.h>

#include <netsetup/managers/IHBKFacadeIF.h>
#include <netsetup/managers/KLHBKResult.h>

#include <string>

const char* const KLEASY_STRING_ID_WISPEL_TEMP = "WISPEL_TEMP";

namespace {
// Dotted-quad syntax: digits and exactly three dots, no empty part, each part 0 to 255.
bool parseQuad(const char* text, uint32_t& value, uint32_t parts[4])
{
    if (!text || !*text)
        return false;
    uint32_t part = 0;
    int digits = 0;
    int index = 0;
    for (const char* p = text;; ++p) {
        if (*p == '.' || *p == '\0') {
            if (digits == 0 || index > 3)
                return false;
            parts[index++] = part;
            if (*p == '\0')
                break;
            part = 0;
            digits = 0;
            continue;
        }
        if (*p < '0' || *p > '9')
            return false;
        part = part * 10 + static_cast<uint32_t>(*p - '0');
        if (part > 255)
            return false;
        ++digits;
    }
    if (index != 4)
        return false;
    value = (parts[0] << 24) | (parts[1] << 16) | (parts[2] << 8) | parts[3];
    return true;
}

CKLString canonical(const uint32_t parts[4])
{
    std::string text = std::to_string(parts[0]) + "." + std::to_string(parts[1]) + "." + std::to_string(parts[2]) +
                       "." + std::to_string(parts[3]);
    return CKLString(text.c_str());
}

bool printable(const char* text)
{
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p)
        if (*p < 0x20 || *p > 0x7E)
            return false;
    return true;
}

bool allHex(const char* text)
{
    for (const char* p = text; *p; ++p)
        if (!((*p >= '0' && *p <= '9') || (*p >= 'a' && *p <= 'f') || (*p >= 'A' && *p <= 'F')))
            return false;
    return true;
}

uint32_t numberOf(const char* value) { return static_cast<uint32_t>(CKLString(value).ToInt32(-1)); }
}

void CKLHBKNIFInfo::writeMessage(CKLString& message, const char* address) const
{
    IHBKFacadeIF* owner = GetOwnerKLHBKInstance();
    if (!owner)
        return;
    message = owner->GetString(KLEASY_STRING_ID_WISPEL_TEMP);
    if (address)
        message.Replace("%s", address);
}

bool CKLHBKNIFInfo::convertIPv4AddressToUInt32(const char* text, uint32_t& value) const
{
    uint32_t parts[4];
    uint32_t result = 0;
    if (!parseQuad(text, result, parts))
        return false;
    value = result;
    return true;
}

uint32_t CKLHBKNIFInfo::converAddressStrToUInt32(const char* text) const
{
    CKLString rest(text ? text : "");
    uint32_t value = 0;
    for (int k = 0; k < 4; ++k) {
        int dot = k < 3 ? rest.Find('.') : -1;
        CKLString part = dot < 0 ? rest : rest.SubString(0, dot);
        value = (value << 8) | (part.ToUInt32(0) & 0xFF);
        rest = dot < 0 ? CKLString() : rest.SubString(dot + 1);
    }
    return value;
}

_KLHBK_RESULT CKLHBKNIFInfo::checkIPAddressFormat(const char* text, CKLString& message, int kind) const
{
    if (!text || kind < 0 || kind > 3)
        throw KLHBK_RESULT_INVALID_PARAMETER;
    IHBKFacadeIF* owner = GetOwnerKLHBKInstance();
    // The link-local test of a record's own address needs no message, so no owner either.
    if (!owner && kind != 3)
        throw KLHBK_RESULT_ENGINE_ERROR;
    uint32_t parts[4];
    uint32_t address = 0;
    if (!parseQuad(text, address, parts)) {
        if (owner)
            message = kind == 3 ? owner->GetString("") : owner->GetString(KLEASY_STRING_ID_WISPEL_TEMP);
        return KLHBK_RESULT_INVALID_VALUE;
    }
    uint32_t top = parts[0];
    bool refused = false;
    switch (kind) {
    case 0:
        refused = top == 127 || top == 0 || top >= 224;
        break;
    case 1: {
        if (address == 0 || address == 0xFFFFFFFFu) {
            refused = true;
            break;
        }
        uint32_t inverted = ~address;
        if ((inverted & (inverted + 1)) != 0) {
            writeMessage(message, nullptr);
            return KLHBK_RESULT_INVALID_VALUE;
        }
        break;
    }
    case 2:
        refused = address != 0 && (top == 0 || top == 127 || top >= 224);
        break;
    default:
        return parts[0] == 169 && parts[1] == 254 ? KLHBK_RESULT_SUCCESS : KLHBK_RESULT_INVALID_VALUE;
    }
    if (refused) {
        writeMessage(message, canonical(parts));
        return KLHBK_RESULT_INVALID_VALUE;
    }
    return KLHBK_RESULT_SUCCESS;
}

_KLHBK_RESULT CKLHBKNIFInfo::checkMaskedAddress(const char* address, const char* mask, CKLString& message) const
{
    if (!address || !mask)
        throw KLHBK_RESULT_INVALID_PARAMETER;
    uint32_t a = converAddressStrToUInt32(address);
    uint32_t m = converAddressStrToUInt32(mask);
    if ((a | m) == 0xFFFFFFFFu || (a & ~m) == 0) {
        writeMessage(message, nullptr);
        return KLHBK_RESULT_INVALID_VALUE;
    }
    return KLHBK_RESULT_SUCCESS;
}

_KLHBK_RESULT CKLHBKNIFInfo::checkMaskedAddressCompare(const char* address, const char* gateway, const char* mask,
                                                       CKLString& message) const
{
    if (!address || !gateway || !mask)
        throw KLHBK_RESULT_INVALID_PARAMETER;
    if (((converAddressStrToUInt32(address) ^ converAddressStrToUInt32(gateway)) & converAddressStrToUInt32(mask)) !=
        0) {
        writeMessage(message, nullptr);
        return KLHBK_RESULT_INVALID_VALUE;
    }
    return KLHBK_RESULT_SUCCESS;
}

_KLHBK_RESULT CKLHBKNIFInfo::checkSSIDFormat(const char* text, CKLString& message) const
{
    if (!text)
        throw KLHBK_RESULT_INVALID_PARAMETER;
    if (printable(text))
        return KLHBK_RESULT_SUCCESS;
    writeMessage(message, nullptr);
    return KLHBK_RESULT_INVALID_VALUE;
}

_KLHBK_RESULT CKLHBKNIFInfo::checkWEPFormat(const char* text, CKLString& message, int length) const
{
    if (!text)
        throw KLHBK_RESULT_INVALID_PARAMETER;
    if (!GetOwnerKLHBKInstance())
        throw KLHBK_RESULT_ENGINE_ERROR;
    if (printable(text) && ((length != 10 && length != 26) || allHex(text)))
        return KLHBK_RESULT_SUCCESS;
    writeMessage(message, nullptr);
    return KLHBK_RESULT_INVALID_VALUE;
}

_KLHBK_RESULT CKLHBKNIFInfo::checkWPAFormat(const char* text, CKLString& message, int length, bool) const
{
    if (!text)
        throw KLHBK_RESULT_INVALID_PARAMETER;
    if (!GetOwnerKLHBKInstance())
        throw KLHBK_RESULT_ENGINE_ERROR;
    if (printable(text) && (length != 64 || allHex(text)))
        return KLHBK_RESULT_SUCCESS;
    writeMessage(message, nullptr);
    return KLHBK_RESULT_INVALID_VALUE;
}

_KLHBK_RESULT CKLHBKNIFInfo::CheckSetupValue(const char* key, const char* value, CKLString& message) const
{
    return KLHBKResultOf([&] {
        if (!key || !value)
            return KLHBK_RESULT_INVALID_PARAMETER;
        const CKLString name(key);
        const int length = CKLString::StringLength(value);
        auto invalid = [&] {
            writeMessage(message, nullptr);
            return KLHBK_RESULT_INVALID_VALUE;
        };
        auto oneOf = [&](std::initializer_list<uint32_t> allowed) {
            uint32_t number = numberOf(value);
            for (uint32_t ok : allowed)
                if (number == ok)
                    return KLHBK_RESULT_SUCCESS;
            return invalid();
        };
        if (name == "KLPC.00_0010.NICAutoIP") {
            int32_t number = CKLString(value).ToInt32(-1);
            return (number & 0x8000) && (number & 7) ? invalid() : KLHBK_RESULT_SUCCESS;
        }
        if (name == "KLPC.00_0010.IPAddress" || name == "UI.Deviceless.IPAddress")
            return checkIPAddressFormat(value, message, 0);
        if (name == "KLPC.00_0010.SubnetMask")
            return checkIPAddressFormat(value, message, 1);
        if (name == "KLPC.00_0010.Gateway")
            return checkIPAddressFormat(value, message, 2);
        if (name == "KLPC.00_0069.EnableWirelessLAN" || name == "KLPC.00_0094.STAMode" ||
            name == "KLPC.05_0013.ShaerdStorageNum.0.AccessAttribute")
            return oneOf({0, 1});
        if (name == "KLPC.00_0064.SecurityMode")
            return oneOf({0, 1, 2, 3, 4, 5, 254});
        if (name == "KLPC.00_0094.SSID") {
            if (length > 0)
                if (_KLHBK_RESULT r = checkSSIDFormat(value, message); r != KLHBK_RESULT_SUCCESS)
                    return r;
            return length == 0 || length > 32 ? invalid() : KLHBK_RESULT_SUCCESS;
        }
        if (name == "UI.KLPC.WEPKeyInfo.WEPKey.0") {
            if (length > 0)
                if (_KLHBK_RESULT r = checkWEPFormat(value, message, length); r != KLHBK_RESULT_SUCCESS)
                    return r;
            return length == 5 || length == 10 || length == 13 || length == 26 ? KLHBK_RESULT_SUCCESS : invalid();
        }
        if (name == "KLPC.00_0065.Password") {
            if (length > 0)
                if (_KLHBK_RESULT r = checkWPAFormat(value, message, length, false); r != KLHBK_RESULT_SUCCESS)
                    return r;
            return length < 8 || length > 64 ? invalid() : KLHBK_RESULT_SUCCESS;
        }
        if (name == "KLPC.00_006C.SecurityPassword") {
            if (length > 0)
                if (_KLHBK_RESULT r = checkWPAFormat(value, message, length, true); r != KLHBK_RESULT_SUCCESS)
                    return r;
            return length == 5 || (length >= 8 && length <= 64) ? KLHBK_RESULT_SUCCESS : invalid();
        }
        return KLHBK_RESULT_SUCCESS;
    });
}

_KLHBK_RESULT CKLHBKNIFInfo::CheckSetupValues(_KLHBK_SETUP_ITEM_GROUP group, const KLHBKStringMap& values,
                                              CKLString& errorKey, CKLString& message, int* detail) const
{
    return KLHBKResultOf([&] {
        if (group == KLHBK_SETUP_ITEM_IP) {
            checkIPAddressGroup(values, errorKey, message, detail);
        } else if (group == KLHBK_SETUP_ITEM_WIRELESS_LAN) {
            if (detail)
                *detail = 0;
            checkWirelessLANGroup(values, errorKey, message);
        } else {
            if (detail)
                *detail = 0;
            return KLHBK_RESULT_UNSUPPORTED_GROUP;
        }
        return KLHBK_RESULT_SUCCESS;
    });
}

void CKLHBKNIFInfo::checkIPAddressGroup(const KLHBKStringMap& values, CKLString& errorKey, CKLString& message,
                                        int* detail) const
{
    auto fail = [&](const char* key, int code, _KLHBK_RESULT result) {
        if (key)
            errorKey = key;
        if (detail)
            *detail = code;
        throw result;
    };
    if (!GetOwnerKLHBKInstance())
        fail(nullptr, 1, KLHBK_RESULT_ENGINE_ERROR);
    const char* keys[3] = {"KLPC.00_0010.IPAddress", "KLPC.00_0010.SubnetMask", "KLPC.00_0010.Gateway"};
    CKLString texts[3];
    for (int k = 0; k < 3; ++k) {
        auto found = values.find(CKLString(keys[k]));
        if (found == values.end()) {
            writeMessage(message, nullptr);
            fail(keys[k], 5000 + k, KLHBK_RESULT_INVALID_PARAMETER);
        }
        texts[k] = found->second;
    }
    for (int k = 0; k < 3; ++k)
        if (CheckSetupValue(keys[k], texts[k], message) != KLHBK_RESULT_SUCCESS)
            fail(keys[k], 5000 + k, KLHBK_RESULT_INVALID_VALUE);
    if (checkMaskedAddress(texts[0], texts[1], message) != KLHBK_RESULT_SUCCESS)
        fail(keys[0], 5003, KLHBK_RESULT_INVALID_VALUE);
    uint32_t gateway = 0;
    if (!convertIPv4AddressToUInt32(texts[2], gateway))
        fail(nullptr, 5002, KLHBK_RESULT_INVALID_VALUE);
    if (gateway == 0)
        return;
    if (checkMaskedAddress(texts[2], texts[1], message) != KLHBK_RESULT_SUCCESS)
        fail(keys[2], 5005, KLHBK_RESULT_INVALID_VALUE);
    if (checkMaskedAddressCompare(texts[0], texts[2], texts[1], message) != KLHBK_RESULT_SUCCESS)
        fail(keys[2], 5004, KLHBK_RESULT_INVALID_VALUE);
}

void CKLHBKNIFInfo::checkWirelessLANGroup(const KLHBKStringMap& values, CKLString& errorKey, CKLString& message) const
{
    errorKey.Clear();
    message.Clear();
    auto fail = [&](const char* key, _KLHBK_RESULT result) {
        errorKey = key;
        throw result;
    };
    const char* keys[3] = {"KLPC.00_0094.SSID", "KLPC.00_0094.STAMode", "KLPC.00_0064.SecurityMode"};
    CKLString texts[3];
    for (int k = 0; k < 3; ++k) {
        auto found = values.find(CKLString(keys[k]));
        if (found == values.end())
            fail(keys[k], KLHBK_RESULT_INVALID_PARAMETER);
        texts[k] = found->second;
    }
    for (int k = 0; k < 3; ++k)
        if (_KLHBK_RESULT r = CheckSetupValue(keys[k], texts[k], message); r != KLHBK_RESULT_SUCCESS)
            fail(keys[k], r);
    int mode = texts[2].ToInt32(0);
    auto checkKey = [&](const char* key) {
        auto found = values.find(CKLString(key));
        if (found != values.end())
            if (_KLHBK_RESULT r = CheckSetupValue(key, found->second, message); r != KLHBK_RESULT_SUCCESS)
                fail(key, r);
    };
    if (mode == 0)
        return;
    if (mode == 1 || mode == 2) {
        checkKey("UI.KLPC.WEPKeyInfo.WEPKey.0");
        return;
    }
    if ((mode >= 3 && mode <= 5) || mode == 254) {
        checkKey(mode == 254 ? "KLPC.00_006C.SecurityPassword" : "KLPC.00_0065.Password");
        if (texts[1].ToInt32(0) == 0) {
            message.Clear();
            fail(keys[2], KLHBK_RESULT_INVALID_VALUE);
        }
        return;
    }
    fail(keys[2], KLHBK_RESULT_INVALID_VALUE);
}
