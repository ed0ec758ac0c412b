// How long and how often a job tries a printer that does not answer, shared by the filter and the queue's
// backend. After each failed attempt comes a pause that doubles from the first to the longest, so a printer
// that stays away costs no processor time and the job goes on soon after it answers again; the wait gives
// up once the printer has not answered for its bound since the first failure: 60 s, or the milliseconds of
// $SUITE_PRINTER_ANSWER_WAIT_MS. The pauses read the platform's clock.
#pragma once

#include <platform/core/Clock.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <optional>

class CPrinterAnswerWait {
public:
    static constexpr std::chrono::milliseconds kFirstPause{50};
    static constexpr std::chrono::milliseconds kLongestPause{1600};
    static constexpr std::chrono::milliseconds kDefaultBound{60000};
    static constexpr const char* kBoundVariable = "SUITE_PRINTER_ANSWER_WAIT_MS";

    static std::chrono::milliseconds Bound()
    {
        const char* text = std::getenv(kBoundVariable);
        long long value = 0;
        if (text && std::from_chars(text, text + std::strlen(text), value).ec == std::errc() && value >= 0)
            return std::chrono::milliseconds(value);
        return kDefaultBound;
    }

    // Whether an attempt has failed since the wait began.
    bool IsWaiting() const { return m_since.has_value(); }

    // After a failed attempt: pauses before the next one. False, without a pause, once the printer has not
    // answered for the bound.
    bool PauseAfterFailure()
    {
        auto& clock = platform::Clock::current();
        if (!m_since)
            m_since = clock.now();
        if (clock.now() - *m_since >= m_bound)
            return false;
        clock.sleepFor(m_pause);
        m_pause = std::min(m_pause * 2, kLongestPause);
        return true;
    }

private:
    std::chrono::milliseconds m_bound = Bound();
    std::chrono::milliseconds m_pause = kFirstPause;
    std::optional<platform::Clock::TimePoint> m_since;
};
