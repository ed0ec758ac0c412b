// Counters of the progress line: which page, copy and sheet is being printed out of how many.
#pragma once

#include <driver/utility/DriverStatus.h>

#include <cstdint>

class CCFDictionary;

class CPTEPageInfoManager {
public:
    virtual ~CPTEPageInfoManager() = default;

    // "DuplexPrint", "Collate", "ReverseOrder", "CopyNumber" and "CopyMode" are required (-50).
    DriverStatus OnInitialize(const CCFDictionary* settings);
    // Current page, copy and sheet of the printed image with the running serial number (1-based).
    DriverStatus SetCurrentPageInfo(unsigned long serial);

    std::int32_t GetNumberOfPages() const { return m_pages; }
    std::int32_t GetEntireNumberOfCopies() const { return m_copies; }
    std::int32_t GetEntireNumberOfPhysicalPapers() const { return m_sheets; }
    std::int32_t GetCurrentNumberOfPages() const { return m_currentPage; }
    std::int32_t GetCurrentNumberOfCopies() const { return m_currentCopy; }
    std::int32_t GetCurrentNumberOfPhysicalPapers() const { return m_currentSheet; }
    // "Collate" as read by OnInitialize.
    std::int32_t GetCollateSetting() const { return m_collate; }

private:
    DriverStatus ReadRequired(const char* key, std::int32_t* value) const;

    const CCFDictionary* m_settings = nullptr;
    std::int32_t m_pages = 1;
    std::int32_t m_copies = 1;
    std::int32_t m_sheets = 1;
    std::int32_t m_currentPage = 0;
    std::int32_t m_currentCopy = 0;
    std::int32_t m_currentSheet = 0;
    std::int32_t m_pairCounter = 0;
    std::int32_t m_duplex = 0;
    std::int32_t m_collate = 1;
    std::int32_t m_reverseOrder = 0;
    std::int32_t m_copyMode = 1;
    std::int32_t m_hddPrintMode = 0;
    std::int32_t m_hddSendingFinished = 0;
};
