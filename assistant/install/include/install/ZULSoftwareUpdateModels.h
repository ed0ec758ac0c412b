// The ordered list of install entries of one run (the state bag's downloads), with selection sums and
// the orders the software-updater table sorts by.
#pragma once

#include <install/ZULSoftwareUpdateModel.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class ZULSoftwareUpdateModels {
public:
    using Entry = std::shared_ptr<ZULSoftwareUpdateModel>;

    void addSoftwareUpdateModel(Entry model);
    std::vector<Entry> allModels() const { return m_array; }
    // Downloads first, then the medium's own files, each group in list order.
    std::vector<Entry> allModelsInOrder() const;
    std::vector<Entry> allServerModels() const;
    std::vector<Entry> selectedModels() const;
    void removeAllModels() { m_array.clear(); }
    // nullptr past the end.
    Entry modelAtIndex(std::size_t index) const;
    std::optional<std::size_t> indexOfModel(const Entry& model) const;
    std::size_t count() const { return m_array.size(); }
    std::size_t selectedCount() const;
    std::uint64_t totalSize() const;
    // The bytes that will be downloaded: selected entries that are not local.
    std::uint64_t totalServerSize() const;
    std::string totalSizeString() const;

    // By the update model's name, ascending; the descriptors are not looked at.
    void sortUsingDescriptors(const std::vector<std::string>& descriptors = {});
    // Keys "install", "name", "state", "version", "size" (each compared as text); another key keeps the order.
    void sortUsingDescriptorKey(std::string_view key, bool ascending);
    // The comparator of sortUsingDescriptorKey: <0, 0 or >0.
    static int compare(const ZULSoftwareUpdateModel& a, const ZULSoftwareUpdateModel& b, std::string_view key, bool ascending);

private:
    std::vector<Entry> m_array;
};
