/*
 * Implements one pane of the print dialog. Each protocol call fills a record and sends it through
 * onNSPDEPanelObjectMessage, which routes it by message number to a handler that writes its answer
 * back into the record. The view is built when it is first asked for: a layout is loaded, the pane
 * view is found in it, and its window and dialogs are attached to controllers. Saving and
 * restoring are passed on to the shared system, and other data comes from managers reached through
 * the data manager. onInitialize has to run before the protocol calls.
 */
#include <calderin/CDRXV2PDEPanelObject.h>

#include <calderin/CDRXV2AppletDataManager.h>
#include <calderin/CDRXV2CUPSOptionManager.h>
#include <calderin/CDRXV2CalderinBundle.h>
#include <calderin/CDRXV2CalderinResBundle.h>
#include <calderin/CDRXV2CocoaPDESystem.h>
#include <calderin/CDRXV2MachineBundle.h>
#include <calderin/CDRXV2PDEDataManager.h>
#include <calderin/CDRXV2PDEDialogView.h>
#include <calderin/CDRXV2PDEDialogViewController.h>
#include <calderin/CDRXV2PDEHelpBundle.h>
#include <calderin/CDRXV2PDEView.h>
#include <calderin/CDRXV2PrintSettingView.h>
#include <calderin/CDRXV2NibPrinterStatusDisplayDialogOKButton.h>
#include <calderin/CDRXV2PrinterStatusDisplayDialogView.h>
#include <calderin/CDRXV2PDEViewController.h>
#include <calderin/CDRXV2PMObjectManager.h>
#include <calderin/CDRXV2UIManager.h>
#include <calderin/UDRXV2Env.h>

#include <platform/core/File.h>
#include <calderin/CDRXV2NibColorPreview.h>
#include <calderin/CDRXV2PaperIllustrationPreview.h>
#include <calderin/CDRXV2PrinterIllustrationPreview.h>

#include <platform/ui/ClassRegistry.h>
#include <platform/ui/Window.h>

#include <algorithm>
#include <filesystem>
#include <mutex>

namespace {

// One row for each pane: its identifier without the common prefix, the number used to look up
// help, the code that can end a panel kind, and whether the identifier may also appear with "PS_"
// in front.
struct PaneType {
    std::string_view identifier;
    std::uint32_t type;
    std::string_view kindCode;
    bool hasPostScriptVariant;
};

// Identifiers and types both serve as search keys and the first match wins, so neither may repeat.
// The types have to agree with the cases in CDRXV2PDEHelpBundle::getHelpAnchor, which covers 10 to
// 18.
constexpr PaneType paneTypes[] = {
    { "PrintSetting", 10, "PrntSetg", true },
    { "ColorManagement", 11, "ColoMang", true },
    { "ExpandMargin", 12, "ExpaMrgn", true },
    { "ExtensionSetting", 13, "ExtnSetg", true },
    { "PaperConfiguration", 14, "PapeCong", true },
    { "RollPaperOption", 15, "RoPapeOp", true },
    { "DoubleSidePrint", 16, "DbleSdPr", true },
    { "PageLayoutOption", 17, "PgLaytOp", true },
    { "OutputBin", 18, "OutptBin", false },
};
constexpr std::string_view paneIdentifierPrefix = "NVIJ_Pane_";
constexpr std::string_view postScriptInfix = "PS_";

// The layout file that stands for a nib file of that name.
std::string layoutFileName(const std::string& nibName)
{
    constexpr std::string_view nibExtension = ".nib";
    // "Pane.nib" becomes "Pane.layout". The size test is strict, so a name that is nothing but
    // ".nib" comes back unchanged, as does a name with another ending.
    if (nibName.size() > nibExtension.size() && nibName.ends_with(nibExtension))
        return nibName.substr(0, nibName.size() - nibExtension.size()) + ".layout";
    return nibName;
}

// The name of the right-to-left variant of a nib: "_ar" before the extension.
std::string rightToLeftNibName(const std::string& nibName)
{
    // The last dot counts: "Pane.nib" becomes "Pane_ar.nib". Keeping the extension at the end
    // matters, because layoutFileName later replaces it.
    auto dot = nibName.rfind('.');
    if (dot == std::string::npos)
        return nibName + "_ar";
    return nibName.substr(0, dot) + "_ar" + nibName.substr(dot);
}

} // namespace

