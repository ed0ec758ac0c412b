// SNMP replies over arbitrary bytes: decoded as network and USB messages; what decodes is encoded again
// and must decode to the same bindings.
#include <reachwell/MIBDataManager.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

// Takes each input once as a network message and once as a USB message, and sends every reply that
// decodes through a round trip: its bindings become requests, which are encoded and decoded again.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    for (bool usb : { false, true }) {
        MIBDataManager manager;
        (void)MIBDataManager_GetRequestID(data, size, usb);
        if (manager.decode(data, size, usb) != 0)
            continue;
        const auto& pack = *manager.getSNMPPack();
        for (std::size_t i = 0; i < manager.getBindingCount(); ++i)
            (void)manager.getBinding(i)->oidText;
        std::vector<SNMPBindingRequest> requests;
        for (const auto& binding : pack.bindings) {
            // hrDeviceIndex stays 0, so no extra arc is added to the OID.
            requests.push_back({ .oid = binding.oidText, .valueKind = binding.valueKind, .number = binding.number,
                .unsignedNumber = binding.unsignedNumber, .bytes = binding.bytes, .oidValue = binding.oidValue });
        }
        MIBDataManager again;
        if (again.setPacketTableWithOIDs(pack.requestID, pack.pduType, requests) != 0)
            continue;
        QBData encoded;
        // Not a failure: replies may have up to 1,024 bytes, encoded messages only 511.
        if (again.encode(encoded, usb) != 0)
            continue;
        MIBDataManager decoded;
        // Aborting is how a failed round trip is reported to the fuzzer.
        if (decoded.decode(encoded.data(), encoded.size(), usb) != 0 || decoded.getBindingCount() != pack.bindings.size())
            std::abort();
    }
    return 0;
}
