/*
 * Connects the views of the colour pane's nib to control classes, pane IDs and settings, and works
 * out the height of the pane. Tagged views are looked up in a static table, while untagged and tab
 * views are recognised by their class. Once the controls exist, initializeControls links fields to
 * sliders and steppers by pane ID and sets up their images and states. The height step then
 * records an expanded and a collapsed height, and frame() picks one of them from the current Ink_
 * and ECAv values. The pane IDs tie these steps together, so a number changed in one place must be
 * changed in the others.
 */
#include <calderin/CDRXV2ColorManagementView.h>

#include <calderin/CDRXV2ColorManagementTabViews.h>
#include <calderin/CDRXV2Control.h>
#include <calderin/CDRXV2ControlContainer.h>
#include <calderin/CDRXV2NibColorPreview.h>
#include <calderin/CDRXV2PDEDataManager.h>
#include <calderin/CDRXV2PDESuperView.h>
#include <calderin/CDRXV2ZELOColorCircle.h>
#include <calderin/CDRXV2ZELOPreview.h>
#include <calderin/UDRXV2DataTranslation.h>
#include <calderin/UDRXV2Env.h>

#include <algorithm>
#include <map>

namespace {

using TagEntry = SDRXColorTagEntry;

// Maps a view's tag to the control class to create and the setting it edits. It is built once, on
// the first call, and shared from then on. Entries are written by assignment, so a tag listed
// twice would silently keep the later entry.
const std::map<std::int32_t, TagEntry>& tagTable()
{
    static const std::map<std::int32_t, TagEntry> table = [] {
        std::map<std::int32_t, TagEntry> t;
        // A null class name means that the control class is chosen from the class of the view,
        // while the setting still comes from this table.
        auto byView = [&](std::initializer_list<std::int32_t> tags, DataID id) {
            for (auto tag : tags)
                t[tag] = { nullptr, id };
        };
        // The table keeps just the pointer to the name, so the name has to live as long as the
        // table does; string literals do.
        auto with = [&](std::initializer_list<std::int32_t> tags, const char* name, DataID id) {
            for (auto tag : tags)
                t[tag] = { name, id };
        };
        // Tags 100 and 103 are two different controls on the same setting, so both follow one CMat
        // value.
        with({ 100 }, "CDRXV2ColorMatchingMatrix", drxDataID("CMat"));
        with({ 103 }, "CDRXV2ColorControlOptionPopupButton", drxDataID("CMat"));
        byView({ 200, 201 }, drxDataID("CCor"));
        byView({ 202 }, drxDataID("Gamm"));
        with({ 203, 901 }, "CDRXV2AdvancedDisclosure", drxDataID("ECAv"));
        with({ 205 }, "CDRXV2CheckBox", drxDataID("NVho"));
        with({ 206 }, "CDRXV2CheckBox", drxDataID("HdofClSp"));
        with({ 207 }, "CDRXV2DynamicPopupButton", drxDataID("CCor"));
        byView({ 300, 301 }, drxDataID("Brit"));
        byView({ 302, 303 }, drxDataID("Cont"));
        byView({ 304, 305, 306 }, drxDataID("Satu"));
        byView({ 307, 308, 309, 310 }, drxDataID("Cyan"));
        byView({ 311, 312, 313, 314 }, drxDataID("Mage"));
        byView({ 315, 316, 317, 318 }, drxDataID("Yell"));
        with({ 319, 1011 }, "CDRXV2CheckBox", drxDataID("REye"));
        byView({ 321, 322 }, drxDataID("IkDt"));
        byView({ 500 }, drxDataID("ClTn"));
        byView({ 501 }, drxDataID("MoGm"));
        byView({ 502, 503 }, drxDataID("Mobr"));
        byView({ 504, 505 }, drxDataID("MoCo"));
        byView({ 506, 507 }, drxDataID("ShTo"));
        byView({ 508, 509 }, drxDataID("HiTo"));
        byView({ 510, 511 }, drxDataID("MxOD"));
        with({ 512 }, "CDRXV2CheckBox", drxDataID("HiPS"));
        byView({ 513 }, drxDataID("HiPS"));
        // The field and the stepper of one axis share a data ID: 601 and 602 edit CirX, 603 and
        // 604 edit CirY. initializeControls links them in the same pairs.
        with({ 601 }, "CDRXV2ZELOColorCircleEditTextField", drxDataID("CirX"));
        with({ 603 }, "CDRXV2ZELOColorCircleEditTextField", drxDataID("CirY"));
        with({ 602 }, "CDRXV2ZELOColorCircleStepper", drxDataID("CirX"));
        with({ 604 }, "CDRXV2ZELOColorCircleStepper", drxDataID("CirY"));
        // A data ID of 0 marks a control that is not tied to a setting, as with 1200 to 1202 at
        // the end of the table.
        with({ 700 }, "CDRXV2ZELODefaultButton", 0);
        with({ 800 }, "CDRXV2NORVOColorImageView", drxDataID("QualReID"));
        byView({ 900 }, drxDataID("ATon"));
        with({ 1000 }, "CDRXV2CheckBox", drxDataID("AFil"));
        with({ 1001 }, "CDRXV2ConformButtonStateMatrix", drxDataID("AGai"));
        with({ 1002 }, "CDRXV2CheckBox", drxDataID("ACam"));
        with({ 1003 }, "CDRXV2ConformButtonStateMatrix", drxDataID("DCCT"));
        with({ 1004 }, "CDRXV2CheckBox", drxDataID("DCCT"));
        byView({ 1005, 1006, 1007 }, drxDataID("AGai"));
        byView({ 1008, 1009, 1010 }, drxDataID("DCCT"));
        with({ 1012 }, "CDRXV2ReversalCheckBox2", drxDataID("AGai"));
        with({ 1100 }, "CDRXV2GlintPreviewImageView", drxDataID("GLTPrvID"));
        with({ 1200 }, "CDRXV2MediaNameTextField", 0);
        with({ 1201 }, "CDRXV2ColorSyncProfileNameTextField", 0);
        with({ 1202 }, "CDRXV2SystemIconImageView", 0);
        return t;
    }();
    return table;
}

// Gives null both when there is no container and when the container has no control with that ID,
// so callers test just the pointer.
CDRXV2Control* controlWithPaneID(const CDRXV2PDEViewController& controller, std::int32_t paneID)
{
    platform::Ref<CDRXV2Control> found;
    auto* container = controller.getControlContainer();
    return container && container->findControl(paneID, found) ? found.get() : nullptr;
}

// A missing control, or one without a nib view, counts as height 0, so subtracting it changes
// nothing.
double controlHeight(const CDRXV2Control* control)
{
    auto* view = control ? control->getNibControl() : nullptr;
    return view ? view->frame().height : 0;
}

} // namespace