// Makes the view classes known under the names that layouts use. loadPanelView calls it before
// each load, and the flag lets the work happen once for the whole process.
void CDRXV2PDEPanelObject::registerLayoutClasses()
{
    static std::once_flag once;
    std::call_once(once, [] {
        auto& registry = platform::ui::ClassRegistry::shared();
        // Base classes are registered ahead of the classes that name them as parent, so keep this
        // order when adding one. CDRXV2PDESuperView is skipped if the name is already present.
        if (!registry.contains("CDRXV2PDESuperView"))
            registry.registerClass("CDRXV2PDESuperView", "View", {});
        registry.add<CDRXV2PDEView>("CDRXV2PDEView", "CDRXV2PDESuperView");
        registry.add<CDRXV2PDEDialogView>("CDRXV2PDEDialogView", "CDRXV2PDESuperView");
        registry.add<CDRXV2PrintSettingView>("CDRXV2PrintSettingView", "CDRXV2PDEView");
        registry.add<CDRXV2PrinterStatusDisplayDialogView>("CDRXV2PrinterStatusDisplayDialogView", "CDRXV2PDEDialogView");
        registry.add<CDRXV2NibPrinterStatusDisplayDialogOKButton>("CDRXV2NibPrinterStatusDisplayDialogOKButton", "Button");
        registry.add<CDRXV2NibColorPreview>("CDRXV2NibColorPreview", "View");
        registry.add<CDRXV2NibPaperIllustrationPreview>("CDRXV2NibPaperIllustrationPreview", "View");
        registry.add<CDRXV2NibPrinterIllustrationPreview>("CDRXV2NibPrinterIllustrationPreview", "View");
    });
}

OSStatus CDRXV2PDEPanelObject::initializeClass_CDRXPDEPanelObject()
{
    mPDEViewP = nullptr;
    mPDESystemP = nullptr;
    mSystemSerial = 0;
    mPanelIdentifierP.clear();
    mNibNameP.clear();
    mPanelKindP.reset();
    mPanelNameP.clear();
    mPDEViewNibP.reset();
    mTopLevelObjectsP.clear();
    mIsShowPDEView = false;
    mStatusReplyTimerP = nullptr;
    mOSControlTimerP = nullptr;
    mPrinterStatusReplyUpdateControlReason = 0;
    // Starts out true so that the first show asks for the printer status.
    bIsNeedUpdatePrinterStatusOnInit = true;
    return kDRXNoErr;
}

OSStatus CDRXV2PDEPanelObject::cleanUpClass_CDRXPDEPanelObject()
{
    // No paper-change notification may reach a pane that is going away.
    platform::NotificationCenter::defaultCenter().removeObserver(mPaperChangeObserver);
    // The stored system pointer is not used directly here, because the system may have ended
    // before the pane. It is looked up by pointer and serial, and if it is not found there is no
    // UI manager left to tell.
    if (auto* system = static_cast<CDRXV2CocoaPDESystem*>(CDRXV2System::liveSystem(mPDESystemP, mSystemSerial)))
        if (auto* uiManager = system->getNSUIManager())
            uiManager->onDeallocNSPDEPanelObject(this);
    mStatusReplyTimerP = nullptr;
    mOSControlTimerP = nullptr;
    mPanelIdentifierP.clear();
    mNibNameP.clear();
    mPDEViewP = nullptr;
    mPanelKindP.reset();
    mPanelNameP.clear();
    mPDEViewNibP.reset();
    mTopLevelObjectsP.clear();
    return kDRXNoErr;
}

OSStatus CDRXV2PDEPanelObject::onInitialize(CDRXV2CocoaPDESystem* system, const std::string& paneIdentifier,
    const std::string& paneTitle, const std::string& nibName)
{
    return drxStatus([&] {
        mPDESystemP = system;
        // Taken while the system is at hand; cleanup needs it to look the system up again.
        mSystemSerial = system ? system->getSystemSerial() : 0;
        mPanelIdentifierP = paneIdentifier;
        mPanelNameP = paneTitle;
        mNibNameP = nibName;
        std::string language;
        // Arabic and Hebrew share the "_ar" layout. Without a data manager, or when the language
        // cannot be read, the plain nib name set above stays in use.
        if (auto* dataManager = getPDEDataManager(); dataManager
            && dataManager->getPPDCurrentLanuage(language) == kDRXNoErr && (language == "ar" || language == "he"))
            mNibNameP = rightToLeftNibName(nibName);
        // Removing the old observer first keeps a repeated initialization from leaving two of
        // them, which would handle each paper change twice.
        platform::NotificationCenter::defaultCenter().removeObserver(mPaperChangeObserver);
        mPaperChangeObserver = platform::NotificationCenter::defaultCenter().addObserver(
            std::string(kDRXPaperDidChangeNotification), {}, [this](const platform::Notification& notification) {
                // The callback holds a bare pointer to this pane, so the observer must not outlive
                // it.
                pMPrintDestinationPaperDidChangeNotification(notification);
            });
    });
}

