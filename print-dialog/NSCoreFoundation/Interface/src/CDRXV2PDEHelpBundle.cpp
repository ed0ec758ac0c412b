/*
 * Picks the help page for a pane or a dialog and opens it through a help address. Initialization
 * opens the help bundle and then settles mHelpCategoryP, which decides between alternative anchors
 * for several panes. showHelp and showHelpWithDialogType each turn a number into an anchor name
 * and pass it to showHelpAtAnchor, which adds the book name taken from the bundle. Some anchors
 * also depend on current settings, which are read from the data manager at each request.
 */
#include <calderin/CDRXV2PDEHelpBundle.h>

#include <calderin/CDRXV2PDEDataManager.h>
#include <calderin/CDRXV2SystemPath.h>
#include <calderin/UDRXV2Env.h>

#include <platform/core/Opener.h>
#include <platform/core/URL.h>

namespace {

// Lets the methods that need no lookup set the anchor and report success in one expression.
OSStatus answer(std::string& outAnchor, const char* anchor)
{
    outAnchor = anchor;
    return kDRXNoErr;
}

} // namespace

OSStatus CDRXV2PDEHelpBundle::initializeClass_CDRXPDEHelpBundle()
{
    mPDESystemP = nullptr;
    mHelpCategoryP.reset();
    return kDRXNoErr;
}

OSStatus CDRXV2PDEHelpBundle::cleanUpClass_CDRXPDEHelpBundle()
{
    mHelpCategoryP.reset();
    return kDRXNoErr;
}

OSStatus CDRXV2PDEHelpBundle::onInitialize(CDRXV2CocoaPDESystem* system)
{
    return drxStatus([&] {
        DRX_REQUIRE(system, kDRXMemFullErr);
        mPDESystemP = system;
        // The bundle has to be open before the category is set up, because the category is looked
        // for in its info dictionary first.
        DRX_CHECK(initPDEHelpBundle());
        DRX_CHECK(setupHelpCategory());
    });
}

OSStatus CDRXV2PDEHelpBundle::initPDEHelpBundle()
{
    return drxStatus([&] {
        auto* paths = getSystemPath();
        DRX_REQUIRE(paths, kDRXMemFullErr);
        const auto path = paths->getPath(kDRXPathHelpBundle);
        DRX_REQUIRE(path, kDRXParamErr);
        DRX_CHECK(onInitializeWithPath(*path));
    });
}

// The bundle's own NVHelpCategory wins over the category of the printer model. If the key is found
// but does not hold a string, the category stays empty and the model is not asked.
OSStatus CDRXV2PDEHelpBundle::setupHelpCategory()
{
    return drxStatus([&] {
        platform::Value category;
        if (getValueForInfoDictionaryKey("NVHelpCategory", category) == kDRXNoErr) {
            mHelpCategoryP = category.isString() ? std::optional(category.asString()) : std::nullopt;
            return;
        }
        auto* dataManager = getPDEDataManager();
        DRX_REQUIRE(dataManager, kDRXMemFullErr);
        std::string modelCategory;
        DRX_CHECK(dataManager->getPrinterHelpCategory(modelCategory));
        mHelpCategoryP = modelCategory;
    });
}

// Without a category the answer is false, just as for a category other than these two.
bool CDRXV2PDEHelpBundle::isSettingCategory() const
{
    return mHelpCategoryP && (*mHelpCategoryP == "B" || *mHelpCategoryP == "LFP");
}

// Returns the value itself, so failures leave through the DRX macros and callers have to run
// inside a drxStatus block. A setting that cannot be read therefore fails the whole anchor request
// instead of passing for 0.
std::int64_t CDRXV2PDEHelpBundle::readSetting(const char* code)
{
    auto* dataManager = getPDEDataManager();
    DRX_REQUIRE(dataManager, kDRXMemFullErr);
    std::int64_t value = 0;
    DRX_CHECK(dataManager->getDataByDataID(UDRXV2DataTranslation::getDataIDFromString(code), value));
    return value;
}

