// The update list of content category 58 (network software).
#pragma once

#include <updraft/QBCenSoftwareInfo.h>
#include <updraft/QBCenUpdateModels.h>

#include <memory>

class QBCenLinkmereSoftware : public QBCenUpdateModels {
public:
    QBCenLinkmereSoftware() = default;
    explicit QBCenLinkmereSoftware(List records) : QBCenUpdateModels(std::move(records)) { }
    explicit QBCenLinkmereSoftware(const std::optional<std::string>& text) : QBCenUpdateModels(text, std::nullopt, exactNameRule()) { }

    // The record named `name` + "Info".
    Model modelInfoForName(std::string_view name) const { return softwareRecordForName(name); }
    // The software description that record's URL points to; nothing without record or URL.
    std::shared_ptr<QBCenSoftwareInfo> softwareInfoForName(std::string_view name) const
    {
        return QBCenSoftwareInfo::fromRecord(modelInfoForName(name));
    }
};
