// The queue's own controls, which the print dialog shows where no plug-in gives panes: a popup of each
// option of its PPD, at the choice in force (the defaults and saved options), but the paper size, which
// the dialog's own row chooses. What each popup shows goes into the job. Main thread only.
#pragma once

#include <platform/print/PpdFile.h>

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace platform::ui {
class View;
}

namespace platform::print {

class QueueOptionsPane {
public:
    static constexpr const char* name = "Printer Options";

    // The view of the PPD's options (none: a queue without a PPD, which offers nothing to choose).
    // `chosen` takes each option's choice, now and whenever a person picks another.
    QueueOptionsPane(const PpdFile* ppd, std::map<std::string, std::string>& chosen);

    const std::shared_ptr<ui::View>& view() const { return m_view; }
    // Each option's text and the text of its choice shown, in the pane's order.
    std::vector<std::pair<std::string, std::string>> summary() const;

private:
    struct Row {
        PpdOption option;
        std::size_t shown = 0;
    };
    std::vector<Row> m_rows;
    std::shared_ptr<ui::View> m_view;
};

} // namespace platform::print
