// Base of the per-job data of the filter and the prefilter: arguments, environment, the queue's PPD, the
// model's supported-printer entry and the job options.
#pragma once

#include <driver/utility/CCUPSFilterArgument.h>
#include <driver/utility/CCUPSFilterEnv.h>
#include <driver/utility/CCUPSPrintingData.h>
#include <driver/utility/CPPDFile.h>
#include <driver/utility/CSupportPrinterList.h>

#include <cstdint>

class CCString;
class CPPDAttribute;

class CDataManager {
public:
    virtual ~CDataManager() = default;

    // Arguments, PPD, supported-printer entry and options in this order; the first failure's status.
    DriverStatus OnInitialize(std::uint32_t argc, char** argv, char** envp);
    virtual DriverStatus InitializeArgument(std::uint32_t argc, char** argv, char** envp);

    const CCUPSFilterArgument& GetArgument() const { return m_argument; }
    const CCUPSFilterEnv& GetEnv() const { return m_env; }
    const CSupportPrinterList& GetSupportPrinterList() const { return m_supportPrinterList; }
    const CPPDFile& GetPPDFile() const { return m_ppd; }
    const CCFDictionary& GetCUPSOption() const { return m_options; }
    DriverStatus GetQueueName(CCString* name) const;
    // Through the queue name's Pascal form (at most 255 bytes), read in the wrapper's encoding.
    DriverStatus GetQueueName(CCFString* name) const;
    // Argument 1 read as a decimal integer (0 when it is not a number).
    DriverStatus GetJobID(std::int32_t* job) const;
    // -50 when the PPD has no such attribute.
    DriverStatus FindAttribute(const CCFString& keyword, CPPDAttribute* attribute) const;

protected:
    DriverStatus InitializePPDInfo();
    DriverStatus InitializeSupportPrinterList();
    DriverStatus InitializeCUPSPrintingData();

    CCUPSFilterArgument m_argument;
    CCUPSFilterEnv m_env;
    CSupportPrinterList m_supportPrinterList;
    CPPDFile m_ppd;
    CCUPSPrintingData m_options;
};