// Fills the creation record for a tagged view from the given table. An unknown tag returns
// kDRXParamErr and leaves the record untouched.
OSStatus drxCreationDataFromColorTagTable(CDRXV2PDEViewController& controller,
    const std::map<std::int32_t, SDRXColorTagEntry>& table, platform::ui::View* view, std::int32_t tag,
    SNSControlCreationData& record)
{
    const auto found = table.find(tag);
    if (found == table.end())
        return kDRXParamErr;
    // Set before the class is decided, so the setting is in the record on both paths below.
    record.mDataID = found->second.dataID;
    // A class not built here leaves the view to the lookup by its class, so the pane is still made.
    if (found->second.className && CDRXV2Control::isRegisteredControlClass(found->second.className)) {
        record.mControlClassNameP = found->second.className;
        return kDRXNoErr;
    }
    return controller.getControlCreationDataByClass(view, record);
}

// Records the two heights between which the pane switches. The expanded height is the view height
// as it stands when this runs, so it should run while the view still has its full size.
OSStatus drxSetupColorHeights(CDRXV2PDEViewController& controller, std::int32_t advancedPaneID, bool byColourOrBlack)
{
    return drxStatus([&] {
        auto& heights = *controller.getPDEViewHeightInfo();
        const double viewHeight = controller.getViewHeight();
        heights.mExpandPDEViewHeight = viewHeight;
        // With a view of 400 and an advanced part of 150 the collapsed height is 250, or
        // kMinimumPaneHeight if that is larger.
        if (auto* advanced = controlWithPaneID(controller, advancedPaneID))
            heights.mCollapsePDEViewHeight = std::max(viewHeight - controlHeight(advanced),
                CDRXV2ColorManagementPDEViewController::kMinimumPaneHeight);
        else if (auto* colourOrBlack = byColourOrBlack ? controlWithPaneID(controller, 102) : nullptr)
            heights.mCollapsePDEViewHeight = controlHeight(colourOrBlack);
    });
}

