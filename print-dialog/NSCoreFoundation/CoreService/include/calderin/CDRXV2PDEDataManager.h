// The settings model: the one way of the panes, controls and helpers to the driver settings.
//
// This is the model's first form: it answers from a model-data dictionary (machine attributes, setting
// values by setting code, allowed values, option lists and captions) in place of the outside driver data
// manager, and records the calls that change the print session, so that the framework above it can be
// built and tested. The dictionary is taken from the process default (setDefaultModelData) when the
// model is made; its keys:
//   "MachineAttributes"  dictionary: "NVIJDriverBasePath", "NVIJPaneInfo" (array of pane entries), ...
//   "Settings"           dictionary: setting code text -> integer value
//   "Ranges"             dictionary: setting code text -> array of allowed values
//   "AllOptions"         array of PPD option keys
//   "SummaryOptions"     dictionary: option-list kind as decimal text -> array of PPD option keys
//   "Localized"          dictionary: PPD option key -> [title, title of the current choice]
//   "PPDLanguage", "ModelName", "PrinterID" texts; "PaperPathAttribute" integer; "ChangedPaperSize" bool
//   "PrinterPool"        bool: the queue is a printer pool, which cannot report its printer's status
//   "Failing"            array of operation names that answer -50 (tests of failure paths)
// Missing entries make the asking operation fail, as an unreadable attribute does. Main thread only.
#pragma once

#include <calderin/CDRXV2Exception.h>
#include <calderin/UDRXV2DataTranslation.h>

#include <platform/core/Object.h>
#include <platform/core/Value.h>
#include <platform/print/PrintSession.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class CDRXV2AppletDataManager;
class CDRXV2CocoaPDESystem;
class CDRXV2CUPSOptionManager;
class CDRXV2DataRange;
class CDRXV2LocalizeManager;
class CDRXV2PMObjectManager;
class CDRXV2PMPrinter;
class CDRXV2PrinterStatusDataManager;

class CDRXV2PDEDataManager : public platform::Object {
public:
    // The model data every new settings model starts from (a deep copy is taken).
    static void setDefaultModelData(platform::Value data);
    static platform::Value defaultModelData();

    CDRXV2PDEDataManager();
    ~CDRXV2PDEDataManager() override;

    // EventHandlerMethod
    virtual OSStatus onInitialize(CDRXV2CocoaPDESystem* system);
    OSStatus onInitializeData();

    // Print session
    OSStatus setPrintSession(platform::Ref<platform::print::PrintSession> session, platform::Value pageFormat,
        platform::Value printSettings);
    OSStatus syncDataToPrintSession();
    OSStatus syncDataFromPrintSession();

    // Machine attributes
    OSStatus getMachineAttributeText(std::string_view key, std::string& out);
    OSStatus getDriverBasePath(std::string& out) { return getMachineAttributeText("NVIJDriverBasePath", out); }
    OSStatus getQOTModuleName(std::string& out) { return getMachineAttributeText("NVIJQOTModuleName", out); }
    OSStatus getPrinterUtilityPath(std::string& out) { return getMachineAttributeText("APPrinterUtilityPath", out); }
    OSStatus getPDEResBundleName(std::string& out) { return getMachineAttributeText("NVIJPDEResBundleName", out); }
    OSStatus getMachineBundleName(std::string& out) { return getMachineAttributeText("NVIJMachineBundleName", out); }
    OSStatus getCommandBundleName(std::string& out) { return getMachineAttributeText("NVIJCommandModuleName", out); }
    OSStatus getDriverMarketName(std::string& out) { return getMachineAttributeText("NVIJMarket", out); }
    OSStatus getHelpBundleName(std::string& out) { return getMachineAttributeText("NVIJHelpBundleName", out); }
    OSStatus getPrinterHelpCategory(std::string& out) { return getMachineAttributeText("NVIJHelpCategory", out); }
    // The pane list: an array of {"PaneIdentifier", "Title", "NibName"}.
    OSStatus getDriverPaneInfo(platform::Value& out);
    OSStatus getModelName(std::string& out);
    OSStatus getPPDCurrentLanuage(std::string& out);
    OSStatus getAllOptions(platform::Value& out);
    // The option list of one kind (0 the summary options, 4 those of the auto-setup summary).
    OSStatus getSummaryDataOptions(std::int32_t kind, platform::Value& out);
    // Yes when the list of kind 4 is empty or cannot be read.
    bool isSupportAutoSetupSummaryData();

    // Setting values
    OSStatus getDataByDataID(DataID dataID, std::int64_t& value);
    OSStatus getDataByPPDOption(std::string_view key, std::int64_t& value);
    OSStatus getDataRangeByDataID(DataID dataID, platform::Ref<CDRXV2DataRange>& range);
    OSStatus getCurrentLFPPaperPathAttribute(std::uint16_t& bits);

    // Printer status. Replies are supported when the printer's identifier can be read, on 10.6 and later,
    // and when the queue is no printer pool; only then does onInitialize() make the printer-status model.
    bool isSupportPrinterStatusReply();

    // Paper
    bool isChangedPaperSize();
    OSStatus setPaperSizeInfoChangedEventType(std::int32_t type);
    OSStatus setPaperSizeInfo();

    // MemberAccessorMethod
    CDRXV2CocoaPDESystem* getPDESystem() const { return mPDESystemP; }
    CDRXV2LocalizeManager* getLocalizeManager() const { return mLocalizeManagerP.get(); }
    CDRXV2AppletDataManager* getAppletDataManager() const { return mAppletDataManagerP.get(); }
    CDRXV2PMObjectManager* getPMObjectManager() const { return mPMObjectManagerP.get(); }
    CDRXV2CUPSOptionManager* getCUPSOptionManager() const { return mCUPSOptionManagerP.get(); }
    CDRXV2PMPrinter* getPMPrinter() const { return mPMPrinterP.get(); }
    CDRXV2PrinterStatusDataManager* getPrinterStatusDataManager() const { return mPrinterStatusDataManagerP.get(); }
    const platform::Ref<platform::print::PrintSession>& getPrintSession() const { return mPrintSessionP; }
    std::int32_t getPaperSizeInfoChangedEventType() const { return mPaperSizeInfoChangedEventType; }

    // The model data and the record of calls that reached the model (names as the operations').
    platform::Value& modelData() { return mModelData; }
    const std::vector<std::string>& calls() const { return mCalls; }
    // Records `operation`; -50 when the model data lists it under "Failing".
    OSStatus recordCall(std::string operation);
    // The model-data entry, raising -50 when it is missing.
    platform::Value requireModelValue(std::string_view key) const;

private:
    CDRXV2CocoaPDESystem* mPDESystemP = nullptr;
    platform::Value mModelData;
    std::vector<std::string> mCalls;
    platform::Ref<platform::print::PrintSession> mPrintSessionP;
    platform::Value mPageFormat;
    platform::Value mPrintSettings;
    std::int32_t mPaperSizeInfoChangedEventType = 0;
    platform::Ref<CDRXV2LocalizeManager> mLocalizeManagerP;
    platform::Ref<CDRXV2AppletDataManager> mAppletDataManagerP;
    platform::Ref<CDRXV2PMObjectManager> mPMObjectManagerP;
    platform::Ref<CDRXV2CUPSOptionManager> mCUPSOptionManagerP;
    platform::Ref<CDRXV2PMPrinter> mPMPrinterP;
    platform::Ref<CDRXV2PrinterStatusDataManager> mPrinterStatusDataManagerP;
};
