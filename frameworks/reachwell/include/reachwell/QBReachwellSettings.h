// Settings of the framework that a site may change: the maker's private SNMP enterprise number and the
// SNMP write community. Read from the user defaults domain "com.norvo.Reachwell" each time they are asked.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

class QBReachwellSettings {
public:
    static constexpr std::string_view domain = "com.norvo.Reachwell";
    static constexpr std::string_view enterpriseNumberKey = "SNMPEnterpriseNumber";
    static constexpr std::string_view writeCommunityKey = "SNMPWriteCommunity";
    // The number reserved for examples, standing in until a site sets its own.
    static constexpr std::uint32_t defaultEnterpriseNumber = 32473;
    static constexpr std::string_view defaultWriteCommunity = "qimra";

    static std::uint32_t enterpriseNumber();
    // "1.3.6.1.4.1.<enterprise number>"
    static std::string enterpriseArc();
    static std::string writeCommunity();
};
