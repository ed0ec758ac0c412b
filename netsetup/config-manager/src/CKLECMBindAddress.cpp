// The extra socket paths a probe or a reboot poll may send over: numbered bind-address entries
// (a subnet given by address and netmask) and local directed-broadcast entries (the subnets of
// this computer's own IPv4 interfaces).
#include <netsetup/config-manager/CKLECM.h>

#include <netsetup/config-manager/CKLECMNIFInfo.h>
#include <netsetup/config-manager/KLECMResult.h>
#include <netsetup/core/CKLSocketAddress.h>
#include <netsetup/core/OSVersion.h>

#include <arpa/inet.h>
#include <netinet/in.h>

#include <algorithm>

namespace {

struct EntryNames {
    CKLString key;
    CKLString socketInstance;
};

EntryNames entryNames(const CKLString& instance, const CKLString& modulePath)
{
    int dot = modulePath.Find(".");
    EntryNames names;
    names.key = instance;
    names.key += ".";
    names.key += dot < 0 ? modulePath : modulePath.SubString(0, dot);
    names.socketInstance = instance;
    names.socketInstance += ".";
    names.socketInstance += modulePath;
    return names;
}

CKLString entryKey(const char* family, int number, const char* field)
{
    CKLString key(family);
    CKLString digits;
    digits.Int32ToString(number);
    key += digits;
    key += field;
    return key;
}

CKLString dotted(in_addr address)
{
    char text[INET_ADDRSTRLEN] = {};
    inet_ntop(AF_INET, &address, text, sizeof text);
    return CKLString(text);
}

// False when either text is not a dotted IPv4 address.
bool subnetBroadcast(const char* address, const char* mask, CKLString& broadcast)
{
    in_addr a{};
    in_addr m{};
    if (inet_pton(AF_INET, address, &a) != 1 || inet_pton(AF_INET, mask, &m) != 1)
        return false;
    in_addr b{};
    b.s_addr = a.s_addr | ~m.s_addr;
    broadcast = dotted(b);
    return true;
}

} // namespace

bool CKLECM::applyEntry(const EntryTarget& entry, CKLECMNIFInfo* record)
{
    m_KLECMApi.SetModuleInstanceCraeteFlag(entry.key, entry.enabled);
    m_KLECMApi.SetModuleInstanceCraeteFlag(entry.socketInstance, entry.enabled);
    if (!entry.enabled)
        return true;
    if (entry.toAddressPath.GetLength() > 0)
        return record && record->SetPropertyString(entry.toAddressPath, entry.destination);
    m_KLECMApi.SetConst("toAddress", entry.destination, nullptr, entry.socketInstance);
    return true;
}

bool CKLECM::SetupBindAddressInfo(KLECMOptionMap& map, const char* instance, const KLECMOptionMap* options,
                                  CKLECMNIFInfo* record)
{
    map.clear();
    CKLString name(instance ? instance : "");
    if (name.GetLength() == 0)
        return false;
    try {
        for (int n = 1;; ++n) {
            bool hasPath = false, hasBind = false, hasTo = false, hasEnable = false, hasAddress = false,
                 hasMask = false;
            CKLString path = getOption(entryKey("Option.BindAddress.", n, ".KLMDSockModulePath"), options, &hasPath);
            getOption(entryKey("Option.BindAddress.", n, ".NIFInfoBindAddressPath"), options, &hasBind);
            CKLString toPath = getOption(entryKey("Option.BindAddress.", n, ".NIFInfoToAddressPath"), options, &hasTo);
            CKLString enable = getOption(entryKey("Option.BindAddress.", n, ".Enable"), options, &hasEnable);
            CKLString address = getOption(entryKey("Option.BindAddress.", n, ".IPAddress"), options, &hasAddress);
            CKLString mask = getOption(entryKey("Option.BindAddress.", n, ".SubNetmask"), options, &hasMask);
            if (!hasPath && !hasBind && !hasEnable && !hasAddress && !hasMask)
                return true;
            if (!hasPath || !hasAddress || !hasMask)
                return false;
            if ((hasBind || hasTo) && !record)
                return false;
            EntryNames names = entryNames(name, path);
            EntryTarget entry{names.key, names.socketInstance, hasTo ? toPath : CKLString(), CKLString(),
                              hasEnable ? enable.ToBoolean(false) : true};
            if (entry.enabled) {
                // An address that is not dotted IPv4 cannot name a subnet.
                if (!subnetBroadcast(address, mask, entry.destination))
                    return false;
                map[entry.key] = entry.destination;
            }
            if (!applyEntry(entry, record))
                return false;
        }
    } catch (...) {
        KLECMSwallowCurrentException();
        return true;
    }
}

bool CKLECM::SetupLocalDBCInfo(KLECMOptionMap& map, const char* instance, const KLECMOptionMap* options,
                               CKLECMNIFInfo* record)
{
    map.clear();
    CKLString name(instance ? instance : "");
    if (name.GetLength() == 0)
        return false;
    try {
        std::vector<CKLString> addresses;
        getLDBCAddressListFromPC(addresses);
        if (getOptionBoolean("Option.LocalDBCInfo.EnableMultiAddressDetection", options) && addresses.size() == 1 &&
            OSVersion() < 101100)
            addresses.clear();
        size_t cursor = 0;
        for (int n = 1;; ++n) {
            bool hasPath = false, hasTo = false, hasEnable = false;
            CKLString path = getOption(entryKey("Option.LocalDBCInfo.", n, ".KLMDSockModulePath"), options, &hasPath);
            CKLString toPath = getOption(entryKey("Option.LocalDBCInfo.", n, ".NIFInfoToAddressPath"), options, &hasTo);
            CKLString enable = getOption(entryKey("Option.LocalDBCInfo.", n, ".Enable"), options, &hasEnable);
            if (!hasPath && !hasTo && !hasEnable)
                return true;
            if (!hasPath)
                return false;
            if (hasTo && !record)
                return false;
            EntryNames names = entryNames(name, path);
            bool enabled = (hasEnable ? enable.ToBoolean(false) : true) && cursor < addresses.size();
            EntryTarget entry{names.key, names.socketInstance, hasTo ? toPath : CKLString(),
                              enabled ? addresses[cursor] : CKLString(), enabled};
            if (enabled) {
                map[entry.key] = entry.destination;
                ++cursor;
            }
            if (!applyEntry(entry, record))
                return false;
        }
    } catch (...) {
        KLECMSwallowCurrentException();
        return true;
    }
}

void CKLECM::getLDBCAddressListFromPC(std::vector<CKLString>& list) const
{
    list.clear();
    try {
        for (const _KL_IPV4_INTERFACE& entry : CKLSocketAddress::GetIPv4Interfaces()) {
            if (entry.loopback || !entry.hasNetmask)
                continue;
            in_addr broadcast{};
            broadcast.s_addr = entry.address.s_addr | ~entry.netmask.s_addr;
            CKLString text = dotted(broadcast);
            // Two addresses in one subnet reach the same broadcast.
            if (std::find(list.begin(), list.end(), text) != list.end())
                continue;
            list.push_back(text);
        }
    } catch (...) {
        KLECMSwallowCurrentException();
    }
}
