// The bridge to the outside driver data manager: the only object that talks to it.
//
// Each request fills one fixed parameter block (nvijdm/NVIJDataManagerMessages.h), calls the library's
// entry point, copies what came back into objects of our own and then sends the same block with the
// release code, so that the library frees what it lent. A failed request writes no result and sends no
// release. Messages 1000, 2000, 3302, 3303, 3304 and 3805 are never released. Every operation answers
// 0 or -50; the library's own status is not passed on. Main thread only.
#pragma once

#include <calderin/CDRXV2CFModuleHandler.h>
#include <calderin/PMRect.h>

#include <platform/core/Value.h>

#include <cstdint>
#include <string>
#include <string_view>

class CDRXV2CocoaPDESystem;
class CDRXV2PDEDataManager;
class CDRXV2CocoaPDEPlugInCallbackHost;

struct PMResolution {
    double hRes = 0;
    double vRes = 0;
};

class CDRXV2NVIJDataManager : public CDRXV2CFModuleHandler {
public:
    using SendMessageFunction = std::int32_t (*)(std::uint32_t, void*, std::uintptr_t);

    CDRXV2NVIJDataManager() { initializeClass_CDRXNVIJDataManager(); }
    ~CDRXV2NVIJDataManager() override { cleanUpClass_CDRXNVIJDataManager(); }

    // What a test puts in platform::TestHook to have the framework looked up under another identifier,
    // so that a bundle remembered under the real one from an earlier test is not taken.
    struct ModuleIdentifier {
        std::string text;
    };

    // Binds the library and opens a context for the dialog's printer (message 1000).
    OSStatus onInitialize(CDRXV2CocoaPDESystem* system);

    OSStatus sendMessageToDataManager(std::uint32_t code, void* data);
    OSStatus sendReleaseMessageToDataManager(std::uint32_t code, void* data);

    OSStatus getModuleIdentifier(std::string& outIdentifier) override;
    OSStatus getModuleFilePath(std::string& outPath) override;
    bool isValidModuleHandler() override;

    OSStatus pDEInitialize();
    OSStatus terminate();