// The panel protocol: each call becomes its message.

void CDRXV2PDEPanelObject::willShow()
{
    SNSPDEPanelObjectWillShow record {};
    onNSPDEPanelObjectMessage(kDRXPanelMessageWillShow, &record);
}

bool CDRXV2PDEPanelObject::shouldHide()
{
    SNSPDEPanelObjectShouldHide record {};
    onNSPDEPanelObjectMessage(kDRXPanelMessageShouldHide, &record);
    return record.mAnswer;
}

// The status of the message is not passed on, so the host learns of a failure only through the
// answer and the error. The handler sets the answer to true only after the system has saved its
// values.
bool CDRXV2PDEPanelObject::saveValuesAndReturnError(std::optional<platform::Error>* error)
{
    SNSPDEPanelObjectSaveValuesAndReturnError record {};
    onNSPDEPanelObjectMessage(kDRXPanelMessageSaveValues, &record);
    if (error)
        *error = record.mError;
    return record.mAnswer;
}

// Works like saving: the answer turns true only after the values are back and the controls of a
// visible pane have been refreshed.
bool CDRXV2PDEPanelObject::restoreValuesAndReturnError(std::optional<platform::Error>* error)
{
    SNSPDEPanelObjectRestoreValuesAndReturnError record {};
    onNSPDEPanelObjectMessage(kDRXPanelMessageRestoreValues, &record);
    if (error)
        *error = record.mError;
    return record.mAnswer;
}

platform::Value CDRXV2PDEPanelObject::supportedPPDOptionKeys()
{
    SNSPDEPanelObjectGetSupportedPPDOptionKeys record {};
    onNSPDEPanelObjectMessage(kDRXPanelMessageGetSupportedPPDOptionKeys, &record);
    return record.mKeys;
}

void CDRXV2PDEPanelObject::PPDOptionKeyValueDidChange(const std::string& key, const std::string& choice)
{
    SNSPDEPanelObjectPPDOptionKeyValueDidChange record {};
    record.mKey = key;
    record.mChoice = choice;
    onNSPDEPanelObjectMessage(kDRXPanelMessagePPDOptionKeyValueDidChange, &record);
}

// A failed load gives a null view instead of whatever the record holds.
std::shared_ptr<platform::ui::View> CDRXV2PDEPanelObject::panelView()
{
    SNSPDEPanelObjectGetPanelView record {};
    if (onNSPDEPanelObjectMessage(kDRXPanelMessageGetPanelView, &record) != kDRXNoErr)
        return nullptr;
    return record.mView;
}

std::string CDRXV2PDEPanelObject::panelName()
{
    SNSPDEPanelObjectGetPanelName record {};
    onNSPDEPanelObjectMessage(kDRXPanelMessageGetPanelName, &record);
    return record.mName;
}

std::optional<std::string> CDRXV2PDEPanelObject::panelKind()
{
    SNSPDEPanelObjectGetPanelKind record {};
    onNSPDEPanelObjectMessage(kDRXPanelMessageGetPanelKind, &record);
    return record.mKind;
}

platform::Value CDRXV2PDEPanelObject::summaryInfo()
{
    SNSPDEPanelObjectGetSummaryInfo record {};
    onNSPDEPanelObjectMessage(kDRXPanelMessageGetSummaryInfo, &record);
    return record.mSummary;
}

bool CDRXV2PDEPanelObject::shouldShowHelp()
{
    SNSPDEPanelObjectShouldShowHelp record {};
    onNSPDEPanelObjectMessage(kDRXPanelMessageShouldShowHelp, &record);
    return record.mAnswer;
}

// The host sees only this answer, so each failure inside onShouldPrint has to show up as an answer
// that was not set to true.
bool CDRXV2PDEPanelObject::shouldPrint()
{
    SNSPDEPanelObjectShouldPrint record {};
    onNSPDEPanelObjectMessage(kDRXPanelMessageShouldPrint, &record);
    return record.mAnswer;
}

