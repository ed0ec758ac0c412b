// What the controls that open a dialog modally share: the dialog view they open, the window made for it
// the first time and kept for later openings, and the opening itself. Every change made in the dialog
// reaches the settings at once; the dialog's controller takes a snapshot as it opens, which Cancel
// writes back.
#pragma once

#include <calderin/CDRXV2ControlContainer.h>
#include <calderin/CDRXV2PDEDialogView.h>
#include <calderin/CDRXV2PDEDialogViewController.h>
#include <calderin/CDRXV2PDEViewController.h>

#include <platform/ui/Application.h>
#include <platform/ui/Window.h>

#include <cstdint>
#include <memory>

// What a pane knows of any control that opens a dialog, whatever control it is.
class CDRXV2DialogViewOpener {
public:
    virtual ~CDRXV2DialogViewOpener() = default;
    virtual OSStatus setupDialogView(std::shared_ptr<CDRXV2PDEDialogView> dialogView) = 0;
    virtual CDRXV2PDEDialogView* getDialogView() const = 0;
    virtual OSStatus showModalDialog() = 0;
};

template <class Base> class CDRXV2ModalDialogOpener : public Base, public CDRXV2DialogViewOpener {
public:
    // Refreshes the dialog (reason 0), takes the snapshot, runs the window modally until a close or
    // cancel button ends the run, orders it out and refreshes the opener's own view (reason 1). Without a
    // dialog view nothing happens; a failed step stops the opening.
    OSStatus showModalDialog() override
    {
        if (!mDialogViewP)
            return kDRXNoErr;
        return drxStatus([&] {
            DRX_CHECK(prepareCreateWindow());
            DRX_CHECK(createModalDialogWindow());
            DRX_REQUIRE(mWindowP, kDRXMemFullErr);
            DRX_CHECK(willShowModalDialog());
            // Whether the user cancelled is the dialog controller's to tell, not the run's code.
            platform::ui::Application::shared().runModalForWindow(mWindowP);
            mWindowP->orderOut();
            DRX_CHECK(didHideModalDialog());
        });
    }

    // The content rectangle from the dialog view's bounds, a titled window.
    virtual OSStatus prepareCreateWindow()
    {
        mWindowContentRect = mDialogViewP ? mDialogViewP->bounds() : platform::ui::Rect {};
        mWindowStyleMask = 1;
        return kDRXNoErr;
    }
    // Only the first time: later openings reuse the window as it was made.
    OSStatus createModalDialogWindow()
    {
        if (mWindowP || !mDialogViewP)
            return kDRXNoErr;
        mWindowP = makeDialogWindow();
        return kDRXNoErr;
    }
    virtual OSStatus willShowModalDialog()
    {
        if (!mDialogViewP)
            return kDRXNoErr;
        return drxStatus([&] {
            DRX_CHECK(mDialogViewP->updateControlsData(kDRXUpdateReasonFirstShow));
            auto* controller = mDialogViewP->getPDEDialogViewController();
            DRX_REQUIRE(controller, kDRXMemFullErr);
            DRX_CHECK(controller->standbyCancel());
        });
    }
    virtual OSStatus didHideModalDialog()
    {
        return drxStatus([&] {
            auto* view = getOpenerPDEView();
            DRX_REQUIRE(view, kDRXMemFullErr);
            DRX_CHECK(view->updateControlsData(kDRXUpdateReasonShowAgain));
        });
    }

    // Holds the dialog view and makes the opener's view controller its parent; none does nothing.
    OSStatus setupDialogView(std::shared_ptr<CDRXV2PDEDialogView> dialogView) override
    {
        if (!dialogView)
            return kDRXNoErr;
        auto* container = this->getControlContainer();
        dialogView->setParentPDEViewController(container ? container->getPDEViewController() : nullptr);
        mDialogViewP = std::move(dialogView);
        return kDRXNoErr;
    }
    CDRXV2PDEDialogView* getDialogView() const override { return mDialogViewP.get(); }
    platform::ui::Window* getDialogWindow() const { return mWindowP.get(); }

protected:
    // A window of the content rectangle and style mask (1 titled, 2 closable, 4 miniaturizable, 8
    // resizable) holding the dialog view, with the dialog's title.
    std::shared_ptr<platform::ui::Window> makeDialogWindow() const
    {
        platform::ui::WindowStyle style {};
        style.titled = (mWindowStyleMask & 1) != 0;
        style.closable = (mWindowStyleMask & 2) != 0;
        style.miniaturizable = (mWindowStyleMask & 4) != 0;
        style.resizable = (mWindowStyleMask & 8) != 0;
        auto window = std::make_shared<platform::ui::Window>(mWindowContentRect, style);
        window->setContentView(mDialogViewP);
        window->setTitle(mDialogViewP->dialogTitle());
        return window;
    }
    // For openers that make their window in another way (a modeless panel); kept for later openings.
    void setDialogWindow(std::shared_ptr<platform::ui::Window> window) { mWindowP = std::move(window); }

    platform::ui::Rect mWindowContentRect {};
    std::uint64_t mWindowStyleMask = 0;

private:
    CDRXV2PDESuperView* getOpenerPDEView() const
    {
        auto* container = this->getControlContainer();
        auto* controller = container ? container->getPDEViewController() : nullptr;
        return controller ? controller->getPDEView() : nullptr;
    }

    std::shared_ptr<CDRXV2PDEDialogView> mDialogViewP;
    std::shared_ptr<platform::ui::Window> mWindowP;
};
