// One step of the step area: its title, check mark, index and whether it is the current or a done step.
#pragma once

#include <platform/ui/Image.h>

#include <memory>
#include <string>

class ZULStepAreaItemViewItem {
public:
    ZULStepAreaItemViewItem(std::string title, bool selected)
        : m_title(std::move(title))
        , m_selected(selected)
    {
    }
    static std::shared_ptr<ZULStepAreaItemViewItem> stepAreaItemWIthTitle(std::string title, bool selected)
    {
        return std::make_shared<ZULStepAreaItemViewItem>(std::move(title), selected);
    }

    const std::string& title() const { return m_title; }
    const platform::ui::ImageRef& checkImage() const { return m_checkImage; }
    void setCheckImage(platform::ui::ImageRef image) { m_checkImage = std::move(image); }
    bool selected() const { return m_selected; }
    void setSelected(bool selected) { m_selected = selected; }
    bool finished() const { return m_finished; }
    void setFinished(bool finished) { m_finished = finished; }
    unsigned index() const { return m_index; }
    void setIndex(unsigned index) { m_index = index; }

private:
    std::string m_title;
    platform::ui::ImageRef m_checkImage;
    bool m_selected = false;
    bool m_finished = false;
    unsigned m_index = 0;
};
