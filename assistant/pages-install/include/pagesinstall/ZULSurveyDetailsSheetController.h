// The details sheet of the opt-in programmes, as the install-option page opens it: mode 0 shows the
// analytics option, 1 the analytics and the data-collection options, 2 the data-collection option. Each
// option is a check box with a description and a link; OK stores the choices in the state bag
// (isAcceptGA, isAcceptTQ) and ends the sheet with 1. Main thread only.
#pragma once

#include <pagesinstall/ZULInstallOptionItemViewController.h>

#include <torvane/ZULBaseSheetController.h>
#include <torvane/ZULButton.h>
#include <torvane/ZULTextField.h>

#include <functional>
#include <memory>

class ZULSurveyDetailsSheetController : public ZULBaseSheetController,
                                        public ZULInstallOptionItemViewControllerDelegate,
                                        public std::enable_shared_from_this<ZULSurveyDetailsSheetController> {
public:
    enum Mode : unsigned { AnalyticsOnly = 0, Both = 1, DataCollectionOnly = 2 };
    // Result 1 means the sheet stored the user's choices in the state bag.
    using Completion = std::function<void(long result)>;

    explicit ZULSurveyDetailsSheetController(unsigned mode)
        : ZULBaseSheetController("ZULSurveyDetailsSheet"), m_mode(mode)
    {
    }
    static std::shared_ptr<ZULSurveyDetailsSheetController> initWithMode(unsigned mode)
    {
        return make<ZULSurveyDetailsSheetController>(mode);
    }

    // Shows the sheet on the main window, or hands it to the presenter the caller put in the sequencer's
    // services (ZULSurveyDetailsPresenter); a sheet that cannot be shown ends with 0 at once.
    static void beginSheetWithMode(unsigned mode, Completion completion);

    unsigned mode() const { return m_mode; }
    void setCheckBoxState();
    void okButtonDidClick();
    void linkTextDidClicked(ZULInstallOptionItemViewController& item) override;

    const std::shared_ptr<ZULInstallOptionItemViewController>& firstItem() const { return m_firstItem; }
    const std::shared_ptr<ZULInstallOptionItemViewController>& secondItem() const { return m_secondItem; }

protected:
    void bindOutlets(platform::ui::OutletBinder& binder) override;
    void windowDidLoad() override;

private:
    bool isAnalyticsItem(const ZULInstallOptionItemViewController& item) const;

    unsigned m_mode;
    std::shared_ptr<ZULTextField> m_titleTextField;
    std::shared_ptr<platform::ui::View> m_firstOptionView;
    std::shared_ptr<platform::ui::View> m_secondOptionView;
    std::shared_ptr<ZULButton> m_okButton;
    std::shared_ptr<ZULInstallOptionItemViewController> m_firstItem;
    std::shared_ptr<ZULInstallOptionItemViewController> m_secondItem;
};

// Shows the details sheet in place of the main window's sheet, when the caller put one in the sequencer's
// services (ZULServices).
class ZULSurveyDetailsPresenter {
public:
    virtual ~ZULSurveyDetailsPresenter() = default;
    virtual void present(unsigned mode, ZULSurveyDetailsSheetController::Completion completion) = 0;
};
