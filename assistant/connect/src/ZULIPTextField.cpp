#include <connect/ZULIPTextField.h>

#include <algorithm>

namespace {
constexpr double inset = 2;
constexpr double partHeight = 22;
}

ZULIPTextField::ZULIPTextField()
{
    for (std::size_t index = 0; index < m_parts.size(); ++index) {
        auto part = std::make_shared<QBLimitTextField>();
        part->setMaxLength(3);
        part->setInputCharacterSet("0123456789");
        part->setBordered(false);
        part->setTag(static_cast<std::int64_t>(index + 1));
        part->setIdentifier("part" + std::to_string(index + 1));
        part->setStringValue("0");
        addSubview(part);
        m_parts[index] = std::move(part);
    }
}

void ZULIPTextField::setFrame(platform::ui::Rect frame)
{
    View::setFrame(frame);
    double width = std::max(0.0, (frame.width - 2 * inset) / 4);
    double y = std::max(0.0, (frame.height - partHeight) / 2);
    for (std::size_t index = 0; index < m_parts.size(); ++index)
        m_parts[index]->setFrame({ inset + width * static_cast<double>(index), y, width, partHeight });
}

std::string ZULIPTextField::stringValue() const
{
    std::string text;
    for (std::size_t index = 0; index < m_parts.size(); ++index) {
        auto part = m_parts[index]->stringValue();
        long value = part.empty() ? 0 : std::min(255L, std::strtol(part.c_str(), nullptr, 10));
        if (index)
            text += '.';
        text += std::to_string(value);
    }
    return text;
}

void ZULIPTextField::setStringValue(const std::string& value)
{
    std::array<long, 4> numbers {};
    std::size_t found = 0;
    std::size_t at = 0;
    while (found < numbers.size() && at < value.size()) {
        if (value[at] == '.') {
            ++at;
            continue;
        }
        if (value[at] < '0' || value[at] > '9')
            return;
        long number = 0;
        std::size_t digits = 0;
        while (at < value.size() && value[at] >= '0' && value[at] <= '9') {
            if (++digits > 3)
                return;
            number = number * 10 + (value[at] - '0');
            ++at;
        }
        numbers[found++] = number;
    }
    if (found < numbers.size())
        return;
    for (std::size_t index = 0; index < m_parts.size(); ++index)
        m_parts[index]->setStringValue(std::to_string(std::min(255L, numbers[index])));
}

void ZULIPTextField::setIsEnabled(bool enabled)
{
    m_isEnabled = enabled;
    for (const auto& part : m_parts) {
        part->setEnabled(enabled);
        part->setEditable(enabled);
        part->setSelectable(enabled);
    }
    setNeedsDisplay();
}

void ZULIPTextField::setPartDelegate(std::weak_ptr<platform::ui::TextFieldDelegate> delegate)
{
    for (const auto& part : m_parts)
        part->setLimitDelegate(delegate);
}
