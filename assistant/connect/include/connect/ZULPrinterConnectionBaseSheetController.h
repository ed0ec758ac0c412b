// The base of the sheets that answer the network-setup bundle's questions during a connection. While a
// sheet is up it is the client's delegate; its buttons send the answer, Back or Cancel, and the sheet
// closes only when the bundle ends the task, with the code the assistant put into its last message.
//
// A bundle that never ends the task does not hold the sheet for ever: endTimeout after a button was
// clicked the sheet ends with code 0, as if cancelled.
#pragma once

#include <torvane/ZULBaseSheetController.h>
#include <torvane/ZULBaseViewController.h>
#include <torvane/ZULButton.h>
#include <torvane/ZULNetSetupManager.h>

#include <platform/core/RunLoop.h>

#include <chrono>
#include <memory>

class ZULPrinterConnectionBaseSheetController : public ZULBaseSheetController,
                                                public ZULNetSetupManagerDelegate,
                                                public std::enable_shared_from_this<ZULPrinterConnectionBaseSheetController> {
public:
    static constexpr auto endTimeout = std::chrono::seconds(60);

    using ZULBaseSheetController::ZULBaseSheetController;
    ~ZULPrinterConnectionBaseSheetController() override;

    void initializeWindowController() override { m_canDoBack = true; }
    bool canDoBack() const { return m_canDoBack; }
    void setCanDoBack(bool canDoBack) { m_canDoBack = canDoBack; }

    virtual void rightButtonDidClicked();
    virtual void leftButtonDidClicked();
    virtual void cancelButtonDidClicked();
    // Makes the sheet the client's delegate and shows it on the main window.
    bool showSheetWithCompletionHandler(CompletionHandler handler);
    void endTaskDidRecieved(std::optional<std::int64_t> refcon) override;
    // The run ended while the sheet was up: the sheet closes as cancelled and the owner hears the result.
    void completeDidRecieved(int outcome, const ZULPrinterList& printers) override;
    void infoTaskDidRecieved(int stage) override;
    // The page that showed the sheet; it hears what the sheet does not answer itself.
    void setOwner(std::weak_ptr<ZULNetSetupManagerDelegate> owner) { m_owner = std::move(owner); }

    const std::shared_ptr<ZULButton>& rightButton() const { return m_rightButton; }
    const std::shared_ptr<ZULButton>& leftButton() const { return m_leftButton; }
    const std::shared_ptr<ZULButton>& cancelButton() const { return m_cancelButton; }

protected:
    void bindOutlets(platform::ui::OutletBinder& binder) override;
    void windowDidLoad() override;
    // The buttons are disabled and the wait for the bundle's end begins.
    void waitForEnd();
    // A rejection: the question is open again.
    void stopWaitingForEnd();
    // An answer was sent and the bundle has not ended the task yet: the buttons stay off.
    bool isWaitingForEnd() const { return m_waitingForEnd; }

    std::shared_ptr<ZULButton> m_rightButton;
    std::shared_ptr<ZULButton> m_leftButton;
    std::shared_ptr<ZULButton> m_cancelButton;

private:
    std::weak_ptr<ZULNetSetupManagerDelegate> m_owner;
    bool m_canDoBack = true;
    bool m_waitingForEnd = false;
    platform::TimerHandle m_endTimer;
};