void CDRXV2PDEPanelObject::printWindowWillClose(bool flag)
{
    SNSPDEPanelObjectPrintWindowWillClose record {};
    record.mFlag = flag;
    onNSPDEPanelObjectMessage(kDRXPanelMessagePrintWindowWillClose, &record);
}

void CDRXV2PDEPanelObject::pMPrintDestinationPaperDidChangeNotification(const platform::Notification& notification)
{
    SNSPDEPanelObjectPMPrintDestinationPaperDidChangeNotification record {};
    record.mNotification = notification;
    onNSPDEPanelObjectMessage(kDRXPanelMessagePaperDidChange, &record);
}

// The message number alone decides which record type the pointer is cast to, without a check at
// run time, so a sender has to pair the two as the methods above do. A failing handler makes this
// call return its error; a null record or an unknown number gives kDRXParamErr.
OSStatus CDRXV2PDEPanelObject::onNSPDEPanelObjectMessage(std::int32_t message, SNSPDEPanelObjectMessageCommon* record)
{
    return drxStatus([&] {
        DRX_REQUIRE(record, kDRXParamErr);
        switch (message) {
        case kDRXPanelMessageWillShow:
            DRX_CHECK(onWillShow(static_cast<SNSPDEPanelObjectWillShow*>(record)));
            break;
        case kDRXPanelMessageShouldHide:
            DRX_CHECK(onShouldHide(static_cast<SNSPDEPanelObjectShouldHide*>(record)));
            break;
        case kDRXPanelMessageSaveValues:
            DRX_CHECK(onSaveValuesAndReturnError(static_cast<SNSPDEPanelObjectSaveValuesAndReturnError*>(record)));
            break;
        case kDRXPanelMessageRestoreValues:
            DRX_CHECK(
                onRestoreValuesAndReturnError(static_cast<SNSPDEPanelObjectRestoreValuesAndReturnError*>(record)));
            break;
        case kDRXPanelMessageGetSupportedPPDOptionKeys:
            DRX_CHECK(onGetSupportedPPDOptionKeys(static_cast<SNSPDEPanelObjectGetSupportedPPDOptionKeys*>(record)));
            break;
        case kDRXPanelMessagePPDOptionKeyValueDidChange:
            DRX_CHECK(onPPDOptionKeyValueDidChange(static_cast<SNSPDEPanelObjectPPDOptionKeyValueDidChange*>(record)));
            break;
        case kDRXPanelMessageGetPanelView:
            DRX_CHECK(onGetPanelView(static_cast<SNSPDEPanelObjectGetPanelView*>(record)));
            break;
        case kDRXPanelMessageGetPanelName:
            DRX_CHECK(onGetPanelName(static_cast<SNSPDEPanelObjectGetPanelName*>(record)));
            break;
        case kDRXPanelMessageGetPanelKind:
            DRX_CHECK(onGetPanelKind(static_cast<SNSPDEPanelObjectGetPanelKind*>(record)));
            break;
        case kDRXPanelMessageGetSummaryInfo:
            DRX_CHECK(onGetSummaryInfo(static_cast<SNSPDEPanelObjectGetSummaryInfo*>(record)));
            break;
        case kDRXPanelMessageShouldShowHelp:
            DRX_CHECK(onShouldShowHelp(static_cast<SNSPDEPanelObjectShouldShowHelp*>(record)));
            break;
        case kDRXPanelMessageShouldPrint:
            DRX_CHECK(onShouldPrint(static_cast<SNSPDEPanelObjectShouldPrint*>(record)));
            break;
        case kDRXPanelMessagePaperDidChange:
            DRX_CHECK(onPMPrintDestinationPaperDidChangeNotification(
                static_cast<SNSPDEPanelObjectPMPrintDestinationPaperDidChangeNotification*>(record)));
            break;
        case kDRXPanelMessagePrintWindowWillClose:
            DRX_CHECK(onPrintWindowWillClose(static_cast<SNSPDEPanelObjectPrintWindowWillClose*>(record)));
            break;
        default:
            DRX_THROW(kDRXParamErr);
        }
    });
}

OSStatus CDRXV2PDEPanelObject::onWillShow(SNSPDEPanelObjectWillShow*)
{
    return drxStatus([&] {
        // A missing view is no error; the rest of the show still takes place.
        if (mPDEViewP)
            DRX_CHECK(mPDEViewP->onWillShow());
        auto* applet = getAppletDataManager();
        DRX_REQUIRE(applet, kDRXMemFullErr);
        DRX_CHECK(applet->setIsOpenPane(1));
        // Set only after the view and the applet data have accepted the show. While it is true,
        // restored values and paper changes are carried into the controls.
        mIsShowPDEView = true;
        // The flag goes down only when the update succeeds, so a failed one is tried again at the
        // next show. Its error does not make the show itself fail.
        if (bIsNeedUpdatePrinterStatusOnInit && updatePrinterStatusOnInit() == kDRXNoErr)
            bIsNeedUpdatePrinterStatusOnInit = false;
    });
}

