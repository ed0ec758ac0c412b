// Starts a simulator by hand, as its lines are read here with a limit in real time, not through a run loop.
#include <testing/SimulatedPrinter.h>

#include <platform/core/File.h>
#include <platform/core/Task.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

SimulatorProcess::SimulatorProcess(const std::string& program, const std::string& fixture, const SimulatorLaunch& launch)
{
    std::string fixturePath = fixture;
    // A fixture that begins with "{" is the JSON text itself and goes into a file first, as
    // --fixture is given a path; any other value is used as that path.
    if (fixture.starts_with("{")) {
        // mkdtemp replaces the X characters in place, so pattern names the new folder afterwards.
        std::string pattern = (std::filesystem::temp_directory_path() / "simulator-fixture-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) {
            ADD_FAILURE() << "cannot make a folder for the inline fixture";
            return;
        }
        m_inlineFixture = std::filesystem::path(pattern) / "fixture.json";
        EXPECT_TRUE(platform::File::writeAtomically(m_inlineFixture, fixture));
        fixturePath = m_inlineFixture.string();
    }
    // The prefix comes first, so its first word, if it has one, is what execv runs in place of
    // program. execv does not search PATH, so that word has to be a path.
    std::vector<std::string> words = launch.prefix;
    words.insert(words.end(), { program, "--fixture", fixturePath, "--watch-stdin" });
    words.insert(words.end(), launch.arguments.begin(), launch.arguments.end());
    // These pointers lead into the strings of words, so words must not change between here and
    // execv.
    std::vector<char*> argv;
    for (auto& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);

    int input[2], output[2];
    if (::pipe2(input, O_CLOEXEC) != 0)
        return;
    if (::pipe2(output, O_CLOEXEC) != 0) {
        ::close(input[0]);
        ::close(input[1]);
        return;
    }
    // Taken before the fork: in the child, getppid could already name another process if the test
    // had ended by then.
    const pid_t parent = ::getpid();
    m_pid = ::fork();
    if (m_pid == 0) {
        platform::Task::endWithParent(parent);
        ::dup2(input[0], 0);
        ::dup2(output[1], 1);
        // Only the three standard streams reach the simulator, so it holds no pipe of the test open.
        ::syscall(SYS_close_range, 3u, ~0u, 0u);
        // A signal mask outlives fork and exec, so signals blocked in the calling thread would
        // stay blocked in the simulator.
        sigset_t none;
        sigemptyset(&none);
        ::sigprocmask(SIG_SETMASK, &none, nullptr);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    ::close(input[0]);
    ::close(output[1]);
    if (m_pid < 0) {
        ::close(input[1]);
        ::close(output[0]);
        ADD_FAILURE() << "cannot start " << program << ": " << std::strerror(errno);
        return;
    }
    m_input = input[1];
    m_output = output[0];

    const std::string ready = nextLine(std::chrono::minutes(2));
    // "NAME ready MODULE=HOST:PORT ...": every word with a "=" names one module's endpoint.
    for (std::size_t at = ready.find(' '); at != std::string::npos;) {
        const std::size_t start = at + 1;
        at = ready.find(' ', start);
        const std::string word = ready.substr(start, at == std::string::npos ? std::string::npos : at - start);
        if (auto equals = word.find('='); equals != std::string::npos && equals > 0)
            m_endpoints.emplace(word.substr(0, equals), word.substr(equals + 1));
    }
    EXPECT_TRUE(isReady()) << program << " did not get ready: " << ready;
}

SimulatorProcess::~SimulatorProcess()
{
    // The input has to be closed before waitpid, which has no limit: end of file on its standard
    // input is the one sign to stop that the simulator gets here.
    if (m_input >= 0)
        ::close(m_input);
    if (m_output >= 0)
        ::close(m_output);
    if (m_pid > 0)
        ::waitpid(m_pid, nullptr, 0);
    if (!m_inlineFixture.empty()) {
        std::error_code error;
        std::filesystem::remove_all(m_inlineFixture.parent_path(), error);
    }
}

std::string SimulatorProcess::endpoint(std::string_view module) const
{
    auto found = m_endpoints.find(module);
    return found == m_endpoints.end() ? std::string() : found->second;
}

std::string SimulatorProcess::hostOf(std::string_view module) const
{
    const std::string address = endpoint(module);
    return address.substr(0, address.rfind(':') == std::string::npos ? 0 : address.rfind(':'));
}

int SimulatorProcess::portOf(std::string_view module) const
{
    const std::string address = endpoint(module);
    const auto colon = address.rfind(':');
    return colon == std::string::npos ? 0 : std::atoi(address.c_str() + colon + 1);
}

std::string SimulatorProcess::nextLine(std::chrono::milliseconds limit)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;) {
        // Lines already received are returned before the limit is looked at. One read may bring
        // "a\nb": "a" is returned, and "b" stays in the buffer until its line end comes.
        if (auto end = m_buffer.find('\n'); end != std::string::npos) {
            std::string line = m_buffer.substr(0, end);
            m_buffer.erase(0, end + 1);
            return line;
        }
        // Worked out anew on each round, so output that trickles in without a line end cannot
        // stretch the limit.
        const auto left
            = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        pollfd entry { m_output, POLLIN, 0 };
        if (m_output < 0 || left.count() <= 0 || ::poll(&entry, 1, static_cast<int>(left.count())) != 1)
            return {};
        char chunk[512];
        const ssize_t got = ::read(m_output, chunk, sizeof chunk);
        if (got <= 0)
            return {};
        m_buffer.append(chunk, static_cast<std::size_t>(got));
    }
}

SimulatedPrinter::SimulatedPrinter(const std::string& fixture, const SimulatorLaunch& launch)
    : SimulatorProcess(program(), fixture, launch)
{
}

const char* SimulatedPrinter::program() { return SIMULATED_PRINTER_PROGRAM; }

SimulatedScanner::SimulatedScanner(const std::string& fixture)
    : SimulatorProcess(SIMULATED_SCANNER_PROGRAM, fixture)
{
}
