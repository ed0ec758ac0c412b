// A four-part IPv4 entry: four limited text fields (digits only, at most three each, 0 to 255) side by
// side, each a quarter of the field's width, tags 1 to 4 from left to right.
#pragma once

#include <tessel/QBLimitTextField.h>

#include <platform/ui/View.h>

#include <array>
#include <memory>
#include <optional>
#include <string>

class ZULIPTextField : public platform::ui::View {
public:
    ZULIPTextField();

    // "%d.%d.%d.%d" of the four parts' integer values (an empty part counts as 0, a part above 255 as 255).
    std::string stringValue() const;
    // Reads four numbers, skipping "." characters; with fewer than four, nothing changes.
    void setStringValue(const std::string& value);
    bool isEnabled() const { return m_isEnabled; }
    void setIsEnabled(bool enabled);
    // Every edit of a part goes to `delegate`.
    void setPartDelegate(std::weak_ptr<platform::ui::TextFieldDelegate> delegate);
    const std::array<std::shared_ptr<QBLimitTextField>, 4>& parts() const { return m_parts; }
    bool isOpaque() const { return true; }
    void setFrame(platform::ui::Rect frame) override;

protected:
    std::string_view kitClassName() const override { return "ZULIPTextField"; }

private:
    std::array<std::shared_ptr<QBLimitTextField>, 4> m_parts;
    bool m_isEnabled = true;
};
