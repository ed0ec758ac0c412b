// The program's log: one line per writeLog call, appended to "<log folder>/<program name>.log".
//
// The log folder is the platform's user log folder under the system root. Each line is
// "YYYY-MM-DD HH:MM:SS.mmm <text>", the time taken from the process clock (UTC). Formats name their
// arguments "%@", filled in order; "%%" is a single "%". A missing argument leaves "%@" as it stands and
// surplus arguments are dropped. Line breaks inside the text are written as "\n" so one call stays one line.
// Writing is thread-safe; a log that cannot be written is skipped without telling the caller.
#pragma once

#include <platform/core/Value.h>

#include <concepts>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

class QBLog {
public:
    QBLog();
    virtual ~QBLog() = default;

    static std::shared_ptr<QBLog> sharedObject();

    template <class... Args>
    void writeLog(std::string_view format, const Args&... args)
    {
        std::vector<std::string> texts { argumentText(args)... };
        writeLine(formatLine(format, texts));
    }

    // The file lines go to; a test may point it elsewhere (nullopt: the default place).
    std::filesystem::path logFilePath() const;
    void setLogFilePath(std::optional<std::filesystem::path> path);

    // The text of a line: `format` with its "%@" filled from `arguments`.
    static std::string formatLine(std::string_view format, const std::vector<std::string>& arguments);
    static std::filesystem::path defaultLogFilePath();

private:
    void writeLine(const std::string& text);

    static std::string argumentText(const platform::Value& value) { return value.isString() ? value.asString() : value.describe(); }
    static std::string argumentText(std::string_view text) { return std::string(text); }
    static std::string argumentText(const char* text) { return text ? text : "(null)"; }
    static std::string argumentText(const std::string& text) { return text; }
    static std::string argumentText(bool value) { return value ? "YES" : "NO"; }
    template <class T>
        requires(std::is_arithmetic_v<T> && !std::is_same_v<T, bool>)
    static std::string argumentText(T value)
    {
        return platform::Value(value).toString();
    }
    template <class T>
    static std::string argumentText(const std::optional<T>& value)
    {
        return value ? argumentText(*value) : std::string("(null)");
    }

    mutable std::mutex m_mutex;
    std::optional<std::filesystem::path> m_path;
};
