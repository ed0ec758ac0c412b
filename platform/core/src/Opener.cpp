// The process's opener and its desktop and recording forms.
#include <platform/core/Opener.h>

#include <platform/core/RunLoop.h>

#include <cerrno>
#include <filesystem>
#include <thread>
#include <utility>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

// Hands URLs to the desktop through a spawned program, or records them instead of starting
// anything. One process-wide opener sits behind a mutex and can be replaced for good or for the
// length of a scope. Both forms share the same test for openable URLs, return at once whether the
// URL was handed over, and report a later failure through a callback posted to the main run loop.
extern char** environ;

namespace platform {

namespace {

std::mutex installedMutex;
std::shared_ptr<Opener> installedOpener;

// The desktop would refuse these too: nothing to start for a missing file or an address without scheme.
bool isOpenable(const URL& url)
{
    if (url.scheme().empty())
        return false;
    if (url.isFileURL()) {
        auto path = url.filePath();
        std::error_code error;
        // With the error_code overload, a path that cannot be examined counts as missing instead
        // of throwing.
        return path && std::filesystem::exists(*path, error);
    }
    return true;
}

} // namespace

std::shared_ptr<Opener> Opener::shared()
{
    std::lock_guard lock(installedMutex);
    // The desktop opener is made on first use, and again after a null opener was installed.
    if (!installedOpener)
        installedOpener = std::make_shared<DesktopOpener>();
    return installedOpener;
}

void Opener::install(std::shared_ptr<Opener> opener)
{
    std::lock_guard lock(installedMutex);
    installedOpener = std::move(opener);
}

DesktopOpener::DesktopOpener(std::filesystem::path program)
    : m_program(std::move(program))
{
}

bool DesktopOpener::open(const URL& url, NotOpened notOpened)
{
    if (!isOpenable(url))
        return false;
    std::string program;
    // A program given to the constructor is the sole choice: if it cannot be executed, open()
    // returns false and the standard places are not tried.
    if (!m_program.empty()) {
        if (access(m_program.c_str(), X_OK) == 0)
            program = m_program.string();
    } else {
        for (const char* candidate : {"/usr/local/bin/xdg-open", "/usr/bin/xdg-open", "/bin/xdg-open"}) {
            if (access(candidate, X_OK) == 0) {
                program = candidate;
                break;
            }
        }
    }
    if (program.empty())
        return false;
    std::string address = url.toString();
    // No shell is involved, so the address arrives as one argument whatever characters it holds.
    char* argv[] = {program.data(), address.data(), nullptr};
    pid_t pid = 0;
    // posix_spawn returns the error number itself; errno is not the thing to test here.
    if (posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv, environ) != 0)
        return false;
    // Reaped in the background so that no zombie is left. "xdg-open" ends with a status other than 0
    // when it found no program for the address (or the program failed to start): the caller hears it.
    std::thread([pid, notOpened = std::move(notOpened)] {
        int status = 0;
        pid_t ended = 0;
        while ((ended = waitpid(pid, &status, 0)) < 0 && errno == EINTR) { }
        // Death by a signal counts as not opened too. If waitpid itself failed, the status means
        // nothing and no report is made.
        if (ended == pid && notOpened && !(WIFEXITED(status) && WEXITSTATUS(status) == 0))
            RunLoop::main().post(notOpened);
    }).detach();
    return true;
}

bool RecordingOpener::desktopAnswer(const URL& url)
{
    return isOpenable(url);
}

bool RecordingOpener::open(const URL& url, NotOpened notOpened)
{
    Answer answer;
    bool findsNoProgram = false;
    {
        std::lock_guard lock(m_mutex);
        m_requested.push_back(url.toString());
        answer = m_answer;
        findsNoProgram = m_findsNoProgram;
    }
    // The answer runs on a copy and without the lock, so it may call back into this opener.
    bool handed = answer ? answer(url) : desktopAnswer(url);
    if (handed) {
        std::lock_guard lock(m_mutex);
        m_opened.push_back(url.toString());
    }
    if (handed && findsNoProgram && notOpened)
        RunLoop::main().post(std::move(notOpened));
    return handed;
}

void RecordingOpener::setFindsNoProgram(bool none)
{
    std::lock_guard lock(m_mutex);
    m_findsNoProgram = none;
}

// An empty answer brings back the default, which accepts what the desktop form would regard as
// openable.
void RecordingOpener::setAnswer(Answer answer)
{
    std::lock_guard lock(m_mutex);
    m_answer = std::move(answer);
}

std::vector<std::string> RecordingOpener::requested() const
{
    std::lock_guard lock(m_mutex);
    return m_requested;
}

std::vector<std::string> RecordingOpener::opened() const
{
    std::lock_guard lock(m_mutex);
    return m_opened;
}

// Forgets the recorded addresses but keeps the configured answer and the no-program setting.
void RecordingOpener::clear()
{
    std::lock_guard lock(m_mutex);
    m_requested.clear();
    m_opened.clear();
}

ScopedOpener::ScopedOpener(std::shared_ptr<Opener> opener)
{
    std::lock_guard lock(installedMutex);
    // Scopes must end in the reverse order of their creation, as each puts back the opener it
    // found.
    m_previous = std::exchange(installedOpener, std::move(opener));
}

ScopedOpener::~ScopedOpener()
{
    std::lock_guard lock(installedMutex);
    installedOpener = std::move(m_previous);
}

} // namespace platform