    // Messages. Texts, arrays and dictionaries go in as they are and come out as copies of our own.
    OSStatus getMachineAttribute(std::string_view key, std::int32_t source, platform::Value& outAttribute);
    OSStatus getAvailableOptions(std::uint32_t kind, platform::Value& outOptions);
    OSStatus getPrintingData(platform::Value& outData);
    OSStatus getData(std::string_view key, std::string& outChoice);
    OSStatus getPrinterStatusData(const platform::Value& statusValues, platform::Value& outChoice);
    OSStatus getDefaultPrintingData(platform::Value& outData);
    OSStatus getDefaultData(std::string_view key, std::string& outChoice);
    OSStatus loadGlobalData();
    OSStatus saveGlobalData();
    OSStatus loadDriverPrefData();
    OSStatus setPrintingData(const platform::Value& data);
    OSStatus setData(std::string_view key, std::string_view choice);
    OSStatus getChangedOptions(platform::Value& outOptions);
    OSStatus getDataRange(std::string_view key, platform::Value& outChoiceRange);
    OSStatus getAllDataRange(std::string_view key, platform::Value& outChoiceRange);
    OSStatus getMediaSpecRange(std::string_view key, std::string_view mediaChoice, platform::Value& outChoiceRange);
    OSStatus getPageSizeSpecRange(
        std::string_view key, std::string_view pageSizeChoice, platform::Value& outChoiceRange);
    OSStatus getFloat64ValueRange(std::string_view key, double& outMinValue, double& outMaxValue);
    // A null choice asks for the option's own caption; a null place is not written.
    OSStatus getLocalizeInfo(std::string_view key, const std::string* choice, std::string* outControlCaption,
        std::string* outToolHintCaption);
    OSStatus getLocalizeInfoWithCondition(std::string_view key, const std::string* choice,
        const platform::Value& conditionInfo, std::string* outControlCaption, std::string* outToolHintCaption);
    OSStatus getLocalizeString(std::string_view key, platform::Value& outCaptionData);
    OSStatus getHierarchizedMenuInfo(std::string_view key, platform::Value& outMenuInfo);
    // Only data types 2 and 3; any other fails before anything is sent.
    OSStatus getConditionInfoOption(std::string_view key, std::int32_t dataType, platform::Value& outCaptionData);
    OSStatus getDefiniteOptionDataInfo(std::string_view key, platform::Value& outCaptionData);
    OSStatus getPaperSizeInfo(std::string_view paperName, const PMResolution& resolution, PMRect& outPaperRect,
        PMRect& outPageRect);
    OSStatus setPaperSizeInfo(
        std::string_view paperName, const PMResolution& resolution, const PMRect& paperRect, const PMRect& pageRect);
    OSStatus isCustomPaper(std::string_view paperName, const PMResolution& resolution, const PMRect& paperRect,
        const PMRect& pageRect, bool& outResult);
    OSStatus getScalingFactor(const platform::Value& paper, const platform::Value& expansion, double& outFactor);
    OSStatus getPhysicalPaperRect(
        std::string_view paperName, const PMResolution& resolution, PMRect& outPhysicalPaperRect);
    OSStatus getOSPaperNameInfo(std::uint32_t selector, platform::Value& outPaperNameInfo);
    // A missing paper name comes back as none; the zoom and rectangles the library leaves alone keep the
    // caller's values, and the flag is off unless the library sets it.
    OSStatus getOutputPaperSizeInfo(bool& outFlag, double& outZoom, PMRect& outPaperRect, PMRect& outPageRect,
        platform::Value& outPaperName);
    OSStatus setPaperSizeInfoWithUpdateRecommendPaperSourceV2(std::string_view paperName,
        const PMResolution& resolution, const PMRect& paperRect, const PMRect& pageRect,
        std::string_view recommendPaperName);
    OSStatus getPaperIntoReverse(std::string_view text, std::uint64_t& outValue);
    OSStatus getPresetKeywordOptions(std::string_view presetKey, platform::Value& outKeywordOptions);
    OSStatus getPresetDatas(
        std::string_view presetKey, const platform::Value& conditions, platform::Value& outPresetDatas);
    OSStatus getDataValueCodeOption(std::string_view key, std::string_view choice, std::string& outCode);
    OSStatus setPrinterStatusData(std::uint32_t kind, const platform::Value& statusData);

    // MemberAccessorMethod
    CDRXV2CocoaPDESystem* getPDESystem() const { return mPDESystemP; }
    CDRXV2CocoaPDEPlugInCallbackHost* getCocoaPDEPlugInCallbackHost() const;
    CDRXV2PDEDataManager* getPDEDataManager() const;
    // The model that owns the bridge, for the time before the pane system knows it.
    void setPDEDataManager(CDRXV2PDEDataManager* model) { mPDEDataManagerP = model; }
    void* getDataManagerContext() const { return mDataManagerContextP; }
    std::uint32_t getDataManagerSystemVersion() const { return mDataManagerSystemVersion; }

private:
    template <class Block, class CopyOut>
    void request(std::uint32_t code, Block& block, std::uint32_t size, bool release, CopyOut&& copyOut);
    template <class Block> void request(std::uint32_t code, Block& block, std::uint32_t size, bool release);
    OSStatus keyRange(std::uint32_t code, std::string_view key, platform::Value& outRange);
    OSStatus keyArgumentObject(std::uint32_t code, std::string_view key, const platform::Value& argument,
        platform::Value& outObject, bool textRequired);
    OSStatus headerOnly(std::uint32_t code);
    OSStatus paperSize(std::uint32_t code, std::uint32_t size, std::string_view paperName,
        const PMResolution& resolution, const PMRect& paperRect, const PMRect& pageRect, void* tail);

    void initializeClass_CDRXNVIJDataManager();
    void cleanUpClass_CDRXNVIJDataManager();

    CDRXV2CocoaPDESystem* mPDESystemP = nullptr;
    CDRXV2PDEDataManager* mPDEDataManagerP = nullptr;
    SendMessageFunction mSendMessageToDataManager = nullptr;
    void* mDataManagerContextP = nullptr;
    std::uint32_t mDataManagerSystemVersion = 0;
    std::uint64_t mDataManagerSystemGestalt = 0;
};
