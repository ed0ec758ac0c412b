// A progress page with a picture and a description above the bar.
#pragma once

#include <torvane/ZULSingleProgressViewController.h>

#include <platform/ui/ImageView.h>

#include <optional>
#include <string>

class ZULImageProgressViewController : public ZULSingleProgressViewController {
public:
    explicit ZULImageProgressViewController(std::string nibName = "ZULImageProgressView")
        : ZULSingleProgressViewController(std::move(nibName))
    {
    }

    // Shows the picture of the file; without a readable picture the bar moves 150 points up. Nothing
    // for no path.
    void setImagePath(const std::optional<std::string>& path);
    // Shown with text style 100.
    void setDescriptionString(const std::string& text);

    const std::shared_ptr<platform::ui::ImageView>& imageView() const { return m_imageView; }

protected:
    void bindOutlets(platform::ui::OutletBinder& binder) override;

private:
    std::shared_ptr<platform::ui::ImageView> m_imageView;
    std::shared_ptr<ZULTextField> m_descriptionTextField;
};
