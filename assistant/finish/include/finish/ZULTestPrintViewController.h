// The test-print page: prints a test page on the model's newest non-fax queue, made the default printer
// first, and then offers the printer utility's nozzle check. The maker's queue gets the medium's HTML
// test page, a driverless queue (or a medium without that page) the scheduler's own test page.
#pragma once

#include <torvane/ZULBaseViewController.h>
#include <torvane/ZULButton.h>
#include <torvane/ZULLinkTextField.h>
#include <torvane/ZULTextField.h>

#include <reachwell/QBQueuedPrinter.h>

#include <platform/core/RunLoop.h>
#include <platform/ui/ImageView.h>
#include <platform/ui/ProgressIndicator.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

class ZULTestPrintViewController : public ZULBaseViewController, public ZULLinkTextFieldDelegate {
public:
    static constexpr const char* ppdFolder = "/private/etc/cups/ppd";
    static constexpr std::chrono::seconds printPause { 3 };
    // The utility's function number of the nozzle check.
    static constexpr unsigned nozzleCheckFunction = 4;

    ZULTestPrintViewController()
        : ZULBaseViewController("ZULTestPrintView")
    {
    }
    ~ZULTestPrintViewController() override;

    void initializeViewController() override;
    bool isSkipView() override;
    void loadViewDidCall() override;
    bool canGoPrevious() override;
    bool canCancel() override { return false; }
    unsigned nextSequence() override { return 66; }

    void testPrintButtonDidClick();
    // The newest non-fax queue of the list by the date of its PPD file; a date that cannot be read lets
    // the later queue win. Nothing when every queue is a fax queue.
    static std::shared_ptr<QBQueuedPrinter> targetPrinterWithQueuedPrinterList(
        const std::vector<std::shared_ptr<QBQueuedPrinter>>& printers);
    void testPrint();
    void linkTextDidClicked(ZULLinkTextField&) override;
    // The queue name as the printer utility reads it: one Mac Roman byte per character, "?" for a
    // character that table lacks (or a byte that is no UTF-8).
    static std::string macRomanQueueName(const std::string& name);

    const std::shared_ptr<QBQueuedPrinter>& targetPrinter() const { return m_targetPrinter; }
    // The job of the HTML test page, 0 when none was sent.
    int htmlJob() const { return m_htmlJob; }

protected:
    void bindOutlets(platform::ui::OutletBinder& binder) override;

private:
    void printDidEnd(bool isAirPrint);

    std::shared_ptr<platform::ui::ImageView> m_imageView;
    std::shared_ptr<ZULTextField> m_descriptionTextField;
    std::shared_ptr<ZULButton> m_testPrintButton;
    std::shared_ptr<ZULLinkTextField> m_nozzleCheckLinkTextField;
    std::shared_ptr<platform::ui::ProgressIndicator> m_testPrinterProgress;
    std::shared_ptr<QBQueuedPrinter> m_targetPrinter;
    platform::TimerHandle m_printTimer;
    int m_htmlJob = 0;
};
