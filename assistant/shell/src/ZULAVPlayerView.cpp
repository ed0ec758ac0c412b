#include <torvane/ZULAVPlayerView.h>

#include <torvane/ZULMovieFile.h>

ZULAVPlayerView::~ZULAVPlayerView()
{
    m_endTimer.cancel();
}

void ZULAVPlayerView::load(const std::string& path)
{
    if (path.empty() || m_isLoaded || !m_playerView)
        return;
    m_playerView->setHidden(true);
    m_layerBacked = true;
    m_path = path;
    m_duration = ZULMovieFile::durationOfFile(path);
    m_layerFrame = m_playerView->frame();
    m_isLoaded = true;
}

void ZULAVPlayerView::startAndShow()
{
    pause();
    if (m_playerView)
        m_playerView->setHidden(false);
    m_passes = 0;
    play();
    m_isStart = true;
}

void ZULAVPlayerView::stopAndHide()
{
    if (!m_isStart)
        return;
    pause();
    if (m_playerView)
        m_playerView->setHidden(true);
    m_isStart = false;
}

platform::Clock::Duration ZULAVPlayerView::currentTime() const
{
    if (!m_playing)
        return {};
    return platform::Clock::current().now() - m_passStart;
}

void ZULAVPlayerView::play()
{
    // Nothing to play without a playing time.
    if (!m_duration || m_duration->count() <= 0)
        return;
    m_playing = true;
    ++m_passes;
    m_passStart = platform::Clock::current().now();
    m_endTimer = platform::RunLoop::current().addSingleShotTimer(*m_duration, [this] { playbackDidEnd(); });
}

void ZULAVPlayerView::pause()
{
    m_endTimer.cancel();
    m_playing = false;
}

void ZULAVPlayerView::playbackDidEnd()
{
    // The movie loops: stop, then play again from the start.
    pause();
    play();
}
