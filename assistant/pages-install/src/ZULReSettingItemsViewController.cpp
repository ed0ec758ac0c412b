#include <pagesinstall/ZULReSettingItemsViewController.h>

#include <torvane/ZULBaseViewController.h>
#include <torvane/ZULCDResourceManager.h>

#include <platform/ui/OutletBinder.h>

namespace {
constexpr const char* section = "ReInstall";
}

void ZULReSettingItemsViewController::bindOutlets(platform::ui::OutletBinder& binder)
{
    binder.bind("firstReSettingItemView", m_places[0])
        .bind("secondReSettingItemView", m_places[1])
        .bind("thirdReSettingItemView", m_places[2]);
}

void ZULReSettingItemsViewController::addItem(const char* icon, const char* titleKey, const char* descriptionKey, unsigned index)
{
    auto resources = ZULCDResourceManager::sharedManager();
    auto iconPath = resources ? resources->iconPathForName(icon) : std::nullopt;
    addReSettingItemViewController(std::make_shared<ZULReSettingItemViewController>(iconPath.value_or(icon),
        ZULBaseViewController::localizedString(titleKey, section),
        ZULBaseViewController::localizedString(descriptionKey, section), index));
}

void ZULReSettingItemsViewController::addEssentilalSoftItem()
{
    addItem("si_ins.png", "RBT_Essentilal", "HLP_Essentilal", essentialIndex);
}

void ZULReSettingItemsViewController::addSoftItem()
{
    addItem("si_app.png", "RBT_AddSoft", "HLP_AddSoft", addSoftIndex);
}

void ZULReSettingItemsViewController::addExchangeItem()
{
    addItem("si_exc.png", "RBT_Exchange", "HLP_Exchange", exchangeIndex);
}

void ZULReSettingItemsViewController::addReSettingItemViewController(std::shared_ptr<ZULReSettingItemViewController> row)
{
    if (!row || !view())
        return;
    for (std::size_t place = 0; place < m_rows.size(); ++place) {
        if (m_rows[place])
            continue;
        row->setDelegate(this);
        if (auto rowView = row->view()) {
            rowView->setFrameOrigin({ 0, 0 });
            m_places[place]->addSubview(rowView);
        }
        m_rows[place] = std::move(row);
        return;
    }
}

std::shared_ptr<ZULReSettingItemViewController> ZULReSettingItemsViewController::reSettingItemViewControllerWithIndex(unsigned index) const
{
    for (const auto& row : m_rows)
        if (row && row->index() == index)
            return row;
    return nullptr;
}

void ZULReSettingItemsViewController::selectReSettingItemViewControllerAtIndex(unsigned index)
{
    for (const auto& row : m_rows)
        if (row)
            row->setTitleButtonState(row->index() == index ? platform::ui::ControlState::On : platform::ui::ControlState::Off);
}

unsigned ZULReSettingItemsViewController::selectedReSetting() const
{
    for (const auto& row : m_rows)
        if (row && row->titleButtonState() == platform::ui::ControlState::On)
            return row->index();
    return 0;
}

std::size_t ZULReSettingItemsViewController::rowCount() const
{
    std::size_t count = 0;
    for (const auto& row : m_rows)
        count += row ? 1 : 0;
    return count;
}

void ZULReSettingItemsViewController::titleButtonDidClicked(ZULReSettingItemViewController& row)
{
    selectReSettingItemViewControllerAtIndex(row.index());
    if (auto delegate = m_delegate.lock())
        delegate->viewControllerDidChange(*this);
}
