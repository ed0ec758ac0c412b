// Hands documents and web addresses to the desktop, which shows them in the user's chosen program.
//
// One opener serves the process. The default one runs "xdg-open" with the address and does not wait for
// it; it refuses a "file" address whose file does not exist, an address without a scheme, and any address
// when no "xdg-open" can be started, and tells the caller later when "xdg-open" found no program to show
// the address. Tests install a RecordingOpener (ScopedOpener) and read what would have been opened. All
// members are thread-safe.
#pragma once

#include <platform/core/URL.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace platform {

class Opener {
public:
    // Told on the main run loop when the desktop found no program for an address it was handed.
    using NotOpened = std::function<void()>;

    virtual ~Opener() = default;

    // Whether the address was handed over. A handed-over address the desktop then has no program for runs
    // `notOpened` (when given) once, later, on the main run loop.
    virtual bool open(const URL& url, NotOpened notOpened = {}) = 0;

    // The installed opener, else the desktop one.
    static std::shared_ptr<Opener> shared();
    // Installs `opener` for the process; nullptr returns to the desktop one.
    static void install(std::shared_ptr<Opener> opener);
};

// Starts "xdg-open" (found in /usr/local/bin, /usr/bin or /bin, or the program given), without waiting
// for it to end; its end with a status other than 0 means that no program showed the address.
class DesktopOpener final : public Opener {
public:
    DesktopOpener() = default;
    explicit DesktopOpener(std::filesystem::path program);
    bool open(const URL& url, NotOpened notOpened = {}) override;

private:
    std::filesystem::path m_program;
};

// Records every address it is asked to open. By default it answers as the desktop would: a "file" address
// succeeds when its file exists, any other address with a scheme succeeds. setAnswer() replaces that rule;
// setFindsNoProgram() makes the desktop find no program for what it was handed.
class RecordingOpener final : public Opener {
public:
    using Answer = std::function<bool(const URL&)>;

    bool open(const URL& url, NotOpened notOpened = {}) override;
    void setAnswer(Answer answer);
    void setFindsNoProgram(bool none);

    // Every address asked for, in order, including those that were refused.
    std::vector<std::string> requested() const;
    // Only those that were handed over.
    std::vector<std::string> opened() const;
    void clear();

    static bool desktopAnswer(const URL& url);

private:
    mutable std::mutex m_mutex;
    Answer m_answer;
    bool m_findsNoProgram = false;
    std::vector<std::string> m_requested;
    std::vector<std::string> m_opened;
};

// Installs an opener for the lifetime of the guard, restoring the one installed before.
class ScopedOpener {
public:
    explicit ScopedOpener(std::shared_ptr<Opener> opener);
    ~ScopedOpener();
    ScopedOpener(const ScopedOpener&) = delete;
    ScopedOpener& operator=(const ScopedOpener&) = delete;

private:
    std::shared_ptr<Opener> m_previous;
};

} // namespace platform
