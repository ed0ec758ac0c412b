// A looping movie player over a view: the view shows the movie as its layer, playing from the start
// again each time it ends.
//
// The headless kit decodes nothing: the player knows the movie's playing time (ZULMovieFile) and keeps
// its position on the process clock; the end of each pass is a timer on the run loop. A file whose
// playing time cannot be read leaves the player with nothing to play.
#pragma once

#include <torvane/ZULPlayerViewCommon.h>

#include <platform/core/Clock.h>
#include <platform/core/RunLoop.h>
#include <platform/ui/View.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>

class ZULAVPlayerView : public ZULPlayerViewCommon {
public:
    explicit ZULAVPlayerView(std::shared_ptr<platform::ui::View> playerView)
        : m_playerView(std::move(playerView))
    {
    }
    ~ZULAVPlayerView() override;

    // Nothing for an empty path or once a movie is loaded; else hides the view, makes it layer-backed and
    // puts a player layer of the view's size on it.
    void load(const std::string& path) override;
    // Stops, shows the view, watches for the end of the pass and plays from the start.
    void startAndShow() override;
    // Only when started: pauses, stops watching, hides the view.
    void stopAndHide() override;

    const std::shared_ptr<platform::ui::View>& playerView() const { return m_playerView; }
    bool isLayerBacked() const { return m_layerBacked; }
    const platform::ui::Rect& playerLayerFrame() const { return m_layerFrame; }
    const std::string& moviePath() const { return m_path; }
    std::optional<std::chrono::milliseconds> duration() const { return m_duration; }
    bool isPlaying() const { return m_playing; }
    // Passes begun since the last start (1 while the first plays).
    unsigned passCount() const { return m_passes; }
    // Time into the current pass.
    platform::Clock::Duration currentTime() const;

private:
    void play();
    void pause();
    void playbackDidEnd();

    std::shared_ptr<platform::ui::View> m_playerView;
    std::string m_path;
    std::optional<std::chrono::milliseconds> m_duration;
    bool m_layerBacked = false;
    platform::ui::Rect m_layerFrame;
    bool m_playing = false;
    unsigned m_passes = 0;
    platform::Clock::TimePoint m_passStart {};
    platform::TimerHandle m_endTimer;
};
