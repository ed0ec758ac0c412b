// Child processes over posix_spawn, their pipes and their end, watched on a run loop.
#include <platform/core/Task.h>

#include <platform/core/RunLoop.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <condition_variable>
#include <csignal>
#include <cstring>
#include <mutex>
#include <thread>

#include <fcntl.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

// Starts a child process, moves data through its pipes and reports its end on a run loop. launch()
// checks the program and folder, plans the three streams and starts the child with posix_spawn, or
// with fork and exec when it must die with its parent; then it registers notifiers for the outputs
// and the exit. Task and the loop's callbacks meet in one State, whose mutex guards the
// descriptors and the end flags. A task is finished only when the process has exited and each
// piped output has reached its end, in whatever order. Setters take effect only before launch.
extern char** environ;

namespace platform {

namespace {

constexpr const char* domain = "task";

// The error's code is the errno value itself, so callers can compare it with ENOENT or EACCES.
Error taskError(int error, const std::string& what) { return Error(domain, error, what + ": " + std::strerror(error)); }

// Resets the variable to -1, so closing twice is harmless. finishIfDone() also reads -1 as "this
// stream is done".
void closeFd(int& fd)
{
    if (fd >= 0)
        ::close(fd);
    fd = -1;
}

// Gives -1 where the kernel lacks the call; launch() then falls back to a waiting thread.
int openPidFd(pid_t pid) { return static_cast<int>(::syscall(SYS_pidfd_open, pid, 0)); }

// Waits for a process nobody watches any more, so that it does not stay a zombie.
void reapInBackground(pid_t pid)
{
    std::thread([pid] {
        int status;
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
}

} // namespace

// Task owns this through a shared pointer, while callbacks and the waiting thread hold weak ones,
// so an event that arrives after the Task is gone finds nothing to act on. The launch settings are
// frozen once `launched` is set, which lets the loop's thread read the handlers without the mutex.
struct Task::State {
    // Set before launch, read at launch.
    std::string path;
    std::vector<std::string> arguments;
    // Unset means the child gets the parent's environment; an empty map gives it an empty one.
    std::optional<std::map<std::string, std::string>> environment;
    // Empty keeps the parent's working folder.
    std::string currentDirectory;
    Stream input = Stream::Inherit;
    Stream output = Stream::Inherit;
    Stream error = Stream::Inherit;
    OutputHandler outputHandler;
    OutputHandler errorHandler;
    TerminationHandler terminationHandler;
    bool endsWithParent = false;

    // Not recursive: readOutput(), recordExit() and finishIfDone() lock it themselves and must be
    // called without it.
    mutable std::mutex mutex;
    std::condition_variable_any changed;
    // Cleared by the destructor; a null owner keeps the termination handler from running.
    const Task* owner = nullptr;
    std::shared_ptr<RunLoop> loop;
    bool launched = false;
    // The process has ended and waitStatus is valid. Output may still be waiting in the pipes.
    bool exited = false;
    // The process has ended and the piped outputs are closed. Set once, and the event `changed`
    // announces.
    bool finished = false;
    pid_t pid = -1;
    int pidFd = -1;
    // The parent's ends of the pipes. -1 means either never piped or closed since.
    int inputFd = -1;
    int outputFd = -1;
    int errorFd = -1;
    int waitStatus = 0;
    NotifierHandle outputNotifier;
    NotifierHandle errorNotifier;
    NotifierHandle exitNotifier;

    // Runs on the loop: one read of a piped output.
    void readOutput(bool isError);
    // Runs on the loop (or the fallback waiter): records the end of the process.
    void recordExit(int status);
    // Called after each event that may be the last one: the end of an output or the exit of the
    // process.
    void finishIfDone();
};

void Task::State::readOutput(bool isError)
{
    char buffer[64 * 1024];
    int fd;
    {
        std::lock_guard lock(mutex);
        fd = isError ? errorFd : outputFd;
    }
    if (fd < 0)
        return;
    ssize_t count = ::read(fd, buffer, sizeof buffer);
    // Nothing to read just now; the stream stays open and the notifier stays registered.
    if (count < 0 && (errno == EAGAIN || errno == EINTR))
        return;
    if (count > 0) {
        auto& handler = isError ? errorHandler : outputHandler;
        // Called without the mutex, so the handler may use the task, for example to write input or
        // send a signal.
        if (handler)
            handler(std::string_view(buffer, static_cast<std::size_t>(count)));
        return;
    }
    // End of file (or a read error, which ends the stream just the same).
    {
        std::lock_guard lock(mutex);
        (isError ? errorNotifier : outputNotifier).cancel();
        // Closed only after its notifier is cancelled, so the loop does not watch a number that
        // may be reused.
        closeFd(isError ? errorFd : outputFd);
    }
    finishIfDone();
}

// From here on sendSignal() refuses, because the process id no longer belongs to the child.
void Task::State::recordExit(int status)
{
    {
        std::lock_guard lock(mutex);
        exited = true;
        waitStatus = status;
        exitNotifier.cancel();
        closeFd(pidFd);
    }
    finishIfDone();
}

void Task::State::finishIfDone()
{
    const Task* task;
    {
        std::lock_guard lock(mutex);
        // A grandchild that inherited an output pipe keeps it open, and so keeps the task
        // unfinished after the child's own exit. The `finished` test lets the termination handler
        // run at most once.
        if (finished || !exited || outputFd >= 0 || errorFd >= 0)
            return;
        finished = true;
        task = owner;
        changed.notify_all();
    }
    // Runs after the mutex is released, so the handler can ask the task for its exit status.
    if (task && terminationHandler)
        terminationHandler(*task);
}

Task::Task() : m_state(std::make_shared<State>()) { m_state->owner = this; }

// Does not end a running child; it only stops watching it. The child finds its input at end of
// file and its output pipes without a reader, and no termination handler runs any more.
Task::~Task()
{
    std::lock_guard lock(m_state->mutex);
    m_state->owner = nullptr;
    m_state->outputNotifier.cancel();
    m_state->errorNotifier.cancel();
    m_state->exitNotifier.cancel();
    closeFd(m_state->inputFd);
    closeFd(m_state->outputFd);
    closeFd(m_state->errorFd);
    closeFd(m_state->pidFd);
    // Nobody else will collect this child's status once the notifiers are gone.
    if (m_state->launched && !m_state->exited)
        reapInBackground(m_state->pid);
    m_state->exited = true;
}

namespace {

// Setters after launch are ignored: the loop's thread reads the handlers from then on.
template <class Field, class Value>
void setBeforeLaunch(Task::State& state, Field& field, Value&& value)
{
    std::lock_guard lock(state.mutex);
    if (!state.launched)
        field = std::forward<Value>(value);
}

} // namespace

void Task::setExecutablePath(std::string path) { setBeforeLaunch(*m_state, m_state->path, std::move(path)); }
void Task::setArguments(std::vector<std::string> arguments) { setBeforeLaunch(*m_state, m_state->arguments, std::move(arguments)); }
void Task::setEnvironment(std::map<std::string, std::string> environment)
{
    setBeforeLaunch(*m_state, m_state->environment, std::move(environment));
}
void Task::setCurrentDirectory(std::string path) { setBeforeLaunch(*m_state, m_state->currentDirectory, std::move(path)); }
void Task::setStandardInput(Stream stream) { setBeforeLaunch(*m_state, m_state->input, stream); }
void Task::setStandardOutput(Stream stream) { setBeforeLaunch(*m_state, m_state->output, stream); }
void Task::setStandardError(Stream stream) { setBeforeLaunch(*m_state, m_state->error, stream); }
void Task::setOutputHandler(OutputHandler handler) { setBeforeLaunch(*m_state, m_state->outputHandler, std::move(handler)); }
void Task::setErrorHandler(OutputHandler handler) { setBeforeLaunch(*m_state, m_state->errorHandler, std::move(handler)); }
void Task::setTerminationHandler(TerminationHandler handler)
{
    setBeforeLaunch(*m_state, m_state->terminationHandler, std::move(handler));
}
void Task::setEndsWithParent(bool ends) { setBeforeLaunch(*m_state, m_state->endsWithParent, ends); }

// Must run in the child, with `parent` read before the fork. The kernel sends the signal when the
// thread that created the child ends, even if the rest of the process lives on.
void Task::endWithParent(pid_t parent)
{
    // Asked first, checked after: a parent that dies in between has reparented us already.
    if (::prctl(PR_SET_PDEATHSIG, SIGKILL) != 0 || ::getppid() != parent)
        ::_exit(127);
}

// Output and exit are noticed only while this loop runs, and the handlers are called from it.
Expected<void> Task::launch() { return launch(RunLoop::current()); }

namespace {

// Checks what posix_spawn would only report as a bare errno, so that the caller learns which path failed.
Expected<std::string> checkedExecutable(const std::string& path)
{
    if (path.empty())
        return Error(domain, ENOENT, "no executable path given");
    std::string absolute = path;
    // A relative path is resolved against the parent's folder, before the child enters its own
    // working folder. PATH is not searched.
    if (path.front() != '/') {
        char cwd[PATH_MAX];
        if (!::getcwd(cwd, sizeof cwd))
            return taskError(errno, "cannot resolve " + path);
        absolute = std::string(cwd) + "/" + path;
    }
    struct stat info;
    if (::stat(absolute.c_str(), &info) != 0)
        return taskError(errno, "no program at " + path);
    // Folders carry execute permission too, so the access check below would let them pass.
    if (!S_ISREG(info.st_mode))
        return Error(domain, EACCES, "not a program (not a regular file): " + path);
    if (::access(absolute.c_str(), X_OK) != 0)
        return taskError(errno, "not executable: " + path);
    return absolute;
}

// One pair per child descriptor 0..2, read end first. The destructor closes whatever launch() has
// not taken over, on its early returns as well.
struct Pipes {
    int fds[3][2] = { { -1, -1 }, { -1, -1 }, { -1, -1 } };
    ~Pipes()
    {
        for (auto& pair : fds) {
            closeFd(pair[0]);
            closeFd(pair[1]);
        }
    }
};

// Frees the spawn structures on every way out of launch().
struct SpawnSetup {
    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
    SpawnSetup()
    {
        posix_spawn_file_actions_init(&actions);
        posix_spawnattr_init(&attributes);
    }
    ~SpawnSetup()
    {
        posix_spawn_file_actions_destroy(&actions);
        posix_spawnattr_destroy(&attributes);
    }
};

// What the child's standard streams become, read by both ways of starting it.
struct StreamPlan {
    // Per descriptor 0..2: the descriptor to put there, -2 for /dev/null, -1 to keep the parent's.
    int source[3] = { -1, -1, -1 };
};

// The kernel's own signal calls, below any interceptor a sanitizer puts on the library's: the child of a
// fork may only make plain system calls.
struct KernelSignalAction {
    // The fields follow the kernel's layout, not the library's struct sigaction, so their order
    // and sizes must stay.
    void (*handler)(int);
    unsigned long flags;
    void (*restorer)();
    std::uint64_t mask;
};

// Needed because ignored signals and the signal mask survive exec. The handlers are reset before
// the mask is emptied; otherwise a pending signal would run one of the parent's handlers in the
// child.
void resetSignalsInChild()
{
    KernelSignalAction standard {};
    standard.handler = SIG_DFL;
    for (int signal = 1; signal < 65; ++signal)
        ::syscall(SYS_rt_sigaction, signal, &standard, nullptr, sizeof standard.mask); // SIGKILL, SIGSTOP refuse.
    std::uint64_t none = 0;
    ::syscall(SYS_rt_sigprocmask, SIG_SETMASK, &none, nullptr, sizeof none);
}

[[noreturn]] void failInChild(int report)
{
    // Saved first, since the write below may change errno. The child leaves by _exit so that it
    // does not flush the parent's buffered output or run its exit handlers.
    int error = errno;
    while (::write(report, &error, sizeof error) < 0 && errno == EINTR) {
    }
    ::_exit(127);
}

// fork and exec with the child tied to the calling thread; the same streams, folder and descriptors as
// the spawn. Returns 0 and the pid, or the errno of the step that failed in the child.
int forkTiedToParent(pid_t& pid, const char* executable, const StreamPlan& plan, const char* directory, char** argv,
    char** environment)
{
    // Tells the parent how the start went: a successful exec closes the child's write end without
    // a byte, while a failed step sends its errno.
    int report[2];
    if (::pipe2(report, O_CLOEXEC) != 0)
        return errno;
    const pid_t parent = ::getpid();
    // No handler of ours may run in the child before exec: everything stays blocked until it resets them.
    sigset_t all, previous;
    sigfillset(&all);
    pthread_sigmask(SIG_SETMASK, &all, &previous);
    pid = ::fork();
    if (pid == 0) {
        resetSignalsInChild();
        Task::endWithParent(parent);
        for (int fd = 0; fd < 3; ++fd) {
            int source = plan.source[fd];
            if (source == -2) {
                source = ::open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
                if (source < 0)
                    failInChild(report[1]);
            }
            // dup2 onto the same number would change nothing and leave close-on-exec set, so the
            // flag is cleared by hand.
            if (source == fd)
                ::fcntl(fd, F_SETFD, 0);
            else if (source >= 0 && ::dup2(source, fd) < 0)
                failInChild(report[1]);
        }
        if (directory && ::chdir(directory) != 0)
            failInChild(report[1]);
        // Every other descriptor goes, except the report pipe, which closes on exec.
        if (report[1] > 3)
            ::syscall(SYS_close_range, 3u, static_cast<unsigned>(report[1] - 1), 0u);
        ::syscall(SYS_close_range, static_cast<unsigned>(std::max(report[1] + 1, 3)), ~0u, 0u);
        ::execve(executable, argv, environment);
        // Reached only when execve failed; on success it does not return.
        failInChild(report[1]);
    }
    // Taken at once, before the calls below can change errno.
    int forkError = pid < 0 ? errno : 0;
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    ::close(report[1]);
    int childError = 0;
    ssize_t got;
    // Waits until the child has either started the program or failed. The parent's own write end
    // must be closed by now, or the end of file would never come. After a failed fork this returns
    // 0 at once.
    while ((got = ::read(report[0], &childError, sizeof childError)) < 0 && errno == EINTR) {
    }
    ::close(report[0]);
    if (forkError)
        return forkError;
    if (got == sizeof childError) {
        int status;
        // The child that failed to start is collected here, so it leaves no zombie and the caller
        // never sees its pid.
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
        // An error of 0 would read as success, so it is replaced.
        return childError ? childError : ECHILD;
    }
    return 0;
}

} // namespace

Expected<void> Task::launch(RunLoop& loop)
{
    auto& state = *m_state;
    // `launched` is set only after a successful start, so a launch that failed can be tried again.
    if (state.launched)
        return Error(domain, EBUSY, "task launched already: " + state.path);
    auto executable = checkedExecutable(state.path);
    if (!executable)
        return executable.error();
    if (!state.currentDirectory.empty()) {
        struct stat info;
        if (::stat(state.currentDirectory.c_str(), &info) != 0)
            return taskError(errno, "cannot enter working folder " + state.currentDirectory);
        if (!S_ISDIR(info.st_mode))
            return taskError(ENOTDIR, "cannot enter working folder " + state.currentDirectory);
    }

    // Every descriptor is close-on-exec in the parent; the file actions give the child its three.
    Pipes pipes;
    SpawnSetup setup;
    // Filled next to the file actions, so both ways of starting give the child the same streams.
    StreamPlan plan;
    const Stream streams[3] = { state.input, state.output, state.error };
    for (int fd = 0; fd < 3; ++fd) {
        switch (streams[fd]) {
        case Stream::Inherit:
            break;
        case Stream::Null:
            plan.source[fd] = -2;
            posix_spawn_file_actions_addopen(&setup.actions, fd, "/dev/null", fd == 0 ? O_RDONLY : O_WRONLY, 0);
            break;
        case Stream::Pipe:
            if (::pipe2(pipes.fds[fd], O_CLOEXEC) != 0)
                return taskError(errno, "cannot make a pipe for " + state.path);
            // The child reads from its input pipe (end 0) and writes to its output pipes (end 1).
            plan.source[fd] = pipes.fds[fd][fd == 0 ? 0 : 1];
            posix_spawn_file_actions_adddup2(&setup.actions, plan.source[fd], fd);
            break;
        }
    }
    if (!state.currentDirectory.empty())
        posix_spawn_file_actions_addchdir_np(&setup.actions, state.currentDirectory.c_str());
    // Descriptors the parent opened without close-on-exec (by libraries we do not control) stay out.
    posix_spawn_file_actions_addclosefrom_np(&setup.actions, 3);

    sigset_t all, none;
    sigfillset(&all);
    sigemptyset(&none);
    // Same effect as resetSignalsInChild() on the other path: ignored signals and the parent's
    // mask would otherwise pass through exec.
    posix_spawnattr_setsigdefault(&setup.attributes, &all);
    posix_spawnattr_setsigmask(&setup.attributes, &none);
    posix_spawnattr_setflags(&setup.attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);

    std::vector<char*> argv;
    // The program sees the path as the caller gave it, not the absolute one used to start it.
    argv.push_back(state.path.data());
    for (auto& argument : state.arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);

    std::vector<std::string> environmentStrings;
    std::vector<char*> envp;
    char** environment = environ;
    if (state.environment) {
        for (auto& [key, value] : *state.environment)
            environmentStrings.push_back(key + "=" + value);
        // Pointers are taken only once all strings are in place, since a growing vector moves them
        // and short strings move their characters along.
        for (auto& entry : environmentStrings)
            envp.push_back(entry.data());
        envp.push_back(nullptr);
        environment = envp.data();
    }

    pid_t pid;
    // posix_spawn cannot tie the child to us; a plain fork does the same steps by hand.
    int result = state.endsWithParent
        ? forkTiedToParent(pid, executable->c_str(), plan,
              state.currentDirectory.empty() ? nullptr : state.currentDirectory.c_str(), argv.data(), environment)
        : ::posix_spawn(&pid, executable->c_str(), &setup.actions, &setup.attributes, argv.data(), environment);
    // Both ways return the errno value. On failure `state` is unchanged and `pipes` closes all its
    // ends.
    if (result != 0)
        return taskError(result, "cannot start " + state.path);

    auto shared = m_state;
    // State holds the notifiers, so a strong pointer in their callbacks could keep State alive
    // through itself.
    std::weak_ptr<State> weak = shared;
    // Held until all notifiers are stored, so a callback firing at once on another thread waits
    // for complete fields.
    std::lock_guard lock(state.mutex);
    state.launched = true;
    state.pid = pid;
    state.loop = loop.shared();
    // Takes the parent's ends out of `pipes`, whose destructor then closes only the child's. A
    // stream that is not piped stays -1.
    state.inputFd = std::exchange(pipes.fds[0][1], -1);
    state.outputFd = std::exchange(pipes.fds[1][0], -1);
    state.errorFd = std::exchange(pipes.fds[2][0], -1);
    // The child's ends close with `pipes`, so end of file comes when the child (and its children) close.
    for (int fd : { state.outputFd, state.errorFd }) {
        // Keeps a read from stalling the loop when the pipe turns out empty. The input end stays
        // blocking, which writeInput() builds on.
        if (fd >= 0)
            ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
    }
    if (state.outputFd >= 0) {
        state.outputNotifier = loop.addNotifier(state.outputFd, RunLoop::Readable, [weak](RunLoop::Events) {
            if (auto state = weak.lock())
                state->readOutput(false);
        });
    }
    if (state.errorFd >= 0) {
        state.errorNotifier = loop.addNotifier(state.errorFd, RunLoop::Readable, [weak](RunLoop::Events) {
            if (auto state = weak.lock())
                state->readOutput(true);
        });
    }

    state.pidFd = openPidFd(pid);
    if (state.pidFd >= 0) {
        ::fcntl(state.pidFd, F_SETFD, FD_CLOEXEC);
        state.exitNotifier = loop.addNotifier(state.pidFd, RunLoop::Readable, [weak](RunLoop::Events) {
            auto state = weak.lock();
            if (!state)
                return;
            int status = 0;
            pid_t done;
            {
                std::lock_guard lock(state->mutex);
                // WNOHANG keeps the loop from blocking if the child has not ended after all.
                done = ::waitpid(state->pid, &status, WNOHANG);
            }
            if (done == state->pid)
                state->recordExit(status);
            else if (done < 0 && errno == ECHILD)
                state->recordExit(W_EXITCODE(255, 0)); // Reaped behind our back (SIGCHLD ignored): status lost.
        });
    } else {
        // Kernels without process descriptors: one thread waits and hands the end to the loop.
        auto target = loop.shared();
        // `target` keeps the loop object alive until the status is posted, however long the child
        // runs.
        std::thread([pid, weak, target] {
            int status = 0;
            while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
            }
            target->post([weak, status] {
                if (auto state = weak.lock())
                    state->recordExit(status);
            });
        }).detach();
    }
    return {};
}

// -1 before launch. The number is kept after the end, when the system may have given it to another
// process.
pid_t Task::processIdentifier() const
{
    std::lock_guard lock(m_state->mutex);
    return m_state->pid;
}

// Stays true after the process has exited while piped output is still being read.
bool Task::isRunning() const
{
    std::lock_guard lock(m_state->mutex);
    return m_state->launched && !m_state->finished;
}

bool Task::hasTerminated() const
{
    std::lock_guard lock(m_state->mutex);
    return m_state->finished;
}

// Returns when all data is in the pipe or an error stops it, and blocks while the pipe is full.
// The mutex is held only to fetch the descriptor, so the loop can go on handling events meanwhile.
Expected<void> Task::writeInput(std::string_view data)
{
    int fd;
    {
        std::lock_guard lock(m_state->mutex);
        fd = m_state->inputFd;
    }
    if (fd < 0)
        return Error(domain, EBADF, "standard input is not piped or closed: " + m_state->path);

    // A child that closed its input must give us EPIPE, not a SIGPIPE that ends this process.
    sigset_t pipeSignal, previous, pending;
    sigemptyset(&pipeSignal);
    sigaddset(&pipeSignal, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipeSignal, &previous);
    sigpending(&pending);
    // A SIGPIPE that was waiting before this call is not ours and must be left for its receiver.
    bool wasPending = sigismember(&pending, SIGPIPE);

    int failure = 0;
    while (!data.empty()) {
        ssize_t written = ::write(fd, data.data(), data.size());
        if (written < 0) {
            if (errno == EINTR)
                continue;
            failure = errno;
            break;
        }
        // A write may take only part of the data; the loop goes on with the rest.
        data.remove_prefix(static_cast<std::size_t>(written));
    }
    if (failure == EPIPE && !wasPending) {
        timespec zero {};
        // Removes the SIGPIPE our own write raised, without waiting. This has to happen before the
        // old mask returns, or the signal would be delivered then.
        sigtimedwait(&pipeSignal, nullptr, &zero);
    }
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    if (failure)
        return taskError(failure, "cannot write to the input of " + m_state->path);
    return {};
}

// Gives the child end of file on its input. Later writes fail with EBADF, and closing again does
// nothing.
void Task::closeInput()
{
    std::lock_guard lock(m_state->mutex);
    closeFd(m_state->inputFd);
}

bool Task::terminate() { return sendSignal(SIGTERM); }

bool Task::kill() { return sendSignal(SIGKILL); }

// False before launch, after the exit is recorded, or when the kernel refuses. True means the
// signal was sent, not that the child has ended.
bool Task::sendSignal(int signal)
{
    // Reaping happens under the same lock, so the process id cannot have been reused meanwhile.
    std::lock_guard lock(m_state->mutex);
    if (!m_state->launched || m_state->exited)
        return false;
    if (m_state->pidFd >= 0)
        return ::syscall(SYS_pidfd_send_signal, m_state->pidFd, signal, nullptr, 0) == 0;
    return ::kill(m_state->pid, signal) == 0;
}

bool Task::waitUntilExit(Clock::Duration timeout)
{
    std::shared_ptr<RunLoop> loop;
    {
        std::lock_guard lock(m_state->mutex);
        if (!m_state->launched)
            return false;
        loop = m_state->loop;
    }
    // On the loop's own thread the loop must keep running here, since its callbacks are what sets
    // `finished`; sleeping would block them until the timeout.
    if (loop->isCurrent())
        return loop->runUntil([&] { return hasTerminated(); }, timeout);
    auto clock = Clock::currentShared();
    auto deadline = clock->deadlineAfter(timeout);
    std::unique_lock lock(m_state->mutex);
    // Checked again after each wakeup, as a condition variable can wake without cause. Another
    // thread has to run the loop meanwhile.
    while (!m_state->finished) {
        if (!clock->waitUntil(m_state->changed, lock, deadline))
            break;
    }
    // Reads the flag rather than the wait's result, so an end that coincides with the deadline
    // still counts.
    return m_state->finished;
}

bool Task::terminatedBySignal() const
{
    std::lock_guard lock(m_state->mutex);
    return m_state->exited && WIFSIGNALED(m_state->waitStatus);
}

// 0 also stands for "not exited yet" and "ended by a signal", so ask hasTerminated() and
// terminatedBySignal() before taking it as success.
int Task::exitStatus() const
{
    std::lock_guard lock(m_state->mutex);
    return m_state->exited && WIFEXITED(m_state->waitStatus) ? WEXITSTATUS(m_state->waitStatus) : 0;
}

int Task::terminationSignal() const
{
    std::lock_guard lock(m_state->mutex);
    return m_state->exited && WIFSIGNALED(m_state->waitStatus) ? WTERMSIG(m_state->waitStatus) : 0;
}

Expected<Task::Result> Task::run(const std::string& path, const std::vector<std::string>& arguments)
{
    // Declared before `task`, so it outlives the handlers that append to it.
    Result result;
    Task task;
    task.setExecutablePath(path);
    task.setArguments(arguments);
    // A program that reads its input gets end of file at once instead of waiting on the parent's
    // terminal.
    task.setStandardInput(Stream::Null);
    task.setStandardOutput(Stream::Pipe);
    task.setStandardError(Stream::Pipe);
    task.setOutputHandler([&](std::string_view chunk) { result.standardOutput.append(chunk); });
    task.setErrorHandler([&](std::string_view chunk) { result.standardError.append(chunk); });
    if (auto launched = task.launch(); !launched)
        return launched.error();
    // Runs the loop on this thread, which fills `result` through the handlers. Finishing requires
    // both pipes at their end, so the output is complete by then.
    task.waitUntilExit();
    result.terminatedBySignal = task.terminatedBySignal();
    result.exitStatus = task.exitStatus();
    result.terminationSignal = task.terminationSignal();
    return result;
}

} // namespace platform
