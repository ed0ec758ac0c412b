// A page with a picture and a text; the concrete page fills both.
#pragma once

#include <torvane/ZULBaseViewController.h>
#include <torvane/ZULTextField.h>

#include <platform/ui/ImageView.h>

class ZULSingleImageViewController : public ZULBaseViewController {
public:
    explicit ZULSingleImageViewController(std::string nibName = "ZULSingleImageView")
        : ZULBaseViewController(std::move(nibName))
    {
    }

    const std::shared_ptr<platform::ui::ImageView>& imageView() const { return m_imageView; }
    const std::shared_ptr<ZULTextField>& textField() const { return m_textField; }

protected:
    void bindOutlets(platform::ui::OutletBinder& binder) override
    {
        binder.bind("imageView", m_imageView).bind("textField", m_textField);
    }

private:
    std::shared_ptr<platform::ui::ImageView> m_imageView;
    std::shared_ptr<ZULTextField> m_textField;
};
