// The settings model: the one way of the panes, controls and helpers to the driver settings.
//
// It keeps no copy of a setting: every read asks the outside driver data manager through the bridge
// (CDRXV2NVIJDataManager), so a value read right after a write already shows the driver data manager's
// own adjustments. Settings are addressed by PPD option key or by setting code; an empty key and code 0
// are refused. Every status operation answers 0 or -50 and writes its out-parameters only on success.
//
// Until the host's printer is attached, the printer wrapper knows no queue. The helpers' steps, the paper
// pushes and the synchronisations are named to the hooks a test may put in (CDRXV2PDEDataManagerHooks),
// which may also name a queue while no printer is attached; without them nothing is kept. Main thread only.
#pragma once

#include <calderin/CDRXV2Exception.h>
#include <calderin/CDRXV2PDEDataManagerHooks.h>
#include <calderin/CDRXV2PrinterStatusDataManager.h>
#include <calderin/PMRect.h>
#include <calderin/UDRXV2PrinterPool.h>
#include <calderin/UDRXV2DataTranslation.h>

#include <platform/core/Object.h>
#include <platform/core/Value.h>
#include <platform/print/PrintSession.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <functional>
#include <vector>

class CDRXV2AppletDataManager;
class CDRXV2ApplicationMatchingMode;
class CDRXV2CocoaPDESystem;
class CDRXV2CocoaPDEPlugInCallbackHost;
class CDRXV2CUPSOptionManager;
class CDRXV2DataArray;
class CDRXV2DataRange;
class CDRXV2LocalizeManager;
class CDRXColorControlOptionInfoDic;
class CDRXV2MediaGroupingInfoDic;
class CDRXV2NVIJDataManager;
class CDRXV2PMObjectManager;
class CDRXV2PMPageFormat;
class CDRXV2PMPaper;
class CDRXV2PMPrintSettings;
class CDRXV2PMPrinter;
class CDRXV2PrintSession;
class CDRXV2PurposeGroupingInfoDic;
class CDRXV2iPhotoPreset;

class CDRXV2PDEDataManager : public platform::Object {
public:
    CDRXV2PDEDataManager();
    ~CDRXV2PDEDataManager() override;

    // EventHandlerMethod
    // Creates the wrappers, the bridge (which opens the driver data manager) and the helpers; -50 when
    // any of them cannot be made or initialised.
    virtual OSStatus onInitialize(CDRXV2CocoaPDESystem* system);
    OSStatus onInitializeData();
    // Applies one user change and hands out every setting the driver data manager changed with it.
    OSStatus onChangeData(DataID dataID, std::int64_t value, platform::Ref<CDRXV2DataArray>& outChangedDataArray);

    // SetupDataManagerMethod, SyncDataMethod, DefaultSettingMethod
    // Attaches the host's objects (shared, not copied) to the wrappers, and the page format's paper to
    // the paper wrapper; without a page format or print settings the wrappers make fresh ones.
    OSStatus setPrintSession(platform::Ref<platform::print::PrintSession> session, platform::Value pageFormat,
        platform::Value printSettings);
    OSStatus adjustPMPrintingSystemData() { return kDRXNoErr; }
    // Loads the print settings' values of the driver's options into the driver data manager, after
    // writing the defaults into print settings that belong to another printer; a pending photo
    // application preset is applied in their place.
    OSStatus syncDataFromPrintSession();
    // Writes every current choice back into the print settings under its PPD option key; keys whose
    // choice cannot be read are skipped.
    OSStatus syncDataToPrintSession();
    OSStatus syncPrintSessionData();
    OSStatus adjustOSItemPrintingData(platform::Value& printingData);
    // For two photo applications under the standard UI types: CMat 3 with driver colour matching is
    // loaded as CMat's default.
    OSStatus adjustSessionPrintingDataForDisableNCAApplication(platform::Value& printingData);
    OSStatus syncCashDataToPMPrintSettings();
    OSStatus syncCashDataFromPMPrintSettings();
    bool isNeedSyncOption(std::string_view key);
    OSStatus setupDefaultSettingToPrintSession();
    bool isOutData();
    OSStatus updateUIData();
    OSStatus updateHidePresetData();
    OSStatus updateUseNorvoLUTData();

