// Page 5: the software that will be installed, and the opt-in row for usage analytics and the
// data-collection programme with its details sheet. Leaving the page stores the choices in the state
// bag and the cache property list, and sends the first analytics events.
#pragma once

#include <pagesinstall/ZULInstallOptionItemViewController.h>

#include <torvane/ZULSingleWebViewController.h>

#include <memory>
#include <string>

class ZULInstallOptionViewController : public ZULSingleWebViewController,
                                       public ZULInstallOptionItemViewControllerDelegate {
public:
    static constexpr unsigned sequenceNumber = 5;
    static constexpr const char* cachePlistName = "com.norvo.torvane.cache.plist";
    // The user's application-support folder of the assistant, where the cache is written.
    static constexpr const char* cacheFolderPath = "~/Library/Application Support/Norvo/Torvane";
    // Why the cache could not be written when Next was last taken; nothing when it was.
    const std::optional<std::string>& cacheWriteError() const { return m_cacheWriteError; }
    static constexpr const char* researchAnalyticsKey = "Research Analytics";

    ZULInstallOptionViewController()
        : ZULSingleWebViewController("ZULInstallOptionView")
    {
    }

    void initializeViewController() override;
    unsigned nextSequence() override;
    void willGoNext() override;

    void linkTextDidClicked(ZULInstallOptionItemViewController&) override;
    void checkBoxButtonDidClick(ZULInstallOptionItemViewController&) override;

    // The opt-in box into the state bag, and the state bag into the box.
    void updateCheckBoxState();
    void setCheckBoxState();
    void showSurveyDeitailsSheet();

    // The option page's HTML with the software list in place of its marker; nothing when the file has
    // no marker or cannot be read as UTF-16.
    static std::optional<std::string> htmlWithSoftwareList(const std::filesystem::path& file);
    // The analytics label of the computer's network interfaces.
    static unsigned networkLabel(unsigned nicAvailability, bool is5GHz);

    const std::shared_ptr<ZULInstallOptionItemViewController>& surveyOptionViewController() const
    {
        return m_surveyOptionViewController;
    }
    void setSoftwareUpdaterOptionViewController(std::shared_ptr<ZULInstallOptionItemViewController> row)
    {
        m_softwareUpdaterOptionViewController = std::move(row);
    }

protected:
    void bindOutlets(platform::ui::OutletBinder& binder) override;
    void viewDidLoad() override;

private:
    std::shared_ptr<ZULInstallOptionItemViewController> m_softwareUpdaterOptionViewController;
    std::shared_ptr<platform::ui::View> m_firstOptionView;
    std::shared_ptr<ZULInstallOptionItemViewController> m_surveyOptionViewController;
    std::shared_ptr<platform::ui::View> m_secondOptionView;
    std::optional<std::string> m_cacheWriteError;
};
