// The step area on the left of the main window: six steps from the licence agreement to the finish,
// the current one highlighted and the earlier ones checked. The current step follows from the
// sequencer's current sequence number; the window controller refreshes the area after every page move.
#pragma once

#include <torvane/ZULStepAreaItemView.h>
#include <torvane/ZULStepAreaTitleTextField.h>

#include <tessel/QBViewController.h>

#include <platform/ui/ImageView.h>

#include <memory>
#include <vector>

class ZULStepAreaViewController : public QBViewController {
public:
    static constexpr unsigned stepCount = 6;
    static constexpr double rowWidth = 180;

    ZULStepAreaViewController()
        : QBViewController("ZULStepAreaView")
    {
    }
    static std::shared_ptr<ZULStepAreaViewController> initWithDefaultNib()
    {
        return std::make_shared<ZULStepAreaViewController>();
    }

    // The step a sequence number makes current: 0 licence (3), 1 system check (4, 5), 2 installation
    // (6 to 10), 3 connection (11 to 52), 4 operation check (53 to 64), 5 finish (everything else).
    static unsigned stepForSequence(unsigned sequence);

    // Selects the current step, checks the earlier ones and asks for a redraw.
    void updateControls();

    const std::shared_ptr<platform::ui::View>& stepAreaView() const { return m_stepAreaView; }
    const std::shared_ptr<platform::ui::ImageView>& backgroundView() const { return m_backgroundView; }
    const std::shared_ptr<ZULStepAreaTitleTextField>& stepAreaStartTitle() const { return m_startTitle; }
    const std::shared_ptr<ZULStepAreaTitleTextField>& stepAreaFinishTitle() const { return m_finishTitle; }

protected:
    void bindOutlets(platform::ui::OutletBinder& binder) override;
    void viewDidLoad() override;

private:
    std::shared_ptr<platform::ui::ImageView> m_backgroundView;
    std::shared_ptr<platform::ui::View> m_stepAreaView;
    std::shared_ptr<ZULStepAreaTitleTextField> m_startTitle;
    std::shared_ptr<ZULStepAreaTitleTextField> m_finishTitle;
};