    // GetDataMethod
    OSStatus getStringDataByPPDOption(std::string_view key, std::string& outValue);
    OSStatus getDataByPPDOption(std::string_view key, std::int64_t& outValue);
    OSStatus getStringDataByDataID(DataID dataID, std::string& outValue);
    OSStatus getDataByDataID(DataID dataID, std::int64_t& outValue);
    OSStatus getCurrentDataValues(platform::Value& outValues);
    // GetDefaultDataMethod
    OSStatus getDefaultStringDataByPPDOption(std::string_view key, std::string& outValue);
    OSStatus getDefaultDataByPPDOption(std::string_view key, std::int64_t& outValue);
    OSStatus getDefaultStringDataByDataID(DataID dataID, std::string& outValue);
    OSStatus getDefaultDataByDataID(DataID dataID, std::int64_t& outValue);
    OSStatus getDefaultDataValues(platform::Value& outValues);

    // SetDataMethod, LoadDefaultDataMethod
    OSStatus setStringDataValueByPPDOption(std::string_view key, std::string_view value);
    // The invalid value is refused by both.
    OSStatus setDataByPPDOption(std::string_view key, std::int64_t value);
    OSStatus setDataByDataID(DataID dataID, std::int64_t value);
    OSStatus setDataValues(const platform::Value& values);
    // The settings the last write changed, in the driver data manager's order; none on any failure.
    // "OSOr" as the page format and the pages-per-sheet layout want it: 1 when a portrait page's layout
    // is not square or a landscape page's is; -50 for an orientation outside 1 to 4.
    OSStatus getSheetOrientationValue(std::int64_t& outValue);
    OSStatus getChangedDataArray(platform::Ref<CDRXV2DataArray>& outDataArray);
    // Kind 1 resets to the defaults, kind 2 to the other defaults; any other kind fails.
    OSStatus loadDefaultDataValues(std::uint32_t kind);

    // DataRangeMethod
    OSStatus getAllDataRangeByPPDOption(std::string_view key, platform::Ref<CDRXV2DataRange>& outRange);
    OSStatus getAllDataRangeByDataID(DataID dataID, platform::Ref<CDRXV2DataRange>& outRange);
    OSStatus getDataRangeByPPDOption(std::string_view key, platform::Ref<CDRXV2DataRange>& outRange);
    OSStatus getDataRangeByDataID(DataID dataID, platform::Ref<CDRXV2DataRange>& outRange);
    OSStatus getPageSizeSpecRangeByPPDOption(
        std::string_view key, std::string_view pageSizeChoice, platform::Ref<CDRXV2DataRange>& outRange);
    // A null page-size choice fails.
    OSStatus getPageSizeSpecRangeByDataID(
        DataID dataID, const std::string* pageSizeChoice, platform::Ref<CDRXV2DataRange>& outRange);
    OSStatus getCurrentPageSizeSpecRangeByDataID(DataID dataID, platform::Ref<CDRXV2DataRange>& outRange);
    OSStatus getFloat64ValueRangeByPPDOption(std::string_view key, double& outMin, double& outMax);
    OSStatus getFloat64ValueRangeByDataID(DataID dataID, double& outMin, double& outMax);

    // GetDataValueCodeMethod, GetPresetDataMethod
    OSStatus getDataValueCodeByPPDOption(std::string_view key, std::string_view value, std::string& outCode);
    OSStatus getDataValueCodeByDataID(DataID dataID, std::int64_t value, std::string& outCode);
    OSStatus getRollPaperWidth(std::int64_t value, double& outWidth);
    OSStatus getPresetKeywordOptions(std::string_view presetKey, platform::Value& outKeywordOptions);
    OSStatus getPresetDatas(std::string_view presetKey, const platform::Value& conditions, platform::Value& outDatas);

    // GlobalSettingDataMethod, DriverPreferenceDataMethod: the bridge's status unchanged.
    OSStatus loadGlobalSettingData();
    OSStatus saveGlobalSettingData();
    OSStatus loadDriverPreferenceData();

    // DynamicImageFileMethod
    OSStatus getImageFileName(DataID dataID, std::int64_t value, std::string& outFileName);
    OSStatus getCurrentImageFileName(DataID dataID, std::string& outFileName);

