// The player behind a movie view: loaded and started flags; this base plays nothing (older systems).
#pragma once

#include <string>

class ZULPlayerViewCommon {
public:
    virtual ~ZULPlayerViewCommon() = default;

    bool isLoaded() const { return m_isLoaded; }
    bool isStart() const { return m_isStart; }

    virtual void load(const std::string&) { }
    virtual void startAndShow() { }
    virtual void stopAndHide() { }

protected:
    bool m_isLoaded = false;
    bool m_isStart = false;
};
