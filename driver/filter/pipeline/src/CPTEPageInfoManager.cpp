// Counters of the progress line.
#include <driver/filter/pipeline/CPTEPageInfoManager.h>

#include <driver/utility/CCFDictionary.h>

// Works out which copy, page and sheet the progress line names, from the job's settings and the
// serial number of the image. OnInitialize has to succeed first, since it loads the counts.
// SetCurrentPageInfo then expects the serials in order from 1, because one of its cases advances a
// counter of its own.
DriverStatus CPTEPageInfoManager::ReadRequired(const char* key, std::int32_t* value) const
{
    return m_settings->GetValue(key, value);
}

DriverStatus CPTEPageInfoManager::OnInitialize(const CCFDictionary* settings)
{
    if (!settings)
        return kDriverMemFullErr;
    m_settings = settings;
    DriverStatus status = ReadRequired("DuplexPrint", &m_duplex);
    if (status == kDriverNoErr)
        status = ReadRequired("Collate", &m_collate);
    if (status == kDriverNoErr)
        status = ReadRequired("ReverseOrder", &m_reverseOrder);
    if (status != kDriverNoErr)
        return status;
    std::int32_t pages = 1;
    if (settings->GetValue("PageNumber", &pages) == kDriverNoErr) {
        // A sheet has two sides, so 5 pages count as 6.
        if (m_duplex == 1 && pages % 2 != 0)
            ++pages;
    } else {
        pages = 1;
    }
    m_pages = pages;
    status = ReadRequired("CopyNumber", &m_copies);
    if (status != kDriverNoErr)
        return status;
    // Three copies of 6 pages are 18 images, or 9 sheets in duplex.
    m_sheets = m_copies * m_pages;
    if (m_duplex == 1)
        m_sheets /= 2;
    status = ReadRequired("CopyMode", &m_copyMode);
    if (status == kDriverNoErr)
        status = ReadRequired("HDDPrintMode", &m_hddPrintMode);
    if (status == kDriverNoErr)
        status = ReadRequired("HDDPrintSendingFinished", &m_hddSendingFinished);
    return status;
}

DriverStatus CPTEPageInfoManager::SetCurrentPageInfo(unsigned long serial)
{
    if (m_collate != 0 && m_collate != 1)
        return kDriverParamErr;
    // Counters come from the outside convert manager: nothing divides by a count below one.
    if (m_pages < 1 || m_copies < 1 || serial == 0)
        return kDriverParamErr;
    const long s = long(serial), P = m_pages, C = m_copies;
    long sheet = m_duplex != 0 ? (s + 1) / 2 : s;
    if (m_collate == 1) {
        // With P = 4, serial 6 gives q = 1 and r = 2, hence copy 2, page 2. Serial 8 leaves no
        // remainder and is the last page of copy 2, not page 0 of copy 3.
        long q = s / P, r = s % P;
        m_currentCopy = std::int32_t(r != 0 ? q + 1 : q);
        m_currentPage = std::int32_t(r != 0 ? r : P);
    } else if (m_duplex == 0) {
        // With C = 3, serials 1 to 3 are page 1 and serial 4 is copy 1 of page 2.
        m_currentCopy = std::int32_t(s % C != 0 ? s % C : C);
        m_currentPage = std::int32_t(s / C + (s % C != 0 ? 1 : 0));
    } else if (m_duplex == 1) {
        m_currentCopy = std::int32_t(sheet % C != 0 ? sheet % C : C);
        if (s % 2 != 0) {
            m_currentPage = 2 * m_pairCounter + 1;
        } else {
            m_currentPage = 2 * m_pairCounter + 2;
            if (m_currentCopy == C)
                ++m_pairCounter;
        }
    } else {
        // Other duplex values leave the counters as the last call set them.
        return kDriverNoErr;
    }
    m_currentSheet = std::int32_t(sheet);
    return kDriverNoErr;
}
