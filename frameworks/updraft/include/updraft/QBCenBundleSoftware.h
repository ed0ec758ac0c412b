// The update list of content category 61 (bundle software), with the software updater's description.
#pragma once

#include <updraft/QBCenQZUSoftwareInfo.h>
#include <updraft/QBCenSoftwareInfo.h>
#include <updraft/QBCenUpdateModels.h>

#include <memory>

class QBCenBundleSoftware : public QBCenUpdateModels {
public:
    QBCenBundleSoftware() = default;
    explicit QBCenBundleSoftware(List records) : QBCenUpdateModels(std::move(records)) { }
    explicit QBCenBundleSoftware(const std::optional<std::string>& text) : QBCenUpdateModels(text, std::nullopt, exactNameRule()) { }

    Model modelInfoForName(std::string_view name) const { return softwareRecordForName(name); }
    std::shared_ptr<QBCenSoftwareInfo> softwareInfoForName(std::string_view name) const
    {
        return QBCenSoftwareInfo::fromRecord(modelInfoForName(name));
    }
    // The description behind the record "Freshwick2Info"; nothing without record or URL.
    std::shared_ptr<QBCenQZUSoftwareInfo> qzuSoftwareInfo() const
    {
        auto record = modelInfoForName("Freshwick2");
        if (!record || !record->downloadURL())
            return nullptr;
        return std::make_shared<QBCenQZUSoftwareInfo>(*record->downloadURL());
    }
};
