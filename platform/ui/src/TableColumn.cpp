// Table columns.
#include <platform/ui/TableColumn.h>

namespace platform::ui {

// Takes ownership of the title, and passes the identifier through setIdentifier.
TableColumn::TableColumn(std::string identifier, std::string title) : m_title(std::move(title)) { setIdentifier(std::move(identifier)); }

} // namespace platform::ui