// Hiding is always allowed. Lowering the flag also keeps later restores and paper changes away
// from the controls. The printer-status timer is left alone here.
OSStatus CDRXV2PDEPanelObject::onShouldHide(SNSPDEPanelObjectShouldHide* record)
{
    record->mAnswer = true;
    mIsShowPDEView = false;
    // A hidden pane keeps nothing in step.
    stopOSControlTimer();
    return kDRXNoErr;
}

OSStatus CDRXV2PDEPanelObject::onSaveValuesAndReturnError(SNSPDEPanelObjectSaveValuesAndReturnError* record)
{
    return drxStatus([&] {
        DRX_REQUIRE(mPDESystemP, kDRXMemFullErr);
        // The argument picks the direction: 0 saves, and 1, used by the restore handler, brings
        // the values back.
        DRX_CHECK(mPDESystemP->pDEPanelObjectSaveOrRestoreValues(0));
        record->mAnswer = true;
    });
}

OSStatus CDRXV2PDEPanelObject::onRestoreValuesAndReturnError(SNSPDEPanelObjectRestoreValuesAndReturnError* record)
{
    return drxStatus([&] {
        DRX_REQUIRE(mPDESystemP, kDRXMemFullErr);
        DRX_CHECK(mPDESystemP->pDEPanelObjectSaveOrRestoreValues(1));
        // Comes after the system has restored its values, since the controls would otherwise show
        // the old ones. A hidden pane is skipped, and a failed refresh leaves the answer unset.
        if (mIsShowPDEView && mPDEViewP)
            DRX_CHECK(mPDEViewP->updateControlsData(kDRXUpdateReasonRestore));
        record->mAnswer = true;
    });
}

OSStatus CDRXV2PDEPanelObject::onGetSupportedPPDOptionKeys(SNSPDEPanelObjectGetSupportedPPDOptionKeys* record)
{
    return drxStatus([&] {
        auto* dataManager = getPDEDataManager();
        DRX_REQUIRE(dataManager, kDRXMemFullErr);
        // Collected in a local value first, so a failed lookup leaves the record untouched.
        platform::Value keys;
        DRX_CHECK(dataManager->getAllOptions(keys));
        record->mKeys = keys;
    });
}

// The pane accepts a changed option without acting on its key or choice.
OSStatus CDRXV2PDEPanelObject::onPPDOptionKeyValueDidChange(SNSPDEPanelObjectPPDOptionKeyValueDidChange*)
{
    return kDRXNoErr;
}

OSStatus CDRXV2PDEPanelObject::onPrintWindowWillClose(SNSPDEPanelObjectPrintWindowWillClose*)
{
    // Only the printer-status timer depends on this setting; the control timer stops whenever the
    // window closes. The flag in the record plays no part.
    if (isStopStatusReplyTimerOnPrint())
        stopStatusReplyTimer();
    stopOSControlTimer();
    return kDRXNoErr;
}

// Yields a file path, found by looking for the layout that matches the nib name among the UI
// plug-in's resources. mNibNameP already carries the right-to-left suffix where one applies.
OSStatus CDRXV2PDEPanelObject::getNibFileURL(std::string& outPath)
{
    return drxStatus([&] {
        const auto fileName = layoutFileName(mNibNameP);
        DRX_CHECK(findUIPluginResourceFilePath(fileName, outPath));
    });
}