// Types 1 to 7 and 10 to 16 are two numberings of the same seven panes: 2 and 11 both lead to
// color management. Types 17, 18 and 20 to 22 have one number each. Other values, such as 0, 8 or
// 19, give kDRXParamErr and leave outAnchor untouched. CDRXV2PDEPanelObject passes 0 for a pane it
// does not recognize, so that case ends here.
OSStatus CDRXV2PDEHelpBundle::getHelpAnchor(std::uint32_t machinePluginType, std::string& outAnchor)
{
    switch (machinePluginType) {
    case 1:
    case 10:
        return getHelpAnchorAtPrintSetting(outAnchor);
    case 2:
    case 11:
        return getHelpAnchorAtColorManagement(outAnchor);
    case 3:
    case 12:
        return getHelpAnchorAtExpandMargin(outAnchor);
    case 4:
    case 13:
        return getHelpAnchorAtExtensionSetting(outAnchor);
    case 5:
    case 14:
        return getHelpAnchorAtPaperConfiguration(outAnchor);
    case 6:
    case 15:
        return getHelpAnchorAtRollPaperOption(outAnchor);
    case 7:
    case 16:
        return getHelpAnchorAtDuplexSetting(outAnchor);
    case 17:
        return getHelpAnchorAtPageLayoutOption(outAnchor);
    case 18:
        return getHelpAnchorAtOutputBin(outAnchor);
    case 20:
        return getHelpAnchorAtV2PrintSettingOption(outAnchor);
    case 21:
        return getHelpAnchorAtV2PageLayoutOption(outAnchor);
    case 22:
        return getHelpAnchorAtV2ExtensionSettingOption(outAnchor);
    default:
        return kDRXParamErr;
    }
}

// Dialog types are a numbering of their own and must not be mixed with the pane types of
// getHelpAnchor: 4 means "HDDSetting" here but the extension settings there.
OSStatus CDRXV2PDEHelpBundle::getHelpAnchorWithDialogType(std::uint32_t dialogType, std::string& outAnchor)
{
    return drxStatus([&] {
        switch (dialogType) {
        case 1:
            outAnchor = "PurposeSetting";
            break;
        case 2:
            // Ink_ takes precedence over CMat. With Ink_ 3 the anchor is "ZELO" and CMat is not
            // even read.
            if (readSetting("Ink_") == 3)
                outAnchor = "ZELO";
            else if (readSetting("CMat") == 1)
                outAnchor = "Glint";
            else
                outAnchor = "ColorManagement";
            break;
        case 3:
            outAnchor = "ExpandMargin";
            break;
        case 4:
            outAnchor = "HDDSetting";
            break;
        case 5:
            outAnchor = "PaperConfiguration";
            break;
        case 6:
            outAnchor = "PageLayoutSettings";
            break;
        default:
            DRX_THROW(kDRXParamErr);
        }
    });
}

OSStatus CDRXV2PDEHelpBundle::getHelpAnchorAtPrintSetting(std::string& outAnchor)
{
    return drxStatus([&] {
        if (!isSettingCategory()) {
            outAnchor = "PrintSetting";
            return;
        }
        // All three settings are read before the first test, so one unreadable setting fails the
        // request even when PrStSlID alone would have decided it.
        const auto ink = readSetting("Ink_");
        const auto colorMatching = readSetting("CMat");
        const auto printSettingSelection = readSetting("PrStSlID");
        // A PrStSlID of 0 overrules the other two. With PrStSlID 1, Ink_ 2 and CMat 1 the anchor
        // is "Glint"; with Ink_ 3 it would be "ZELO", whatever CMat holds.
        if (printSettingSelection == 0)
            outAnchor = "PrintSetting";
        else if (ink == 3)
            outAnchor = "ZELO";
        else if (colorMatching == 1)
            outAnchor = "Glint";
        else
            outAnchor = "ColorManagement";
    });
}

OSStatus CDRXV2PDEHelpBundle::getHelpAnchorAtColorManagement(std::string& outAnchor)
{
    return drxStatus([&] { outAnchor = readSetting("Ink_") == 3 ? "ZELO" : "ColorManagement"; });
}

OSStatus CDRXV2PDEHelpBundle::getHelpAnchorAtExpandMargin(std::string& outAnchor)
{
    return answer(outAnchor, isSettingCategory() ? "ExpandMargin" : "Expansion");
}

