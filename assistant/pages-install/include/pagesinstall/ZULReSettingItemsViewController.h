// The rows of the re-setting page in three places: one row is on at a time, and every selection is
// told to the container's delegate.
#pragma once

#include <pagesinstall/ZULReSettingItemViewController.h>

#include <tessel/QBViewController.h>

#include <array>
#include <memory>

class ZULReSettingItemsViewController;

class ZULReSettingItemsViewControllerDelegate {
public:
    virtual ~ZULReSettingItemsViewControllerDelegate() = default;
    virtual void viewControllerDidChange(ZULReSettingItemsViewController&) { }
};

class ZULReSettingItemsViewController : public QBViewController, public ZULReSettingItemViewControllerDelegate {
public:
    static constexpr unsigned essentialIndex = 1;
    static constexpr unsigned addSoftIndex = 2;
    static constexpr unsigned exchangeIndex = 3;

    ZULReSettingItemsViewController()
        : QBViewController("ZULReSettingItemsView")
    {
    }

    void setDelegate(std::weak_ptr<ZULReSettingItemsViewControllerDelegate> delegate) { m_delegate = std::move(delegate); }

    void addEssentilalSoftItem();
    void addSoftItem();
    void addExchangeItem();
    // Into the first free place; a fourth row is ignored.
    void addReSettingItemViewController(std::shared_ptr<ZULReSettingItemViewController> row);
    std::shared_ptr<ZULReSettingItemViewController> reSettingItemViewControllerWithIndex(unsigned index) const;
    void selectReSettingItemViewControllerAtIndex(unsigned index);
    // 0 when no row is on.
    unsigned selectedReSetting() const;
    std::size_t rowCount() const;

    void titleButtonDidClicked(ZULReSettingItemViewController& row) override;

protected:
    void bindOutlets(platform::ui::OutletBinder& binder) override;

private:
    void addItem(const char* icon, const char* titleKey, const char* descriptionKey, unsigned index);

    std::weak_ptr<ZULReSettingItemsViewControllerDelegate> m_delegate;
    std::array<std::shared_ptr<platform::ui::View>, 3> m_places;
    std::array<std::shared_ptr<ZULReSettingItemViewController>, 3> m_rows;
};
