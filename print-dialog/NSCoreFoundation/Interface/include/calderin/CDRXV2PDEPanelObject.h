// Base of every pane object the print dialog shows.
//
// The dialog drives a pane through its panel protocol; each call becomes a numbered panel-object message
// whose handler subclasses override one by one (or the dispatcher as a whole). The base finds the pane's
// layout in the three resource bundles, builds the view tree (pane view, dialog views, float window),
// saves and restores through the pane system, names the pane, builds its summary, does the work before
// printing, shows help and follows paper changes. The dialog owns pane objects; a pane keeps its system
// without owning it and, when it ends, tells the UI manager, which ends the system after the last pane.
// Main thread only.
#pragma once

#include <calderin/CDRXV2Exception.h>
#include <calderin/CDRXV2SystemMemberAccess.h>
#include <calderin/CDRXV2Timer.h>
#include <calderin/PanelObjectMessages.h>

#include <platform/core/NotificationCenter.h>
#include <platform/core/Object.h>
#include <platform/print/PrintDialogPlugIn.h>
#include <platform/ui/Layout.h>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class CDRXV2AppletDataManager;
class CDRXV2CalderinBundle;
class CDRXV2CalderinResBundle;
class CDRXV2CUPSOptionManager;
class CDRXV2MachineBundle;
class CDRXV2PDEDialogView;
class CDRXV2PDEHelpBundle;
class CDRXV2PDEView;
class CDRXV2PMObjectManager;
class CDRXV2PrinterStatusDataManager;

inline constexpr std::string_view kDRXPaperDidChangeNotification = "PMPrintDestinationPaperDidChangeNotification";

