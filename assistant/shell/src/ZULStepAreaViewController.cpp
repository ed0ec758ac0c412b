#include <torvane/ZULStepAreaViewController.h>

#include <torvane/ZULBaseViewController.h>
#include <torvane/ZULCDResourceManager.h>
#include <torvane/ZULSequenceManager.h>

#include <platform/ui/Image.h>

#include <array>

namespace {

constexpr std::array<const char*, ZULStepAreaViewController::stepCount> stepTitleKeys = {
    "STR_Eura",
    "STR_SystemCheck",
    "STR_Install",
    "STR_Connection",
    "STR_OpeCheck",
    "STR_Finish",
};

platform::ui::ImageRef imageAt(const ZULCDResourceManager::Path& path)
{
    if (!path)
        return nullptr;
    auto image = platform::ui::Image::fromFile(*path);
    return image ? *image : nullptr;
}

} // namespace

unsigned ZULStepAreaViewController::stepForSequence(unsigned sequence)
{
    if (sequence == 3)
        return 0;
    if (sequence >= 4 && sequence <= 5)
        return 1;
    if (sequence >= 6 && sequence <= 10)
        return 2;
    if (sequence >= 11 && sequence <= 52)
        return 3;
    if (sequence >= 53 && sequence <= 64)
        return 4;
    return 5;
}

void ZULStepAreaViewController::bindOutlets(platform::ui::OutletBinder& binder)
{
    binder.bind("backgroundView", m_backgroundView)
        .bind("stepAreaView", m_stepAreaView)
        .bind("stepAreaStartTitle", m_startTitle)
        .bind("stepAreaFinishTitle", m_finishTitle);
}

void ZULStepAreaViewController::viewDidLoad()
{
    QBViewController::viewDidLoad();
    auto resources = ZULCDResourceManager::sharedManager();
    m_backgroundView->setImageScaling(platform::ui::ImageScaling::ProportionallyUpOrDown);
    if (resources) {
        if (auto background = imageAt(resources->iconPathForName("StatusBack.png")))
            m_backgroundView->setImage(background);
    }
    auto checkImage = resources ? imageAt(resources->icon2PathForName("klres025_2.png")) : nullptr;

    double height = m_stepAreaView->frame().height;
    double rowHeight = height / stepCount;
    for (unsigned i = 0; i < stepCount; ++i) {
        auto item = ZULStepAreaItemViewItem::stepAreaItemWIthTitle(
            ZULBaseViewController::localizedString(stepTitleKeys[i], "LeftProgress"), i == 0);
        item->setIndex(i);
        item->setCheckImage(checkImage);
        auto row = ZULStepAreaItemView::initWithStatusItemViewItem(std::move(item));
        row->setFrame({ 0, height - (i + 1) * rowHeight, rowWidth, rowHeight });
        m_stepAreaView->addSubview(row);
    }
    m_startTitle->setTitle(ZULBaseViewController::localizedString("STR_Begin", "LeftProgress"));
    m_finishTitle->setTitle(ZULBaseViewController::localizedString("STR_End", "LeftProgress"));
}

void ZULStepAreaViewController::updateControls()
{
    if (!view())
        return;
    unsigned current = stepForSequence(ZULSequenceManager::sharedManager()->currentSequence());
    unsigned k = 0;
    for (const auto& subview : m_stepAreaView->subviews()) {
        auto* row = dynamic_cast<ZULStepAreaItemView*>(subview.get());
        if (!row)
            continue;
        row->setSelected(k == current);
        row->setFinished(k < current);
        ++k;
    }
    m_stepAreaView->setNeedsDisplay();
}
