// What reached a stand-in, one line per call, for the tests that read it back through an extra export;
// and the text of a platform object handed in. Used by the status-monitor stand-in and the filter's test
// I/O-support framework.
#pragma once

#include <platform/core/Value.h>

#include <mutex>
#include <string>

namespace stand_in {

class Record {
public:
    void note(const std::string& line)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_text += line + "\n";
    }
    // The record so far; `clear` empties it. The text stays valid until the next take. (A copy of the
    // thread's own would live in the loaded stand-in's dynamic thread-local storage, which the leak
    // checker misreads at the process's end in some layouts of the process's memory.)
    const char* take(bool clear)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_taken = m_text;
        if (clear)
            m_text.clear();
        return m_taken.c_str();
    }

private:
    std::mutex m_mutex;
    std::string m_text;
    std::string m_taken;
};

// A string's text, "data:<size>" for data, "(none)" for anything else.
inline std::string textOf(const void* ref)
{
    if (!ref)
        return "(none)";
    platform::Value value = platform::Value::retained(const_cast<platform::Object*>(static_cast<const platform::Object*>(ref)));
    return value.isString() ? value.asString() : value.isData() ? "data:" + std::to_string(value.asData().size()) : "(none)";
}

} // namespace stand_in
