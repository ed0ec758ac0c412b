// The main window's background, with the mirrored logo for a right-to-left interface language.
#pragma once

#include <booklampui/BLDrawOperation.h>

#include <platform/ui/View.h>

class CBackgroundView : public platform::ui::View {
public:
    CBackgroundView();

    BLDrawList drawRect() const;
    void drawRect(platform::ui::Rect dirtyRect) override;

    const platform::ui::ImageRef& mBackgroundImage() const { return m_backgroundImage; }
    const platform::ui::ImageRef& mRTLLogoImage() const { return m_rtlLogoImage; }

protected:
    std::string_view kitClassName() const override { return "CBackgroundView"; }

private:
    platform::ui::ImageRef m_backgroundImage;
    platform::ui::ImageRef m_rtlLogoImage;
};
