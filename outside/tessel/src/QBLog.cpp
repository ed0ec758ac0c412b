#include <tessel/QBLog.h>

#include <platform/core/Clock.h>
#include <platform/core/SystemRoot.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <fstream>

QBLog::QBLog() = default;

std::shared_ptr<QBLog> QBLog::sharedObject()
{
    static const std::shared_ptr<QBLog> shared = std::make_shared<QBLog>();
    return shared;
}

std::filesystem::path QBLog::defaultLogFilePath()
{
    std::string name = "Tessel";
    std::error_code error;
    auto executable = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error && !executable.filename().empty())
        name = executable.filename().string();
    return platform::SystemRoot::logFolder() / (name + ".log");
}

std::filesystem::path QBLog::logFilePath() const
{
    std::lock_guard lock(m_mutex);
    return m_path ? *m_path : defaultLogFilePath();
}

void QBLog::setLogFilePath(std::optional<std::filesystem::path> path)
{
    std::lock_guard lock(m_mutex);
    m_path = std::move(path);
}

std::string QBLog::formatLine(std::string_view format, const std::vector<std::string>& arguments)
{
    std::string line;
    std::size_t next = 0;
    for (std::size_t i = 0; i < format.size(); ++i) {
        char c = format[i];
        if (c == '%' && i + 1 < format.size()) {
            if (format[i + 1] == '%') {
                line += '%';
                ++i;
                continue;
            }
            if (format[i + 1] == '@' && next < arguments.size()) {
                line += arguments[next++];
                ++i;
                continue;
            }
        }
        line += c;
    }
    std::string escaped;
    escaped.reserve(line.size());
    for (char c : line) {
        if (c == '\n')
            escaped += "\\n";
        else if (c == '\r')
            escaped += "\\r";
        else
            escaped += c;
    }
    return escaped;
}

namespace {

std::string timeStamp()
{
    auto now = platform::Clock::current().wallNow();
    auto seconds = std::chrono::time_point_cast<std::chrono::seconds>(now);
    auto millis = std::chrono::duration_cast<std::chrono::milliseconds>(now - seconds).count();
    std::time_t t = std::chrono::system_clock::to_time_t(seconds);
    std::tm parts {};
    gmtime_r(&t, &parts);
    char text[48];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d.%03d", parts.tm_year + 1900, parts.tm_mon + 1,
        parts.tm_mday, parts.tm_hour, parts.tm_min, parts.tm_sec, static_cast<int>(millis));
    return text;
}

} // namespace

void QBLog::writeLine(const std::string& text)
{
    auto path = logFilePath();
    std::lock_guard lock(m_mutex);
    std::error_code error;
    std::filesystem::create_directories(path.parent_path(), error);
    std::ofstream out(path, std::ios::app | std::ios::binary);
    if (!out)
        return;
    out << timeStamp() << ' ' << text << '\n';
}