platform::ui::Rect drxColorManagementFrame(const CDRXV2PDEViewController& controller)
{
    // Starts from getPDEViewFrame and not from frame(), because the controller's frame() below is
    // itself answered by this function.
    auto result = controller.getPDEViewFrame();
    const auto& heights = controller.getPDEViewHeightInfo();
    auto* data = controller.getPDEDataManager();
    std::int64_t ink = 0;
    std::int64_t open = 0;
    // Until both heights are recorded, or when a setting cannot be read, the unchanged frame is
    // returned. The test for a missing data manager must stay ahead of the two reads that use it.
    if (heights.mCollapsePDEViewHeight <= 0 || heights.mExpandPDEViewHeight <= 0 || !data
        || data->getDataByDataID(drxDataID("Ink_"), ink) != kDRXNoErr
        || data->getDataByDataID(drxDataID("ECAv"), open) != kDRXNoErr)
        return result;
    // Ink_ at 3 takes the expanded height whatever ECAv says. With Ink_ at 1, an ECAv of 0 gives
    // the collapsed height and 1 the expanded one. Only the height is replaced; position and width
    // stay.
    result.height = (ink == 3 || open != 0) ? heights.mExpandPDEViewHeight : heights.mCollapsePDEViewHeight;
    return result;
}

OSStatus CDRXV2ColorManagementView::createPDEViewController(platform::Ref<CDRXV2PDEViewController>& out)
{
    out = platform::makeRef<CDRXV2ColorManagementPDEViewController>();
    return out ? kDRXNoErr : kDRXMemFullErr;
}

OSStatus CDRXV2ColorManagementPDEViewController::getControlCreationDataByTagID(
    platform::ui::View* view, std::int32_t tag, SNSControlCreationData& record)
{
    return drxCreationDataFromColorTagTable(*this, tagTable(), view, tag, record);
}

// Recognises the custom drawing views by class and gives them fixed pane IDs. No data ID is set
// here, since these controls read the settings they need by themselves.
OSStatus CDRXV2ColorManagementPDEViewController::getControlCreationDataByNSViewClass(
    platform::ui::View* view, SNSControlCreationData& record)
{
    if (dynamic_cast<CDRXV2NibZELOColorCircle*>(view)) {
        // initializeControls looks the circle up under this same ID to give it its image.
        record.mPaneID = 600;
        record.mControlClassNameP = "CDRXV2ZELOColorCircle";
        return kDRXNoErr;
    }
    if (dynamic_cast<CDRXV2NibZELOPreview*>(view)) {
        record.mPaneID = 400;
        record.mControlClassNameP = "CDRXV2ZELOPreview";
        return kDRXNoErr;
    }
    // The duty preview has no control of its own: such a view keeps the base's plain view.
    if (dynamic_cast<CDRXV2NibColorPreview*>(view) && !view->isKindOf("CDRXV2NibColorDutyPreview")) {
        record.mPaneID = 320;
        record.mControlClassNameP = "CDRXV2QRVColorPreview";
        return kDRXNoErr;
    }
    return CDRXV2PDEViewController::getControlCreationDataByNSViewClass(view, record);
}

OSStatus CDRXV2ColorManagementPDEViewController::getControlCreationDataByNSTabViewClass(
    platform::ui::View* view, SNSControlCreationData& record)
{
    // Pairs a recogniser with the record to fill in. The recogniser is a plain function pointer,
    // so a new tab view class needs a static isMyClassView.
    struct Kind {
        bool (*recognises)(const platform::ui::View*);
        std::int32_t paneID;
        DataID dataID;
        const char* className;
    };
    // Searched from the top, and the first recogniser that accepts the view wins. IDs 204 and 102
    // are used again by the height setup, and two views may share one setting, as 1 and 102 do
    // with Ink_.
    static const Kind kinds[] = {
        { CDRXV2InkSwitchTabView::isMyClassView, 1, drxDataID("Ink_"), "CDRXV2InkSwitchTabView" },
        { CDRXV2ColorControlOptionTabView::isMyClassView, 101, drxDataID("CMat"), "CDRXV2ColorControlOptionTabView" },
        { CDRXV2AdvancedColorControlTabView::isMyClassView, 204, drxDataID("ECAv"), "CDRXV2AdvancedColorControlTabView" },
        { CDRXV2ColorBlackSwitchTabView::isMyClassView, 102, drxDataID("Ink_"), "CDRXV2ColorBlackSwitchTabView" },
        { CDRXV2GlintAdvancedColorControlTabView::isMyClassView, 902, drxDataID("ECAv"),
            "CDRXV2GlintAdvancedColorControlTabView" },
    };
    for (const auto& kind : kinds)
        if (kind.recognises(view)) {
            record.mPaneID = kind.paneID;
            record.mDataID = kind.dataID;
            record.mControlClassNameP = kind.className;
            return kDRXNoErr;
        }
    // Tab views that none of the recognisers accept are left to the base class.
    return CDRXV2PDEViewController::getControlCreationDataByNSTabViewClass(view, record);
}