    // PPDAttributeMethod
    OSStatus getMachineAttribute(std::string_view key, std::int32_t source, platform::Value& outValue);
    OSStatus getCurrentInkSet(std::int64_t& out) { return getAttributeInteger("InkSetNumCur", 3, out); }
    OSStatus getDoubleSideUnitState(std::int64_t& out) { return getAttributeInteger("DoubleSideUnitState", 3, out); }
    OSStatus getAutoFeedCondition(platform::Value& out) { return getMachineAttribute("AutoFeedCondition", 3, out); }
    OSStatus getHDDOptionUnitState(std::int64_t& out) { return getAttributeInteger("HDDOptionUnitState", 3, out); }
    OSStatus getDriverBasePath(std::string& out) { return getAttributeText("NVIJDriverBasePath", 1, out); }
    OSStatus getPrinterUtilityPath(std::string& out) { return getAttributeText("APPrinterUtilityPath", 1, out); }
    OSStatus getModelName(std::string& out) { return getAttributeText("ModelName", 1, out); }
    OSStatus getDriverMarketName(std::string& out) { return getAttributeText("NVIJMarket", 1, out); }
    // The pane list as it came: an array of {"PaneIdentifier", "Title", "NibName"}.
    OSStatus getDriverPaneInfo(platform::Value& out);
    OSStatus getHelpBundleName(std::string& out) { return getAttributeText("NVIJHelpBundleName", 1, out); }
    OSStatus getPrinterHelpCategory(std::string& out) { return getAttributeText("NVIJHelpCategory", 1, out); }
    OSStatus getPDEResBundleName(std::string& out) { return getAttributeText("NVIJPDEResBundleName", 1, out); }
    OSStatus getMachineBundleName(std::string& out) { return getAttributeText("NVIJMachineBundleName", 1, out); }
    OSStatus getCommandBundleName(std::string& out) { return getAttributeText("NVIJCommandModuleName", 1, out); }
    OSStatus getQOTModuleName(std::string& out) { return getAttributeText("NVIJQOTModuleName", 1, out); }
    OSStatus getPPDFileMakerRevision(std::int32_t& out);
    OSStatus getUIType(std::string& out) { return getAttributeText("NVIJUIType", 1, out); }
    // English ("en") when the driver names no language.
    OSStatus getPPDCurrentLanuage(std::string& out);
    OSStatus getAirPrintVersion(std::int32_t& out);
    OSStatus getLaunchPreviewState(std::int64_t& out) { return getAttributeInteger("NVIJLaunchPSPreviewState", 1, out); }
    OSStatus getPDFWorkflowAppName(std::string& out) { return getAttributeText("NVIJPDFWorkflowAppName", 1, out); }
    // 0 for "Normal", 1 for "Reverse"; anything else fails.
    OSStatus getDefaultOutputOrder(std::uint32_t& out);
    bool isSupportLineDrawingMediaGrouping() { return getAttributeTruth("NVIJLineDrawingMediaGrouping"); }
    bool isSupportReverseLandscape() { return getAttributeTruth("NVIJReverseLandscape"); }
    bool isSupportRotate180onDuplex() { return getAttributeTruth("NVIJRotate180onDuplex"); }
    bool isColorControlEnableOnNCA();
    bool isUIType(std::string_view type);
    OSStatus getAutoCutterUnitState(std::int64_t& out)
    {
        out = 1;
        return kDRXNoErr;
    }

    // SupportPPDOptionMethod
    OSStatus getAllOptions(platform::Value& out);
    // Summary kind 2 reads list 11, kind 3 list 12, every other kind list 4.
    OSStatus getSummaryDataOptions(std::uint32_t kind, platform::Value& out);
    OSStatus getPrinterPreviewImageOptions(platform::Value& out);
    // Yes when list 4 is empty, absent or unreadable.
    bool isSupportAutoSetupSummaryData();
    bool hasPPDOption(DataID dataID);
    OSStatus getAutoSetupSummaryDataOptions(
        const std::vector<DataID>& dataIDs, std::uint32_t count, std::vector<DataID>& outDataIDs);
    OSStatus getAutoSetupMiniPhotoSummaryDataOptions(
        const std::vector<DataID>& dataIDs, std::uint32_t count, std::vector<DataID>& outDataIDs);
    // MediaGroupingMethod, PurposeGroupingMethod, ColorControlOptionMethod: the menu trees' roots (of
    // CumMedMu and CumManMu); -50 when the driver data manager has no tree or it is no dictionary.
    OSStatus getMediaGroupingInfo(platform::Ref<CDRXV2MediaGroupingInfoDic>& outRoot);
    // The colour-control option tree (CumColMu); -50 as for the grouping trees.
    OSStatus getColorControlOptionInfo(platform::Ref<CDRXColorControlOptionInfoDic>& outRoot);
    OSStatus getPurposeGroupingInfo(platform::Ref<CDRXV2PurposeGroupingInfoDic>& outRoot);
    OSStatus getHierarchizedMenuInfo(DataID dataID, platform::Value& outTree);
    bool isDisplayOneFromGroupingMedia();
    DataID mediaDataID();

