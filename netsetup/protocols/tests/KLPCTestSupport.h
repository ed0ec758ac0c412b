// Helpers of the configuration-protocol tests: definitions from XML text, packets from bytes.
#pragma once

#include "../../modules/tests/EngineTestSupport.h"

#include <netsetup/modules/CKLProperty.h>
#include <netsetup/modules/CKLTarget.h>
#include <netsetup/protocols/CKLPCPacket.h>
#include <netsetup/xml-script/CKLXmlDocument.h>
#include <netsetup/xml-script/CKLXmlElement.h>

#include <memory>
#include <string>
#include <vector>

inline std::vector<unsigned char> dataOf(const CKLPCPacket& packet)
{
    std::vector<unsigned char> bytes;
    for (int i = CKLPCPacket::kHeaderSize; i < packet.GetDataLength(); ++i)
        bytes.push_back(*packet.GetBuffer(i, 1));
    return bytes;
}

// A reply: a header of type 'q' and the given data bytes.
inline void fillReply(CKLPCPacket& packet, const std::vector<unsigned char>& data)
{
    packet.Clear();
    const unsigned char header[14] = {'N', 'O', 'R', 'V', 'O', 'q', 0, 0, 0, 0x10, 0, 0,
                                      static_cast<unsigned char>(data.size() >> 8),
                                      static_cast<unsigned char>(data.size())};
    packet.Write(0, header, 14);
    if (!data.empty())
        packet.Write(14, data.data(), static_cast<int>(data.size()));
}
