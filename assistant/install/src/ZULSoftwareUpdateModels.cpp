#include <install/ZULSoftwareUpdateModels.h>

#include <algorithm>

namespace {

template <class Keep>
std::vector<ZULSoftwareUpdateModels::Entry> filtered(const std::vector<ZULSoftwareUpdateModels::Entry>& entries, Keep keep)
{
    std::vector<ZULSoftwareUpdateModels::Entry> kept;
    for (auto& entry : entries) {
        if (keep(*entry))
            kept.push_back(entry);
    }
    return kept;
}

int compareText(const std::string& a, const std::string& b)
{
    int order = a.compare(b);
    return order < 0 ? -1 : (order > 0 ? 1 : 0);
}

} // namespace

void ZULSoftwareUpdateModels::addSoftwareUpdateModel(Entry model)
{
    if (model)
        m_array.push_back(std::move(model));
}

std::vector<ZULSoftwareUpdateModels::Entry> ZULSoftwareUpdateModels::allModelsInOrder() const
{
    auto ordered = allServerModels();
    for (auto& entry : filtered(m_array, [](const ZULSoftwareUpdateModel& m) { return m.isLocal(); }))
        ordered.push_back(entry);
    return ordered;
}

std::vector<ZULSoftwareUpdateModels::Entry> ZULSoftwareUpdateModels::allServerModels() const
{
    return filtered(m_array, [](const ZULSoftwareUpdateModel& m) { return !m.isLocal(); });
}

std::vector<ZULSoftwareUpdateModels::Entry> ZULSoftwareUpdateModels::selectedModels() const
{
    return filtered(m_array, [](const ZULSoftwareUpdateModel& m) { return m.isInstall(); });
}

ZULSoftwareUpdateModels::Entry ZULSoftwareUpdateModels::modelAtIndex(std::size_t index) const
{
    return index < m_array.size() ? m_array[index] : nullptr;
}

std::optional<std::size_t> ZULSoftwareUpdateModels::indexOfModel(const Entry& model) const
{
    auto found = std::find(m_array.begin(), m_array.end(), model);
    if (found == m_array.end())
        return std::nullopt;
    return static_cast<std::size_t>(found - m_array.begin());
}

std::size_t ZULSoftwareUpdateModels::selectedCount() const
{
    return selectedModels().size();
}

std::uint64_t ZULSoftwareUpdateModels::totalSize() const
{
    std::uint64_t total = 0;
    for (auto& entry : selectedModels())
        total += entry->size();
    return total;
}

std::uint64_t ZULSoftwareUpdateModels::totalServerSize() const
{
    std::uint64_t total = 0;
    for (auto& entry : selectedModels()) {
        if (!entry->isLocal())
            total += entry->size();
    }
    return total;
}

std::string ZULSoftwareUpdateModels::totalSizeString() const
{
    return ZULSoftwareUpdateModel::sizeStringWithSize(totalSize());
}

void ZULSoftwareUpdateModels::sortUsingDescriptors(const std::vector<std::string>&)
{
    auto name = [](const Entry& entry) { return entry->updateModel() ? entry->updateModel()->name() : std::string(); };
    std::stable_sort(m_array.begin(), m_array.end(), [&](const Entry& a, const Entry& b) { return name(a) < name(b); });
}

void ZULSoftwareUpdateModels::sortUsingDescriptorKey(std::string_view key, bool ascending)
{
    std::stable_sort(m_array.begin(), m_array.end(),
        [&](const Entry& a, const Entry& b) { return compare(*a, *b, key, ascending) < 0; });
}

int ZULSoftwareUpdateModels::compare(const ZULSoftwareUpdateModel& a, const ZULSoftwareUpdateModel& b, std::string_view key, bool ascending)
{
    std::string (*value)(const ZULSoftwareUpdateModel&) = nullptr;
    bool tieBreak = true;
    if (key == "install") {
        value = [](const ZULSoftwareUpdateModel& m) { return std::string(m.isInstall() ? "1" : "0"); };
    } else if (key == "name") {
        value = [](const ZULSoftwareUpdateModel& m) { return m.displayName(); };
        tieBreak = false;
    } else if (key == "state") {
        value = [](const ZULSoftwareUpdateModel& m) { return m.stateString(); };
    } else if (key == "version") {
        value = [](const ZULSoftwareUpdateModel& m) { return m.versionString(); };
    } else if (key == "size") {
        value = [](const ZULSoftwareUpdateModel& m) { return m.sizeString(); };
    } else {
        return 0;
    }
    const ZULSoftwareUpdateModel& left = ascending ? a : b;
    const ZULSoftwareUpdateModel& right = ascending ? b : a;
    int order = compareText(value(left), value(right));
    if (order == 0 && tieBreak)
        order = compareText(a.displayName(), b.displayName());
    return order;
}
