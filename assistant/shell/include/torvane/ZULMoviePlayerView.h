// The looping movie of the connection choice. Before OS 10.9 no movie is shown at all.
#pragma once

#include <torvane/ZULAVPlayerView.h>

#include <platform/ui/View.h>

#include <memory>
#include <string>

class ZULMoviePlayerView : public platform::ui::View {
public:
    using View::View;

    // Makes the player for `view`, which shows the movie; nothing before OS 10.9.
    void setView(std::shared_ptr<platform::ui::View> view);
    void load(const std::string& path);
    void startAndShow();
    void stopAndHide();
    bool isStart() const { return m_playerView && m_playerView->isStart(); }

    const std::unique_ptr<ZULAVPlayerView>& playerView() const { return m_playerView; }

protected:
    std::string_view kitClassName() const override { return "ZULMoviePlayerView"; }

private:
    std::unique_ptr<ZULAVPlayerView> m_playerView;
};