class CDRXV2PDEPanelObject : public platform::Object,
                             public platform::print::PDEPanel,
                             public CDRXV2SystemMemberAccess {
public:
    CDRXV2PDEPanelObject() { initializeClass_CDRXPDEPanelObject(); }
    ~CDRXV2PDEPanelObject() override { cleanUpClass_CDRXPDEPanelObject(); }

    // EventHandlerMethod: called once by the UI manager right after creation.
    virtual OSStatus onInitialize(CDRXV2CocoaPDESystem* system, const std::string& paneIdentifier,
        const std::string& paneTitle, const std::string& nibName);

    // PDEPanelMethod: the dialog's panel protocol.
    void willShow() override;
    bool shouldHide() override;
    bool saveValuesAndReturnError(std::optional<platform::Error>* error) override;
    bool restoreValuesAndReturnError(std::optional<platform::Error>* error) override;
    platform::Value supportedPPDOptionKeys() override;
    void PPDOptionKeyValueDidChange(const std::string& key, const std::string& choice) override;
    std::shared_ptr<platform::ui::View> panelView() override;
    std::string panelName() override;
    std::optional<std::string> panelKind() override;
    platform::Value summaryInfo() override;
    bool shouldShowHelp() override;
    bool shouldPrint() override;
    void printWindowWillClose(bool flag) override;
    void pMPrintDestinationPaperDidChangeNotification(const platform::Notification& notification);

    // SystemEventHandler: the dispatcher (-50 for a number outside 0 to 13) and the fourteen handlers.
    virtual OSStatus onNSPDEPanelObjectMessage(std::int32_t message, SNSPDEPanelObjectMessageCommon* record);
    virtual OSStatus onWillShow(SNSPDEPanelObjectWillShow* record);
    virtual OSStatus onShouldHide(SNSPDEPanelObjectShouldHide* record);
    virtual OSStatus onSaveValuesAndReturnError(SNSPDEPanelObjectSaveValuesAndReturnError* record);
    virtual OSStatus onRestoreValuesAndReturnError(SNSPDEPanelObjectRestoreValuesAndReturnError* record);
    virtual OSStatus onGetSupportedPPDOptionKeys(SNSPDEPanelObjectGetSupportedPPDOptionKeys* record);
    virtual OSStatus onPPDOptionKeyValueDidChange(SNSPDEPanelObjectPPDOptionKeyValueDidChange* record);
    virtual OSStatus onGetPanelView(SNSPDEPanelObjectGetPanelView* record);
    virtual OSStatus onGetPanelName(SNSPDEPanelObjectGetPanelName* record);
    virtual OSStatus onGetPanelKind(SNSPDEPanelObjectGetPanelKind* record);
    virtual OSStatus onGetSummaryInfo(SNSPDEPanelObjectGetSummaryInfo* record);
    virtual OSStatus onShouldShowHelp(SNSPDEPanelObjectShouldShowHelp* record);
    virtual OSStatus onShouldPrint(SNSPDEPanelObjectShouldPrint* record);
    virtual OSStatus onPMPrintDestinationPaperDidChangeNotification(
        SNSPDEPanelObjectPMPrintDestinationPaperDidChangeNotification* record);
    virtual OSStatus onPrintWindowWillClose(SNSPDEPanelObjectPrintWindowWillClose* record);

    // Steps of building the panel view, overridable.
    virtual OSStatus setUpDialogViewFromTopLevelObjects();
    virtual OSStatus initializeDialogView(std::vector<std::shared_ptr<CDRXV2PDEDialogView>> dialogViews);
    virtual OSStatus setUpDialogViewToActionControl(
        CDRXV2PDEDialogView* dialogView, CDRXV2PDEDialogView* parentDialogView);
    virtual OSStatus setupFloatWindowControllerToControl();

    // UIPluginMethod: the pane's layout in the machine bundle, the resource plug-in bundle or the plug-in
    // bundle, first found first; -50 when none has it.
    OSStatus getNibFileURL(std::string& outPath);
    // Registers the view classes of the pane layouts with the view kit (once); pane view classes of
    // the panes register below them.
    static void registerLayoutClasses();

    // MachinePluginMethod: the pane's type by identifier (10 to 18), 0 for an unknown identifier.
    virtual std::uint32_t getMachinePluginType() const;
    // Yes for the large-format panes, whose controls always read the printer-status model.
    virtual bool isLargeFormatPanelObject() const { return false; }
    // The kind code of a type ("PrntSetg" for 10); none outside 10 to 18.
    static std::optional<std::string_view> panelKindCode(std::uint32_t machinePluginType);
    // The kind code of this pane's type, the last part of its panel kind.
    virtual std::optional<std::string_view> getPanelKindCode() const { return panelKindCode(getMachinePluginType()); }

    // ShowHelpMethod
    OSStatus showHelp();
    OSStatus showHelpOnDialog(std::uint32_t dialogType);

    // StatusReplyManagementMethod: asking the printer for its loaded paper. An update runs in two phases
    // on one half-second timer: the request, then polling until a result is there, which the pane's view
    // controller is given. At most one timer runs per pane object.
    // On the first showing: the reply already there is shown, or an update starts; nothing unless the
    // model supports replies and the driver's three switches allow it.
    virtual OSStatus updatePrinterStatusOnInit();
    virtual OSStatus updatePrinterStatus();
    virtual OSStatus stopUpdatePrinterStatus();
    // "NVIJ_DoneOpnr" is 1; an unreadable option counts as no.
    virtual bool hasDoneOpener();
    // "NVIJ_PrStAppl" and "NVIJ_Bidi_Com" are 1; an unreadable option counts as yes.
    virtual bool isApplyPrinterSettingsWhenPanelOpen();
    virtual bool isEstablishBidirectionalCommunication();
    bool isUpdatingPrinterStatus() const { return isValidStatusReplyTimer(); }
    virtual bool isSupportPrinterStatusReply();

    // TimerMethod
    void startReplyPritnerStatusTimer();
    void startGetPrinterStatusTimer();
    void stopStatusReplyTimer();
    virtual void replyPritnerStatusFireMethod();
    virtual void getPritnerStatusFireMethod();
    bool isValidStatusReplyTimer() const;

    // OSControlTimerMethod: panes that keep a print-system setting in step with the page format run this
    // 0.1-second timer while shown. It fires on the main run loop, so stopping it never waits for a
    // firing; starting stops the one running first.
    void startOSControlTimer();
    void stopOSControlTimer();
    bool isValidOSControlTimer() const;
    // One tick; the base does nothing.
    virtual OSStatus updateOSControls() { return kDRXNoErr; }
    // Keeps "OSOr" (the printed sheet's orientation) in step with the page orientation and the pages-per-
    // sheet layout. A change is written once and the pane refreshed once with the settings that write
    // changed, as a click would; an unchanged value writes and refreshes nothing.
    OSStatus updateSheetOrientationSetting();

    // SummaryInfoMethod (the pane summary).
    virtual OSStatus getSummaryInfoDictionary(platform::Value& outSummary);
    // The base has no auto-setup summary (-50); the panes override it.
    virtual OSStatus getAutoSetupSummaryInfoDictionary(platform::Value& outSummary);
    OSStatus addSummaryInfoByDataValue(std::string_view key, platform::Value& summary, platform::Value* order);
    OSStatus addTitleSummaryInfoByDataValue(std::string_view key, platform::Value& summary, platform::Value* order);
    OSStatus addSummaryInfoByDataValueForOverZeroRangeCount(
        std::string_view key, platform::Value& summary, platform::Value* order);
    OSStatus addSummaryInfoByDataValueForOverOneRangeCount(
        std::string_view key, platform::Value& summary, platform::Value* order);
    OSStatus addIntentSummaryInfoByDataValue(std::string_view key, platform::Value& summary, platform::Value* order);
    OSStatus addExpansionSummaryInfoByDataValue(std::string_view key, platform::Value& summary, platform::Value* order);
    OSStatus addBindSideSummaryInfoByDataValue(std::string_view key, platform::Value& summary, platform::Value* order);
    OSStatus addDoubleSidePrintDocTypeSummaryInfoByDataValue(
        std::string_view key, platform::Value& summary, platform::Value* order);
    OSStatus addFaceDownPrintDocTypeSummaryInfoByDataValue(
        std::string_view key, platform::Value& summary, platform::Value* order);
    OSStatus addUseGenericRGBSummaryInfoByDataValue(
        std::string_view key, platform::Value& summary, platform::Value* order);
    // The brightness, contrast and gamma line, indented one level, under colour controls ("CMat" 0) or
    // always when the driver has no colour-matching option.
    OSStatus addColorAdjustmentFamilySummaryInfoByDataValue(
        std::string_view key, platform::Value& summary, platform::Value* order);
    OSStatus addSummaryInfoByDataValueWithIndent(
        std::string_view key, platform::Value& summary, platform::Value* order, std::int64_t indent);
    OSStatus addSummaryInfoByDataValueWithUnitNameAndIndent(
        std::string_view key, platform::Value& summary, platform::Value* order, std::int64_t indent);
    OSStatus addVersionSummaryInfo(platform::Value& summary, platform::Value* order);

    // MemberAccessorMethod
    const std::string& getPanelIdentifier() const { return mPanelIdentifierP; }
    const std::string& getNibName() const { return mNibNameP; }
    CDRXV2PDEView* getPDEView() const { return mPDEViewP.get(); }
    bool isShowPDEView() const { return mIsShowPDEView; }
    bool isNeedUpdatePrinterStatusOnInit() const { return bIsNeedUpdatePrinterStatusOnInit; }
    const std::vector<std::shared_ptr<platform::ui::UIObject>>& getTopLevelObjects() const { return mTopLevelObjectsP; }
    CDRXV2AppletDataManager* getAppletDataManager() const;
    CDRXV2PMObjectManager* getPMObjectManager() const;
    CDRXV2CUPSOptionManager* getCUPSOptionManager() const;
    CDRXV2PrinterStatusDataManager* getPrinterStatusDataManager() const;
    std::int32_t getPrinterStatusReplyUpdateControlReason() const { return mPrinterStatusReplyUpdateControlReason; }
    void setPrinterStatusReplyUpdateControlReason(std::int32_t reason)
    {
        mPrinterStatusReplyUpdateControlReason = reason;
    }

protected:
    OSStatus initializeClass_CDRXPDEPanelObject();
    // Yes for panes whose status update ends once printing goes ahead (a refused print keeps it) and when
    // the print window closes.
    virtual bool isStopStatusReplyTimerOnPrint() const { return false; }
    // A finished status poll's result (1 to 4) just before the pane's view controller is given it.
    virtual void willShowPrinterStatusResult(std::int32_t) { }
    OSStatus cleanUpClass_CDRXPDEPanelObject();

    // A second timer slot for subclasses that run a periodic timer of their own.
    platform::Ref<CDRXV2Timer> mOSControlTimerP;

private:
    // One line helper's shared core: title and value, indented key, into the summary and the order.
    OSStatus addSummaryLine(std::string_view key, platform::Value& summary, platform::Value* order, bool withValue,
        std::int64_t indent, std::string_view unitKey);
    bool hasSettingValue(const char* code, std::initializer_list<std::int64_t> values);
    OSStatus addSummaryInfoForRangeCount(
        std::string_view key, platform::Value& summary, platform::Value* order, std::size_t minimum);
    OSStatus loadPanelView();
    OSStatus showHelpWith(const std::function<OSStatus(CDRXV2PDEHelpBundle&)>& show);
    // A driver switch read as a PPD option: its value is 1, or `unreadable` when it cannot be read.
    bool isDriverSwitchOn(std::string_view option, bool unreadable);
    void startStatusReplyTimer(void (CDRXV2PDEPanelObject::*action)());
    // Hands the printer-status result to the pane's view controller.
    void updateViewControllerWithPrinterStatusReply();

    std::shared_ptr<CDRXV2PDEView> mPDEViewP;
    std::uint64_t mSystemSerial = 0;
    std::string mPanelIdentifierP;
    std::string mNibNameP;
    std::optional<std::string> mPanelKindP;
    std::string mPanelNameP;
    std::optional<platform::ui::Layout> mPDEViewNibP;
    std::vector<std::shared_ptr<platform::ui::UIObject>> mTopLevelObjectsP;
    bool mIsShowPDEView = false;
    platform::Ref<CDRXV2Timer> mStatusReplyTimerP;
    std::int32_t mPrinterStatusReplyUpdateControlReason = 0;
    // A poll's result (1 to 4) that came while the pane was hidden or behind another modal window: the
    // reply it stands for is taken, so it is shown later instead of polling again; 0 for none.
    std::int32_t mHeldPrinterStatusReplyResult = 0;
    bool bIsNeedUpdatePrinterStatusOnInit = true;
    platform::ObserverToken mPaperChangeObserver;
};
