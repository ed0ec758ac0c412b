// One usage-analytics event: category, action and label codes (label 0 takes the label text) and a value,
// written as the event fields of a measurement hit.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

class ZULGAEventModel {
public:
    static ZULGAEventModel initWithCategory(std::uint64_t category, std::uint64_t action, std::uint64_t label, std::int64_t value)
    {
        return ZULGAEventModel(category, action, label, std::nullopt, value);
    }
    static ZULGAEventModel initWithCategory(std::uint64_t category, std::uint64_t action, std::string labelString, std::int64_t value)
    {
        return ZULGAEventModel(category, action, 0, std::move(labelString), value);
    }

    std::uint64_t category() const { return m_category; }
    std::uint64_t action() const { return m_action; }
    std::uint64_t label() const { return m_label; }
    const std::optional<std::string>& labelString() const { return m_labelString; }
    std::int64_t value() const { return m_value; }

    // "&ec=..&ea=..&el=..&ev=N", every text form-encoded, so a text holding "&", "=" or a space stays one
    // value. An unknown code writes an empty text.
    std::string urlParam() const;
    std::string description() const { return urlParam(); }

    static std::string categoryText(std::uint64_t code);
    static std::string actionText(std::uint64_t code);
    std::string labelText() const;
    // Percent-encoding of a form value: unreserved characters stay, everything else becomes %XX.
    static std::string formEncode(std::string_view text);

private:
    ZULGAEventModel(std::uint64_t category, std::uint64_t action, std::uint64_t label, std::optional<std::string> labelString,
        std::int64_t value)
        : m_category(category), m_action(action), m_label(label), m_labelString(std::move(labelString)), m_value(value)
    {
    }

    std::uint64_t m_category;
    std::uint64_t m_action;
    std::uint64_t m_label;
    std::optional<std::string> m_labelString;
    std::int64_t m_value;
};
