// The ink records of a status reply, held as columns: column j is byte j of every ink record, and
// column 0 is the list of ink codes.
#pragma once

#include <driver/utility/CCFArray.h>

#include <cstdint>

class CCFData;

class CInkInfomation : public CCFArray {
public:
    // -50 for a binary parameter whose record length is 0.
    DriverStatus OnInitialize(const unsigned char* parameter, unsigned long size, bool ascii);
    // Column 0; -50 when there is none.
    DriverStatus GetM1Parameter(CCFData* codes) const;
    long GetInkCount() const { return m_inkCount; }
    long GetColumnCount() const { return m_columnCount; }

private:
    DriverStatus InitializeBinaryInkInfomation(const unsigned char* parameter, unsigned long size);
    DriverStatus InitializeASCIIInkInfomation(const unsigned char* parameter, unsigned long size);
    DriverStatus StoreColumns(const unsigned char* records, long inkCount, long columnCount);

    long m_inkCount = 0;
    long m_columnCount = 0;
};
