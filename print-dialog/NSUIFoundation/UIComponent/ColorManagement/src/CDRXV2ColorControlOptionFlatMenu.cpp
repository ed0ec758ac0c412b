/*
 * Fills a menu with the colour control options as one flat list. The root node comes from the PDE
 * data manager, is flattened into pairs of node and value, and becomes one menu item per pair,
 * with the value as its tag. Delegate, action and target are set last, after the items are in the
 * menu.
 */
#include <calderin/CDRXV2ColorControlOptionFlatMenu.h>

#include <calderin/CDRXV2PDEDataManager.h>

OSStatus CDRXV2ColorControlOptionMenuItem::onInitializeWithColorControlOptionInfoDic(
    CDRXV2ControlMenu* controlMenu, platform::Ref<CDRXColorControlOptionInfoDic> node, std::int64_t tag)
{
    return drxStatus([&] {
        DRX_REQUIRE(node, kDRXMemFullErr);
        DRX_CHECK(onInitialize(controlMenu));
        std::optional<std::string> title;
        // The title is read while node still holds the reference, which the next line moves into
        // the item. A node without a title fails the item, and with it the whole list.
        DRX_REQUIRE(node->getTitleString(title) == kDRXNoErr && title, kDRXMemFullErr);
        mColorControlOptionInfoDicP = std::move(node);
        setTitle(*title);
        setTag(tag);
    });
}

OSStatus CDRXV2ColorControlOptionFlatMenu::getColorControlOptionInfoDic(
    platform::Ref<CDRXColorControlOptionInfoDic>& outRoot) const
{
    return drxStatus([&] {
        auto* data = getPDEDataManager();
        DRX_REQUIRE(data, kDRXMemFullErr);
        DRX_CHECK(data->getColorControlOptionInfo(outRoot));
        DRX_REQUIRE(outRoot, kDRXMemFullErr);
    });
}

OSStatus CDRXV2ColorControlOptionFlatMenu::createColorControlOptionFlatMenuItems()
{
    return drxStatus([&] {
        platform::Ref<CDRXColorControlOptionInfoDic> root;
        DRX_CHECK(getColorControlOptionInfoDic(root));
        // The whole list is made first, so a bad node adds nothing.
        std::vector<std::pair<platform::Ref<CDRXColorControlOptionInfoDic>, std::int64_t>> nodes;
        DRX_CHECK(root->createFlatNodes(nodes));
        std::vector<std::shared_ptr<CDRXV2ColorControlOptionMenuItem>> items;
        for (auto& [node, value] : nodes) {
            auto item = std::make_shared<CDRXV2ColorControlOptionMenuItem>();
            DRX_CHECK(item->onInitializeWithColorControlOptionInfoDic(this, std::move(node), value));
            items.push_back(std::move(item));
        }
        for (auto& item : items)
            DRX_CHECK(addMenuItem(std::move(item)));
    });
}

// Without a control the items are still added and the call succeeds, but nothing is wired to them.
// Items already in the menu are not removed first.
OSStatus CDRXV2ColorControlOptionFlatMenu::buildColorControlOptionFlatMenu()
{
    return drxStatus([&] {
        DRX_CHECK(createColorControlOptionFlatMenuItems());
        if (!getControl())
            return;
        DRX_CHECK(setMenuDelegateToControl());
        DRX_CHECK(setMenuItemActionAndTargetToControl());
    });
}
