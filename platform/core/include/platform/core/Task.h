// A child process: program, arguments, environment, working folder and its three standard streams.
//
// launch() starts the program directly (no shell, no search of PATH) with posix_spawn; the child gets
// only its three standard streams (every other descriptor is closed in it) and default signal handling.
// Output of piped streams arrives in chunks, in the order read, through the handlers, on the run loop
// given to launch(); so does the end: the termination handler runs once the process has ended and both
// piped outputs have reached end of file, so it always comes after the last chunk. (A grandchild that
// keeps an output pipe open therefore delays it.) Paths the system names ("/usr/sbin/...") are resolved
// under the system root by the caller, not here.
//
// A Task that is destroyed while its process runs does not kill it; the process is reaped in the
// background when it ends. The handlers never run after the Task is gone; destroy it on the loop's thread
// (or once it has terminated), so that it cannot go while a handler runs.
//
// With setEndsWithParent(), the process is tied to its launcher: the kernel kills it when this process
// dies in any way, a crash or SIGKILL included (see the setter for the thread it follows).
#pragma once

#include <platform/core/Clock.h>
#include <platform/core/Error.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <sys/types.h>

namespace platform {

class RunLoop;

class Task {
public:
    enum class Stream {
        Inherit, // the parent's own descriptor
        Null,    // /dev/null
        Pipe,    // input: written with writeInput(); output: delivered to the handler
    };

    using OutputHandler = std::function<void(std::string_view chunk)>;
    using TerminationHandler = std::function<void(const Task&)>;

    Task();
    ~Task();
    Task(const Task&) = delete;
    Task& operator=(const Task&) = delete;

    // All setters take effect at launch(); after it they are ignored.
    void setExecutablePath(std::string path);
    // The arguments after the program name (argv[1] ...); argv[0] is the executable path.
    void setArguments(std::vector<std::string> arguments);
    // Replaces the inherited environment with exactly these variables.
    void setEnvironment(std::map<std::string, std::string> environment);
    void setCurrentDirectory(std::string path);
    void setStandardInput(Stream stream);
    void setStandardOutput(Stream stream);
    void setStandardError(Stream stream);
    void setOutputHandler(OutputHandler handler);
    void setErrorHandler(OutputHandler handler);
    void setTerminationHandler(TerminationHandler handler);
    // The kernel sends the process SIGKILL when the thread that launched it ends, which also happens when
    // this process dies, however it dies; for helpers that must never outlive their user. Launch it from a
    // thread that lives as long as the helper is needed (the main thread). The tie holds across exec but
    // not into a process the program forks in turn: start the long-lived program itself, not a wrapper
    // that forks it (one that execs it, as "ip netns exec" or a shell's exec, keeps the tie).
    void setEndsWithParent(bool ends);

    // Starts the program; its events are delivered on `loop`. Fails with a "task" error when the Task
    // was launched before, when the executable is missing, not a regular file or not executable, or when
    // the working folder cannot be entered; nothing runs then.
    Expected<void> launch(RunLoop& loop);
    Expected<void> launch();

    pid_t processIdentifier() const;
    // Launched and its end not yet reported.
    bool isRunning() const;
    // The termination handler has run (or would have): the process ended and its output is all in.
    bool hasTerminated() const;

    // Writes all of `data` to the piped standard input, blocking until it is taken. Fails (without a
    // SIGPIPE) when the child has closed its input or the input is not piped.
    Expected<void> writeInput(std::string_view data);
    void closeInput();

    // Sends SIGTERM, SIGKILL or `signal`; false when the process is not running.
    bool terminate();
    bool kill();
    bool sendSignal(int signal);

    // Runs the launch loop (on its thread) or waits (elsewhere) until hasTerminated(), or until `timeout`
    // passes on the clock. Returns hasTerminated().
    bool waitUntilExit(Clock::Duration timeout = Clock::Duration::max());

    // After termination: the exit code, or the signal that ended the process.
    bool terminatedBySignal() const;
    int exitStatus() const;
    int terminationSignal() const;

    // For a child made by fork(), before it execs: asks for SIGKILL when the thread that forked it ends,
    // and ends the child at once (exit status 127) when that thread's process is gone already, so the
    // child cannot miss the death of a parent that ended during the fork. `parent` is the parent's pid,
    // read before the fork. Only async-signal-safe calls, so it is safe in the child of a threaded
    // process. Launches with setEndsWithParent() do this themselves.
    static void endWithParent(pid_t parent);

    // Output of a program run to its end, for callers that only want the result.
    struct Result {
        std::string standardOutput;
        std::string standardError;
        bool terminatedBySignal = false;
        int exitStatus = 0;
        int terminationSignal = 0;
    };
    // Runs `path` with `arguments`, no input, both outputs collected, on the calling thread's run loop.
    static Expected<Result> run(const std::string& path, const std::vector<std::string>& arguments);

    struct State;

private:
    std::shared_ptr<State> m_state;
};

} // namespace platform