OSStatus CDRXV2PDEPanelObject::loadPanelView()
{
    return drxStatus([&] {
        // Has to come before the load, because the search below looks for objects of the
        // registered C++ classes.
        registerLayoutClasses();
        std::string path;
        DRX_CHECK(getNibFileURL(path));
        std::optional<platform::Expected<platform::ui::Layout>> loaded;
        // On this branch the file is read here, with maxDocumentSize as the limit, and parsed from
        // memory; an unreadable or empty file is an error. A string has no location of its own, so
        // the file's folder is passed along as context.
        if (UDRXV2Env::isAboveOSVersion(0x1080)) {
            auto contents = platform::File::read(path, platform::ui::Layout::maxDocumentSize);
            DRX_REQUIRE(contents && !contents->empty(), kDRXMemFullErr);
            loaded.emplace(platform::ui::Layout::loadString(
                *contents, mNibNameP, platform::ui::LayoutContext { std::filesystem::path(path).parent_path(), {} }));
        } else {
            loaded.emplace(platform::ui::Layout::loadFile(path));
        }
        DRX_REQUIRE(loaded->hasValue(), kDRXParamErr);
        mPDEViewNibP.emplace(std::move(loaded->value()));
        // Keeps shared ownership of the loaded objects. The controllers are handed raw pointers to
        // dialog views, which therefore rely on this list staying filled.
        mTopLevelObjectsP = mPDEViewNibP->topLevelObjects();
        // The first pane view in the layout becomes the view of this pane; further ones are
        // ignored.
        for (const auto& object : mTopLevelObjectsP) {
            if (auto view = std::dynamic_pointer_cast<CDRXV2PDEView>(object)) {
                mPDEViewP = view;
                break;
            }
        }
        // A layout without a pane view is not an error. The load ends with success, no window or
        // dialog is attached, and the host receives a null view.
        if (!mPDEViewP)
            return;
        // The pane view is initialized first because both steps after it ask that view for its
        // controller.
        DRX_CHECK(mPDEViewP->onInitialize(this));
        DRX_CHECK(setupFloatWindowControllerToControl());
        DRX_CHECK(setUpDialogViewFromTopLevelObjects());
    });
}

OSStatus CDRXV2PDEPanelObject::onGetPanelView(SNSPDEPanelObjectGetPanelView* record)
{
    return drxStatus([&] {
        // Once a view has been found it is reused. As long as there is none, each request loads
        // the layout again.
        if (!mPDEViewP)
            DRX_CHECK(loadPanelView());
        record->mView = mPDEViewP;
    });
}

// Hands the first window among the top-level objects to the pane view's controller and ignores
// later ones. If there is no window or no controller, the method still succeeds.
OSStatus CDRXV2PDEPanelObject::setupFloatWindowControllerToControl()
{
    return drxStatus([&] {
        auto* controller = mPDEViewP ? mPDEViewP->getPDEViewController() : nullptr;
        for (const auto& object : mTopLevelObjectsP) {
            if (auto window = std::dynamic_pointer_cast<platform::ui::Window>(object)) {
                if (controller)
                    DRX_CHECK(controller->setFloatWindowController(window));
                return;
            }
        }
    });
}

// Gathers the dialog views in layout order, which later settles the order of dialogs with equal
// priority.
OSStatus CDRXV2PDEPanelObject::setUpDialogViewFromTopLevelObjects()
{
    std::vector<std::shared_ptr<CDRXV2PDEDialogView>> dialogViews;
    for (const auto& object : mTopLevelObjectsP)
        if (auto dialogView = std::dynamic_pointer_cast<CDRXV2PDEDialogView>(object))
            dialogViews.push_back(dialogView);
    return initializeDialogView(std::move(dialogViews));
}

OSStatus CDRXV2PDEPanelObject::initializeDialogView(std::vector<std::shared_ptr<CDRXV2PDEDialogView>> dialogViews)
{
    return drxStatus([&] {
        // A parent is searched for only among dialogs already handled, so it has to sort ahead of
        // its children. With priorities 2, 1, 1 in the layout, the two dialogs with 1 come first
        // in their layout order and the one with 2 follows. An unstable sort could swap the equal
        // ones and change which parent is found.
        std::stable_sort(dialogViews.begin(), dialogViews.end(),
            [](const auto& a, const auto& b) { return a->priorityID() < b->priorityID(); });
        std::vector<CDRXV2PDEDialogView*> processed;
        for (const auto& dialogView : dialogViews) {
            // Initialized before it is asked about its parent.
            DRX_CHECK(dialogView->onInitialize(this));
            CDRXV2PDEDialogView* parent = nullptr;
            // The first match wins. Without one, parent stays null and the dialog goes to the
            // controller of the pane view.
            for (auto* candidate : processed) {
                if (dialogView->isParentDialogView(candidate)) {
                    parent = candidate;
                    break;
                }
            }
            DRX_CHECK(setUpDialogViewToActionControl(dialogView.get(), parent));
            // Added only after its own search, so a dialog is never offered to itself as parent.
            processed.push_back(dialogView.get());
        }
    });
}