    // PaperPathUtilityMethod: paper-source and feed-source codes.
    static bool isAutoExpandBorderless(std::int64_t paperSource);
    static bool isRetainSizeBorderless(std::int64_t paperSource);
    static bool isBorderlessPaperSource(std::int64_t paperSource)
    {
        return isAutoExpandBorderless(paperSource) || isRetainSizeBorderless(paperSource);
    }
    // Tests the current "NVIJ_OrgnPSrc" when it can be read, else the given code.
    bool isRollPaperSource(std::int64_t paperSource);
    // Raises the failure of reading CutS for code 11.
    bool isRollBannerPaperSource(std::int64_t paperSource);
    static bool isLFPManualFrontPaperSource(std::int64_t paperSource);
    static bool isLFPManualRearPaperSource(std::int64_t paperSource);
    static bool isAutoSheetFeeder(std::int64_t feedSource) { return feedSource == 0; }
    static bool isManualFeedSource(std::int64_t feedSource);
    static bool isCutSheetFeedSource(std::int64_t feedSource)
    {
        return isAutoSheetFeeder(feedSource) || isManualFeedSource(feedSource);
    }
    static bool isRollFeedSource(std::int64_t feedSource) { return feedSource == 16 || feedSource == 20; }
    // The paper-path flags of a paper source and a feed source (the invalid value: none). Raises -50 for
    // a path that is both cut sheet and roll.
    std::uint16_t getLFPPaperPathAttribute(std::int64_t paperSource, std::int64_t feedSource);
    OSStatus getCurrentPaperPathWithPaperSource(std::int64_t& outPaperSource, std::int64_t& outFeedSource);
    OSStatus getCurrentLFPPaperPathAttribute(std::uint16_t& bits);

    // StatusReplyManagementMethod, PrinterStatusMethod. Replies are supported when the printer's
    // identifier can be read, on 10.6 and later, and when the queue is no printer pool; only then does
    // onInitialize() make the printer-status model.
    bool isSupportPrinterStatusReply();
    // Whether the queue is a printer pool: the print server's answer for the attached printer's queue
    // (kept per queue), the model data's for any other.
    bool isPrinterPool(std::string_view queueName);
    // The printer-status model this printer gets: the large-format paper-setting kind for UI type
    // "FY17LFPUI", the multi-roll kind when the feed sources include 2, 3 and 11, the paper-setting kind
    // for a classic (no large-format) UI type, else the base.
    CDRXV2PrinterStatusDataManager::Kind printerStatusKind();
    bool isSupportLFPPrinterStatusReply();
    OSStatus setPrinterStatusData(std::uint32_t kind, const platform::Value& statusData);
    OSStatus convertPrinterStatusData(const platform::Value& statusValues, platform::Value& outDriverData);
    // Tells the printer-status model that an option changed; always 0.
    OSStatus updateDataValueWithPrinterStatusReply(std::string_view key);

    // PaperSizeMethod
    // Whether the paper differs from the one pushed last; also yes before the first push and on failure.
    bool isChangedPaperSize();
    // Why the paper is pushed next: 0 plain, 1 defaults were written, 2 the destination's paper changed,
    // 3 the user picked a paper source.
    OSStatus setPaperSizeInfoChangedEventType(std::int32_t type);
    // Pushes the current paper to the driver data manager and remembers it; 0 without doing anything
    // when the paper cannot be read.
    OSStatus setPaperSizeInfo();
    // The named paper's rectangles (none: the paper chosen in page setup).
    OSStatus getPaperSizeInfo(const std::string* paperName, PMRect& outPaperRect, PMRect& outPageRect);
    bool isCustomPaper();
    bool isSupportPaperSize();
    OSStatus getUnadjustedPaperRect(PMRect& outPaperRect, PMRect& outPageRect);
    OSStatus getPaperInfoUnadjustedPaperRect(PMRect& outPaperRect, PMRect& outPageRect);
    OSStatus getPaperSizeName(std::string& outName);
    OSStatus getCurrentScalingFactor(double& outFactor);
    // The output paper the enlargement settings lead to; the zoom and rectangles the driver leaves alone
    // keep the caller's values, the flag is off unless the driver sets it, and a missing name leaves
    // `outPaperName` alone.
    OSStatus getOutputPaperSizeInfo(
        bool& outFlag, double& outZoom, PMRect& outPaperRect, PMRect& outPageRect, std::string& outPaperName);
    OSStatus getPhysicalPaperRect(std::string_view paperName, PMRect& outPaperRect);
    OSStatus getLocalizedPaperSizeName(std::string* outName);
    OSStatus getCustomPaperSizeFormattedStringWithWidth(double width, double height, std::string& outString);
    std::string getMesurementUnit();

