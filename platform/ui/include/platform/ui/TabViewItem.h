// One item of a tab view: an identifier, a label and the view shown while the item is selected.
#pragma once

#include <platform/ui/UIObject.h>
#include <platform/ui/View.h>

#include <memory>
#include <string>

namespace platform::ui {

class TabViewItem : public UIObject {
public:
    explicit TabViewItem(std::string identifier = {}, std::string label = {});

    const std::string& label() const { return m_label; }
    void setLabel(std::string label) { m_label = std::move(label); }
    // Made with the item; its frame follows the tab view's bounds.
    const std::shared_ptr<View>& view() const { return m_view; }
    void setView(std::shared_ptr<View> view) { m_view = std::move(view); }
    TabView* tabView() const { return m_tabView; }

    // Layout children are views of the item's view.
    bool addLayoutChild(const std::shared_ptr<UIObject>& child) override;

protected:
    std::string_view kitClassName() const override { return "TabViewItem"; }

private:
    friend class TabView;
    std::string m_label;
    std::shared_ptr<View> m_view;
    TabView* m_tabView = nullptr;
};

} // namespace platform::ui