OSStatus CDRXV2ColorManagementPDEViewController::initializeControls()
{
    return drxStatus([&] {
        auto* container = getControlContainer();
        DRX_REQUIRE(container, kDRXMemFullErr);
        // Each step stands alone: a view the nib lacks costs only its own step.
        for (auto [field, slider] : { std::pair { 300, 301 }, { 302, 303 }, { 305, 306 }, { 309, 310 }, { 313, 314 },
                 { 317, 318 }, { 321, 322 }, { 502, 503 }, { 504, 505 }, { 506, 507 }, { 508, 509 }, { 510, 511 } })
            (void)container->linkEditTextToSliderBar(field, slider);
        (void)container->linkEditTextToLittleArrows(601, 602);
        (void)container->linkEditTextToLittleArrows(603, 604);
        (void)container->setSubControlDataIDInfoControlState(100, 2, 5);
        // The version is compared as a hexadecimal number, so a new limit must be written in the
        // same form. On lower versions control 206 gets no such entries.
        if (UDRXV2Env::getOSVersion() >= 0x1060) {
            (void)container->setSubControlDataIDInfoControlState(206, 2, 10);
            (void)container->setSubControlDataIDInfoControlState(206, 1, 10);
        }
        // These four are the edit fields of Satu, Cyan, Mage and Yell, and they get a different
        // last value from the other controls of the same settings in the next loop.
        for (auto paneID : { 305, 309, 313, 317 })
            (void)container->setSubControlDataIDInfoControlState(paneID, 3, 10);
        // The remaining controls of those four settings, except 308, 312 and 316, which receive
        // pictures further down.
        for (auto paneID : { 304, 307, 311, 315, 306, 310, 314, 318 })
            (void)container->setSubControlDataIDInfoControlState(paneID, 3, 9);
        (void)container->setSubControlDataIDInfoControlState(202, 2, 9);
        (void)container->setSubImageViewControlImage(308, "CMCyan.png");
        (void)container->setSubImageViewControlImage(312, "CMMagenta.png");
        (void)container->setSubImageViewControlImage(316, "CMYellow.png");
        (void)container->setSubConformButtonStateMatrixConformButtonStateControl(1001, 1000, 1);
        (void)container->setSubConformButtonStateMatrixConformButtonStateControl(1003, 1002, 1);
        (void)container->setSubSystemIconImageViewControlIcon(1202, drxOSType("caut"));
        // A nib without the circle is accepted, but once the circle exists a picture that fails to
        // load makes the whole function fail, unlike the steps above whose results are ignored.
        if (auto* circle = dynamic_cast<CDRXV2ZELOColorCircle*>(controlWithPaneID(*this, 600)))
            DRX_CHECK(circle->setImageByFileNameWithSystemBundle("ZELOColorCircle.png"));
    });
}

OSStatus CDRXV2ColorManagementPDEViewController::onSetupPDEViewHeightInfo()
{
    return drxStatus([&] {
        // The base class goes first so that the heights worked out next are the ones that remain.
        DRX_CHECK(CDRXV2PDEViewController::onSetupPDEViewHeightInfo());
        // Pane 204 is the advanced part given in the tab view table. The flag allows pane 102 to
        // supply the collapsed height when 204 is absent.
        DRX_CHECK(drxSetupColorHeights(*this, 204, true));
    });
}

platform::ui::Rect CDRXV2ColorManagementPDEViewController::frame() const
{
    return drxColorManagementFrame(*this);
}
