#include <torvane/ZULStyleINIManager.h>

#include <platform/core/Value.h>

ZULStyleINIManager::ZULStyleINIManager(std::shared_ptr<ZULINI> styleINI)
    : m_styleINI(std::move(styleINI))
{
}

std::shared_ptr<ZULStyleINIManager> ZULStyleINIManager::initWithRootPath(const std::filesystem::path& root)
{
    auto ini = ZULINI::iniWithExistingFile(root / "_cdres" / "_style" / "style_m.ini", QBINIEncoding::UTF8);
    if (!ini)
        return nullptr;
    return std::make_shared<ZULStyleINIManager>(std::move(ini));
}

std::string ZULStyleINIManager::convertSectionNameFromStyle(long style)
{
    switch (style) {
    case 0: return "BUTTON_LABEL";
    case 1: return "CHECK_BOX";
    case 2: return "RADIO";
    case 3: return "AGREEMENT_CHECK_BOX";
    case 4: return "SEQUENCE_CONTROL";
    case 5: return "ACTION_BUTTON";
    case 101: return "TITLE";
    case 102: return "LABEL_TITLE";
    case 103: return "SHEET_TITLE";
    case 104: return "DESCRIPTION";
    case 105: return "LINK";
    case 106: return "ASSISTANT";
    case 107: return "BLINK";
    default: return "DEFAULT";
    }
}

std::optional<std::string> ZULStyleINIManager::modelValueForKey(std::string_view key, std::string_view section) const
{
    return m_styleINI->valueForKey(key, section);
}

bool ZULStyleINIManager::modelBoolValueForKey(std::string_view key, std::string_view section) const
{
    auto value = modelValueForKey(key, section);
    return value && platform::Value(*value).toBoolean(false);
}

bool ZULStyleINIManager::isBoldForStyle(long style) const
{
    return modelBoolValueForKey("Bold", convertSectionNameFromStyle(style));
}

bool ZULStyleINIManager::isUnderLineForStyle(long style) const
{
    return modelBoolValueForKey("UnderLine", convertSectionNameFromStyle(style));
}

unsigned ZULStyleINIManager::fontSizeForStyle(long style) const
{
    auto value = modelValueForKey("Size", convertSectionNameFromStyle(style));
    if (!value)
        return defaultFontSize;
    auto size = platform::Value(*value).toInteger(0);
    return size > 0 && size <= 1000 ? static_cast<unsigned>(size) : 0;
}

std::uint32_t ZULStyleINIManager::rgbFromColorText(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    if (!text.empty() && text.front() == '#')
        text.remove_prefix(1);
    std::uint32_t rgb = 0;
    for (char c : text) {
        unsigned digit;
        if (c >= '0' && c <= '9')
            digit = static_cast<unsigned>(c - '0');
        else if (c >= 'a' && c <= 'f')
            digit = static_cast<unsigned>(c - 'a' + 10);
        else if (c >= 'A' && c <= 'F')
            digit = static_cast<unsigned>(c - 'A' + 10);
        else
            break;
        // Only the low 24 bits make the colour; longer texts keep their last six digits.
        rgb = ((rgb << 4) | digit) & 0xFFFFFF;
    }
    return rgb;
}

std::optional<platform::ui::Color> ZULStyleINIManager::colorForStyle(long style) const
{
    auto value = modelValueForKey("Color", convertSectionNameFromStyle(style));
    if (!value)
        return std::nullopt;
    auto rgb = rgbFromColorText(*value);
    return platform::ui::Color::rgb255(static_cast<int>((rgb >> 16) & 0xFF), static_cast<int>((rgb >> 8) & 0xFF),
        static_cast<int>(rgb & 0xFF));
}
