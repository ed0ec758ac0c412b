#include <torvane/ZULMoviePlayerView.h>

#include <hostprobe/QBSystemPreferenceManager.h>

void ZULMoviePlayerView::setView(std::shared_ptr<platform::ui::View> view)
{
    auto system = QBSystemPreferenceManager::sharedManager();
    if (system && system->compareOSVersionWithName(9) == -1)
        return;
    m_playerView = std::make_unique<ZULAVPlayerView>(std::move(view));
}

void ZULMoviePlayerView::load(const std::string& path)
{
    if (m_playerView)
        m_playerView->load(path);
}

void ZULMoviePlayerView::startAndShow()
{
    if (m_playerView)
        m_playerView->startAndShow();
}

void ZULMoviePlayerView::stopAndHide()
{
    if (m_playerView)
        m_playerView->stopAndHide();
}
