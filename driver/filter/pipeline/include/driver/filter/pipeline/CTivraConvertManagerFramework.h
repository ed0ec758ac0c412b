// Binding of the outside convert manager: its one entry point and the messages of the filter.
#pragma once

#include <convert-manager/MorphaneMessages.h>

#include <driver/filter/pipeline/CTivraAdditionalSettingDictionary.h>

#include <driver/utility/CCFBundle.h>

#include <cstdint>

class CCFDictionary;
class CCUPSFilterArgument;
class CCUPSFilterEnv;
class CCUPSPageHeader2;
class CCGPDFDocument;

class CTivraConvertManagerFramework : public CCFBundle {
public:
    static constexpr const char* kBundleIdentifier = "com.norvo.print.framework.Morphane";
    static constexpr const char* kBundlePath = "/Library/Printers/NORVO/Dropline2/Libraries/Morphane.framework";

    // Sends the termination while a handle exists.
    ~CTivraConvertManagerFramework() override;

    // Binds the library, creates the additional dictionary and sends the initialise message.
    DriverStatus OnInitialize(const CCUPSFilterArgument* arguments);
    DriverStatus SendConvertDataMessage(const CCUPSFilterArgument* arguments, const CCUPSFilterEnv* environment,
        const CCGPDFDocument* document, std::uint8_t hasBRSData, const unsigned char* printerStatus);
    // The returned dictionary, retained by the caller's wrapper.
    DriverStatus SendGetFilterParameterMessage(CCFDictionary* dictionary);
    DriverStatus SendGetCUPSOptionParameter(CCFDictionary* dictionary);
    DriverStatus SendGetCUPSPageHeader2Message(CCUPSPageHeader2* header);
    DriverStatus SendTerminateMessage();

private:
    DriverStatus Bind();
    DriverStatus SendMessageToConvertManager(std::uint32_t code, void* block, void* extra);
    void SendReleaseMessageToConvertManager(std::uint32_t code, void* block);
    DriverStatus SendDictionaryRequest(std::uint32_t code, CCFDictionary* dictionary);

    SendMessageToConvertManagerProc m_entry = nullptr;
    void* m_handle = nullptr;
    std::uint32_t m_firstValue = 0;
    std::uint64_t m_secondValue = 0;
    CTivraAdditionalSettingDictionary m_additionalSettings;
};