// Attaches a dialog to the controller of its parent dialog or, without a parent, to that of the
// pane view. A parent without a controller does not fall back to the pane view. If no controller
// is found, the dialog stays unattached and the call still succeeds.
OSStatus CDRXV2PDEPanelObject::setUpDialogViewToActionControl(
    CDRXV2PDEDialogView* dialogView, CDRXV2PDEDialogView* parentDialogView)
{
    return drxStatus([&] {
        CDRXV2PDEViewController* receiver = nullptr;
        if (parentDialogView)
            receiver = parentDialogView->getPDEDialogViewController();
        else if (mPDEViewP)
            receiver = mPDEViewP->getPDEViewController();
        if (receiver)
            DRX_CHECK(receiver->setDialogView(dialogView));
    });
}

OSStatus CDRXV2PDEPanelObject::onGetPanelName(SNSPDEPanelObjectGetPanelName* record)
{
    return drxStatus([&] {
        // Written before the test, so the record is filled in either case. An empty title makes
        // the message fail, but panelName does not look at the status and returns the empty text.
        record->mName = mPanelNameP;
        DRX_REQUIRE(!mPanelNameP.empty(), kDRXParamErr);
    });
}

// The reverse of the identifier lookup: type 14 gives "PapeCong", while a number not in the table,
// such as 0, gives no value. The view refers to constant text, so it stays valid after the call.
std::optional<std::string_view> CDRXV2PDEPanelObject::panelKindCode(std::uint32_t machinePluginType)
{
    for (const auto& pane : paneTypes)
        if (pane.type == machinePluginType)
            return pane.kindCode;
    return std::nullopt;
}

OSStatus CDRXV2PDEPanelObject::onGetPanelKind(SNSPDEPanelObjectGetPanelKind* record)
{
    return drxStatus([&] {
        // Put together once and then kept for the life of the pane. If a part is missing nothing
        // is stored, so the next request tries again.
        if (!mPanelKindP) {
            auto* bundle = getCalderinBundle();
            auto* dataManager = getPDEDataManager();
            DRX_REQUIRE(bundle && dataManager, kDRXMemFullErr);
            std::string identifier;
            std::string model;
            DRX_CHECK(bundle->getBundleIdentifier(identifier));
            DRX_CHECK(dataManager->getModelName(model));
            auto code = getPanelKindCode();
            DRX_REQUIRE(code, kDRXParamErr);
            // With bundle identifier "a.b", model "M" and code "PrntSetg" the kind is
            // "a.b.M.PrntSetg".
            mPanelKindP = identifier + "." + model + "." + std::string(*code);
        }
        record->mKind = mPanelKindP;
    });
}

// Turns the pane identifier into its type. "NVIJ_Pane_ExpandMargin" and
// "NVIJ_Pane_PS_ExpandMargin" both give 12, while "NVIJ_Pane_PS_OutputBin" gives 0 because that
// row allows no such variant. The rest of the name has to match in full. 0 stands for an
// identifier that is not recognized.
std::uint32_t CDRXV2PDEPanelObject::getMachinePluginType() const
{
    std::string_view identifier = mPanelIdentifierP;
    if (!identifier.starts_with(paneIdentifierPrefix))
        return 0;
    identifier.remove_prefix(paneIdentifierPrefix.size());
    for (const auto& pane : paneTypes) {
        if (identifier == pane.identifier)
            return pane.type;
        if (pane.hasPostScriptVariant && identifier.starts_with(postScriptInfix)
            && identifier.substr(postScriptInfix.size()) == pane.identifier)
            return pane.type;
    }
    return 0;
}

// Shared path of both help requests: it opens a help bundle for this one request, lets show choose
// the page, and then counts the opening. If show fails, the count stays as it is.
OSStatus CDRXV2PDEPanelObject::showHelpWith(const std::function<OSStatus(CDRXV2PDEHelpBundle&)>& show)
{
    return drxStatus([&] {
        DRX_REQUIRE(mPDESystemP, kDRXMemFullErr);
        auto help = platform::makeRef<CDRXV2PDEHelpBundle>();
        DRX_CHECK(help->onInitialize(mPDESystemP));
        DRX_CHECK(show(*help));
        auto* applet = getAppletDataManager();
        DRX_REQUIRE(applet, kDRXMemFullErr);
        DRX_CHECK(applet->countUpHelpOpenCount());
    });
}

OSStatus CDRXV2PDEPanelObject::showHelp()
{
    // An unrecognized pane has type 0, which the help bundle rejects, so no help opens and nothing
    // is counted.
    return showHelpWith([&](CDRXV2PDEHelpBundle& help) { return help.showHelp(getMachinePluginType()); });
}