    // MemberAccessorMethod
    CDRXV2CocoaPDESystem* getPDESystem() const { return mPDESystemP; }
    CDRXV2CocoaPDEPlugInCallbackHost* getCocoaPDEPlugInCallbackHost() const;
    CDRXV2NVIJDataManager* getNVIJDataManager() const { return mNVIJDataManagerP.get(); }
    CDRXV2LocalizeManager* getLocalizeManager() const { return mLocalizeManagerP.get(); }
    CDRXV2AppletDataManager* getAppletDataManager() const { return mAppletDataManagerP.get(); }
    CDRXV2iPhotoPreset* getiPhotoPreset() const { return mIPhotoPresetP.get(); }
    CDRXV2ApplicationMatchingMode* getApplicationMatchingMode() const { return mApplicationMatchingModeP.get(); }
    CDRXV2PMObjectManager* getPMObjectManager() const { return mPMObjectManagerP.get(); }
    CDRXV2CUPSOptionManager* getCUPSOptionManager() const { return mCUPSOptionManagerP.get(); }
    CDRXV2PMPrinter* getPMPrinter() const { return mPMPrinterP.get(); }
    CDRXV2PMPageFormat* getPMPageFormat() const { return mPMPageFormatP.get(); }
    CDRXV2PMPrintSettings* getPMPrintSettings() const { return mPMPrintSettingsP.get(); }
    CDRXV2PrinterStatusDataManager* getPrinterStatusDataManager() const { return mPrinterStatusDataManagerP.get(); }
    // The wrapper of the host's print session (empty until the host's objects are attached).
    CDRXV2PrintSession* getPrintSession() const { return mPrintSessionP.get(); }
    // The page format's paper; empty while the page format names none.
    CDRXV2PMPaper* getPMPaper() const { return mPMPaperP.get(); }
    std::int32_t getPaperSizeInfoChangedEventType() const { return mPaperSizeInfoChangedEventType; }
    std::uint16_t getOriginalOrientation() const { return mOriginalOrientation; }
    void setOriginalOrientation(std::uint16_t orientation) { mOriginalOrientation = orientation; }

    // Names `operation` to the installed hooks, whose non-zero answer fails it (-50); 0 without hooks.
    OSStatus recordCall(std::string_view operation) const;
    // The queue the hooks name while no host printer is attached; none without hooks.
    std::optional<CDRXV2PDEDataManagerHooks::StandInPrinter> standInPrinter() const;

private:
    OSStatus getAttributeText(std::string_view key, std::int32_t source, std::string& out);
    OSStatus getAttributeInteger(std::string_view key, std::int32_t source, std::int64_t& out);
    bool getAttributeTruth(std::string_view key);
    OSStatus makeRange(const platform::Value& texts, platform::Ref<CDRXV2DataRange>& outRange);
    CDRXV2NVIJDataManager& bridge() const;

    CDRXV2CocoaPDESystem* mPDESystemP = nullptr;
    std::shared_ptr<CDRXV2PDEDataManagerHooks> mHooksP;
    platform::Ref<CDRXV2PrintSession> mPrintSessionP;
    platform::Ref<CDRXV2PMPageFormat> mPMPageFormatP;
    platform::Ref<CDRXV2PMPaper> mPMPaperP;
    platform::Ref<CDRXV2PMPrintSettings> mPMPrintSettingsP;
    std::int32_t mPaperSizeInfoChangedEventType = 0;
    std::optional<std::string> mLastPaperSizeNameP;
    PMRect mLastPaperRect;
    PMRect mLastPageRect;
    std::uint16_t mOriginalOrientation = 0;
    platform::Ref<CDRXV2NVIJDataManager> mNVIJDataManagerP;
    platform::Ref<CDRXV2LocalizeManager> mLocalizeManagerP;
    platform::Ref<CDRXV2ApplicationMatchingMode> mApplicationMatchingModeP;
    platform::Ref<CDRXV2AppletDataManager> mAppletDataManagerP;
    platform::Ref<CDRXV2iPhotoPreset> mIPhotoPresetP;
    platform::Ref<CDRXV2PMObjectManager> mPMObjectManagerP;
    platform::Ref<CDRXV2CUPSOptionManager> mCUPSOptionManagerP;
    platform::Ref<CDRXV2PMPrinter> mPMPrinterP;
    platform::Ref<CDRXV2PrinterStatusDataManager> mPrinterStatusDataManagerP;
    platform::Ref<UDRXV2PrinterPool> mPrinterPool;
};
