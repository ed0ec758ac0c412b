/*
 * Turns a PPD's options into rows of a label and a popup, and keeps the caller's map in step with
 * what the popups show. The constructor does the building: it filters the options into m_rows,
 * lays out the view and writes a starting choice for each row. Later picks reach both the row and
 * the map through the popup's action, and summary() reads the rows back.
 */
#include "QueueOptionsPane.h"

#include <platform/ui/PopUpButton.h>
#include <platform/ui/TextField.h>
#include <platform/ui/View.h>

#include <algorithm>
#include <string_view>

namespace platform::print {

namespace {

constexpr double kWidth = 480;
constexpr double kRowHeight = 30;
constexpr double kMargin = 16;

// The paper size has the dialog's own row; its PostScript twin is chosen with it.
bool isPaperOption(std::string_view keyword)
{
    return keyword == "PageSize" || keyword == "PageRegion";
}

std::shared_ptr<ui::TextField> label(ui::Rect frame, std::string text, std::string identifier)
{
    auto field = std::make_shared<ui::TextField>(frame, std::move(text));
    field->setEditable(false);
    field->setSelectable(false);
    field->setBordered(false);
    field->setDrawsBackground(false);
    field->setIdentifier(std::move(identifier));
    return field;
}

} // namespace

QueueOptionsPane::QueueOptionsPane(const PpdFile* ppd, std::map<std::string, std::string>& chosen)
{
    // Options without choices are dropped here, so index 0 is valid in every row; the fallback
    // below and summary() rely on it.
    if (ppd)
        for (auto& option : ppd->options())
            if (!isPaperOption(option.keyword) && !option.choices.empty())
                m_rows.push_back({ std::move(option), 0 });
    // Room for at least two rows, which the message needs: none or one gives 92, five give 182.
    const double height = std::max<double>(2, double(m_rows.size())) * kRowHeight + 2 * kMargin;
    m_view = std::make_shared<ui::View>(ui::Rect { 0, 0, kWidth, height });
    m_view->setIdentifier("queueOptions");
    if (m_rows.empty()) {
        m_view->addSubview(
            label({ kMargin, height - kMargin - 2 * kRowHeight, kWidth - 2 * kMargin, 2 * kRowHeight - 8 },
                "This printer has no options of its own to choose.", "noOptions"));
        return;
    }
    // Rows run from the highest y down: with five, from 136 to 16, the bottom margin.
    double y = height - kMargin - kRowHeight;
    for (std::size_t index = 0; index < m_rows.size(); ++index, y -= kRowHeight) {
        auto& row = m_rows[index];
        const auto& option = row.option;
        m_view->addSubview(label({ kMargin, y + 3, 180, 20 }, option.text + ":", option.keyword + "Label"));
        auto popup = std::make_shared<ui::PopUpButton>(ui::Rect { kMargin + 190, y, 260, 26 });
        popup->setIdentifier(option.keyword);
        for (const auto& choice : option.choices)
            popup->addItem(choice.text);
        const auto at = std::find_if(option.choices.begin(), option.choices.end(),
            [&](const PpdOption::Choice& choice) { return choice.name == option.chosen; });
        // A choice in force that the list lacks falls back to the first one, which then also goes
        // into the map.
        row.shown = at == option.choices.end() ? 0 : std::size_t(at - option.choices.begin());
        popup->selectItemAt(row.shown);
        chosen[option.keyword] = option.choices[row.shown].name;
        // The action holds this pane's address and a reference to the map, so both must outlive
        // the popup's use, and the pane must not move.
        popup->setAction([this, index, &chosen](ui::Control& control) {
            auto picked = static_cast<ui::PopUpButton&>(control).indexOfSelectedItem();
            auto& picking = m_rows[index];
            // Without a valid selection, the row and map keep their previous choice.
            if (!picked || *picked >= picking.option.choices.size())
                return;
            picking.shown = *picked;
            chosen[picking.option.keyword] = picking.option.choices[*picked].name;
        });
        m_view->addSubview(popup);
    }
}

std::vector<std::pair<std::string, std::string>> QueueOptionsPane::summary() const
{
    std::vector<std::pair<std::string, std::string>> lines;
    for (const auto& row : m_rows)
        lines.emplace_back(row.option.text, row.option.choices[row.shown].text);
    return lines;
}

} // namespace platform::print