OSStatus CDRXV2PDEPanelObject::showHelpOnDialog(std::uint32_t dialogType)
{
    return showHelpWith([&](CDRXV2PDEHelpBundle& help) { return help.showHelpWithDialogType(dialogType); });
}

OSStatus CDRXV2PDEPanelObject::onShouldShowHelp(SNSPDEPanelObjectShouldShowHelp* record)
{
    // The answer stays no, so that the dialog shows no help of its own.
    record->mAnswer = false;
    // The help is opened while the question is being answered. A failure becomes the status of the
    // message, which shouldShowHelp does not look at.
    return showHelp();
}

// Prepares everything for printing and agrees only when each step has succeeded. The first failure
// ends the block with the answer not yet set, so the steps after it do not run.
OSStatus CDRXV2PDEPanelObject::onShouldPrint(SNSPDEPanelObjectShouldPrint* record)
{
    return drxStatus([&] {
        SNSPDEPanelObjectSaveValuesAndReturnError save {};
        // Save and restore go through the dispatcher like calls from the host. Both the status and
        // the answer are checked, and the restore, which also refreshes a visible pane, starts
        // only after a successful save.
        DRX_CHECK(onNSPDEPanelObjectMessage(kDRXPanelMessageSaveValues, &save));
        DRX_REQUIRE(save.mAnswer, kDRXParamErr);
        SNSPDEPanelObjectRestoreValuesAndReturnError restore {};
        DRX_CHECK(onNSPDEPanelObjectMessage(kDRXPanelMessageRestoreValues, &restore));
        DRX_REQUIRE(restore.mAnswer, kDRXParamErr);
        auto* pmObjects = getPMObjectManager();
        auto* cupsOptions = getCUPSOptionManager();
        auto* applet = getAppletDataManager();
        // All three managers are checked before the first one is told about the print, so a
        // missing one cannot leave the others half prepared.
        DRX_REQUIRE(pmObjects && cupsOptions && applet, kDRXMemFullErr);
        DRX_CHECK(pmObjects->onWillPrint());
        DRX_CHECK(cupsOptions->onWillPrint());
        DRX_CHECK(applet->updateAppletData());
        // The applet data is updated last, after the print objects and the CUPS options have been
        // prepared; only then is the print allowed.
        record->mAnswer = true;
        // Only a print that goes ahead ends the printer-status update; a refused one keeps it.
        if (isStopStatusReplyTimerOnPrint())
            stopStatusReplyTimer();
    });
}

OSStatus CDRXV2PDEPanelObject::onPMPrintDestinationPaperDidChangeNotification(
    SNSPDEPanelObjectPMPrintDestinationPaperDidChangeNotification*)
{
    return drxStatus([&] {
        auto* dataManager = getPDEDataManager();
        DRX_REQUIRE(dataManager, kDRXMemFullErr);
        // When the version test is false, each notification counts as a change. Otherwise the data
        // manager is asked first, and the paper size is taken over only if it really differs.
        if (!UDRXV2Env::isAboveOSVersion(0x1070) || dataManager->isChangedPaperSize()) {
            // The event type is set ahead of setPaperSizeInfo, so it is in place when the new size
            // is taken over.
            dataManager->setPaperSizeInfoChangedEventType(2);
            DRX_CHECK(dataManager->setPaperSizeInfo());
        }
        // Does not depend on the test above: a visible pane is refreshed after each notification,
        // even when the size stayed the same.
        if (mIsShowPDEView && mPDEViewP)
            DRX_CHECK(mPDEViewP->updateControlsData(kDRXUpdateReasonShowAgain));
    });
}

// Like the two getters below, this goes through the data manager and gives null when there is
// none, so callers check the result before using it.
CDRXV2AppletDataManager* CDRXV2PDEPanelObject::getAppletDataManager() const
{
    auto* dataManager = getPDEDataManager();
    return dataManager ? dataManager->getAppletDataManager() : nullptr;
}

CDRXV2PMObjectManager* CDRXV2PDEPanelObject::getPMObjectManager() const
{
    auto* dataManager = getPDEDataManager();
    return dataManager ? dataManager->getPMObjectManager() : nullptr;
}

CDRXV2CUPSOptionManager* CDRXV2PDEPanelObject::getCUPSOptionManager() const
{
    auto* dataManager = getPDEDataManager();
    return dataManager ? dataManager->getCUPSOptionManager() : nullptr;
}
