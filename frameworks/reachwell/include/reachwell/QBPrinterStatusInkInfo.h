// One ink entry of a printer status reply.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

class QBPrinterStatusInkInfo {
public:
    QBPrinterStatusInkInfo(std::uint8_t inkNameCode, std::uint8_t colorCode, std::uint8_t remainCount)
        : m_inkNameCode(inkNameCode), m_colorCode(colorCode), m_remainCount(remainCount)
    {
    }

    std::uint8_t inkNameCode() const { return m_inkNameCode; }
    std::uint8_t colorCode() const { return m_colorCode; }
    std::uint8_t remainCount() const { return m_remainCount; }
    void setRemainCount(std::uint8_t count) { m_remainCount = count; }
    // Printer colour numbers of a unified multi-colour cartridge; empty on every other entry.
    const std::vector<std::uint32_t>& unifyColorCodeList() const { return m_unifyColorCodeList; }
    void setUnifyColorCodeList(std::vector<std::uint32_t> list) { m_unifyColorCodeList = std::move(list); }

private:
    std::uint8_t m_inkNameCode;
    std::uint8_t m_colorCode;
    std::uint8_t m_remainCount;
    std::vector<std::uint32_t> m_unifyColorCodeList;
};
