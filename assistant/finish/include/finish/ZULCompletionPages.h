// The last pages of a run: the completion page, then the pages that start a companion application and
// wait, with the main window hidden, until the user quits it (the product registration from the medium,
// then the photo-scanner application).
#pragma once

#include <torvane/ZULBaseViewController.h>
#include <torvane/ZULButton.h>
#include <torvane/ZULSingleWebViewController.h>
#include <torvane/ZULTextField.h>

#include <platform/ui/ImageView.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

class ZULTaskController;

class ZULCompletionViewController : public ZULSingleWebViewController {
public:
    ZULCompletionViewController()
        : ZULSingleWebViewController("ZULCompletionView")
    {
    }

    void initializeViewController() override;
    void loadViewDidCall() override;
    void willGoNext() override;
    bool canGoPrevious() override { return false; }
    bool canCancel() override { return false; }
    bool canStashViewController() override { return false; }
    std::string nextButtonTitle() override;
    unsigned nextSequence() override;

    void checkBoxButtonDidClick();

protected:
    void bindOutlets(platform::ui::OutletBinder& binder) override;

private:
    std::shared_ptr<platform::ui::ImageView> m_titleImageView;
    std::shared_ptr<ZULTextField> m_titleTextField;
    std::shared_ptr<ZULButton> m_softwareUpdateCheckBoxButton;
};

class ZULMonitoringApplicationViewController : public ZULBaseViewController {
public:
    ZULMonitoringApplicationViewController() = default;
    ~ZULMonitoringApplicationViewController() override;

    bool isSkipView() override;
    void loadViewDidCall() override;
    bool canStashViewController() override { return false; }
    bool canCancel() override { return false; }
    bool canGoPrevious() override { return false; }

    const std::optional<std::filesystem::path>& appPath() const { return m_appPath; }

protected:
    void setAppPath(std::optional<std::filesystem::path> path) { m_appPath = std::move(path); }

private:
    std::optional<std::filesystem::path> m_appPath;
    std::shared_ptr<ZULTaskController> m_taskController;
};

class ZULNorvoRegViewController : public ZULMonitoringApplicationViewController {
public:
    void initializeViewController() override;
    bool isSkipView() override;
    unsigned nextSequence() override;

    // The registration program the medium's string table names, as a path inside the resource root;
    // nothing for an empty text or one that would lead out of the root (through "..", or a link).
    static std::optional<std::filesystem::path> registrationProgramPath(const std::filesystem::path& root, const std::string& text);
};

class ZULSnapwellViewController : public ZULMonitoringApplicationViewController {
public:
    static constexpr const char* applicationPath = "/Applications/Norvo Software/Snapwell.app";

    void initializeViewController() override;
    bool isSkipView() override;
    unsigned nextSequence() override;
};
