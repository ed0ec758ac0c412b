// The update list of content category 81 (users manuals) and the check whether an installed manual is old.
#pragma once

#include <updraft/QBCenUpdateModels.h>

class QBCenUsersManual : public QBCenUpdateModels {
public:
    // Where the manuals are installed (a system path).
    static constexpr const char* manualsFolder = "/Applications/Norvo Software/Booklamp";

    QBCenUsersManual() = default;
    explicit QBCenUsersManual(List records) : QBCenUpdateModels(std::move(records)) { }
    explicit QBCenUsersManual(const std::optional<std::string>& text,
        const std::optional<std::vector<std::string>>& names = std::nullopt)
        : QBCenUpdateModels(text, names, deviceIDNameRule())
    {
    }

    // YES when the manual should be updated: no record, no folder or no version file, or the record's
    // version is higher than the installed one. A folder that climbs out of the manuals folder counts as none.
    bool checkManualVersionWithName(std::string_view name) const;
    // The folder (a system path) the record's "DIR:" item names; nothing without one.
    static std::optional<std::string> manualFolderOf(std::string_view descriptor);
};