OSStatus CDRXV2PDEHelpBundle::getHelpAnchorAtExtensionSetting(std::string& outAnchor)
{
    return answer(outAnchor, "ExtensionSetting");
}

OSStatus CDRXV2PDEHelpBundle::getHelpAnchorAtPaperConfiguration(std::string& outAnchor)
{
    return answer(outAnchor, "PaperConfiguration");
}

OSStatus CDRXV2PDEHelpBundle::getHelpAnchorAtRollPaperOption(std::string& outAnchor)
{
    return drxStatus([&] {
        if (isSettingCategory()) {
            outAnchor = "RollPaperOption";
            return;
        }
        auto* dataManager = getPDEDataManager();
        DRX_REQUIRE(dataManager, kDRXMemFullErr);
        std::uint16_t paperPath = 0;
        DRX_CHECK(dataManager->getCurrentLFPPaperPathAttribute(paperPath));
        // The bit 0x04 counts only together with 0x20: 0x24 gives "RollPaperOption3", 0x20 gives
        // "RollPaperOption2", and 0x04 alone gives "RollPaperOption1".
        if (paperPath & 0x20)
            outAnchor = (paperPath & 0x04) ? "RollPaperOption3" : "RollPaperOption2";
        else
            outAnchor = "RollPaperOption1";
    });
}

OSStatus CDRXV2PDEHelpBundle::getHelpAnchorAtDuplexSetting(std::string& outAnchor)
{
    return answer(outAnchor, "DoubleSidePrint");
}

OSStatus CDRXV2PDEHelpBundle::getHelpAnchorAtPageLayoutOption(std::string& outAnchor)
{
    return answer(outAnchor, "PageLayoutSettings");
}

OSStatus CDRXV2PDEHelpBundle::getHelpAnchorAtOutputBin(std::string& outAnchor)
{
    return answer(outAnchor, "OutputBin");
}

OSStatus CDRXV2PDEHelpBundle::getHelpAnchorAtV2PrintSettingOption(std::string& outAnchor)
{
    return answer(outAnchor, "PrintSetting");
}

OSStatus CDRXV2PDEHelpBundle::getHelpAnchorAtV2PageLayoutOption(std::string& outAnchor)
{
    return answer(outAnchor, "PageLayoutSettings");
}

OSStatus CDRXV2PDEHelpBundle::getHelpAnchorAtV2ExtensionSettingOption(std::string& outAnchor)
{
    return answer(outAnchor, "ExtensionSetting");
}

// A type without an anchor fails in the first check, before any help address is built.
OSStatus CDRXV2PDEHelpBundle::showHelp(std::uint32_t machinePluginType)
{
    return drxStatus([&] {
        std::string anchor;
        DRX_CHECK(getHelpAnchor(machinePluginType, anchor));
        DRX_CHECK(showHelpAtAnchor(anchor));
    });
}

OSStatus CDRXV2PDEHelpBundle::showHelpWithDialogType(std::uint32_t dialogType)
{
    return drxStatus([&] {
        std::string anchor;
        DRX_CHECK(getHelpAnchorWithDialogType(dialogType, anchor));
        DRX_CHECK(showHelpAtAnchor(anchor));
    });
}

OSStatus CDRXV2PDEHelpBundle::showHelpAtAnchor(const std::string& anchor)
{
    return drxStatus([&] {
        std::string book;
        // The book name is needed for the address, so a bundle without this string opens no help.
        DRX_CHECK(getLocalizedStringForKey("NVHelpBookName", {}, book));
        // Systems before 10.6 register the help book from the bundle's file reference.
        if (!UDRXV2Env::isAboveOSVersion(0x1060)) {
            std::filesystem::path reference;
            // Only the success of the call matters here; the path it yields is not used
            // afterwards.
            DRX_CHECK(getFSRef(reference));
        }
        platform::URL address;
        address.setScheme("help");
        address.setPath("anchor");
        // The anchor chosen by the callers goes in unchanged, next to the book it belongs to.
        address.setQueryItems({ { "bookID", book }, { "anchor", anchor } });
        DRX_REQUIRE(platform::Opener::shared()->open(address), kDRXParamErr);
    });
}
