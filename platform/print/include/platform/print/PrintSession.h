// The print session that the system print dialog runs for one use of the dialog, as plug-ins see it.
//
// The printing system and the plug-ins leave data in the session under text keys (the queue's PPD under
// "kPMPPDReference", for one). The page format, print settings and printer travel beside the session as
// values of the dialog; this object keeps only the session's own data. Main thread only, like the dialog.
#pragma once

#include <platform/core/Error.h>
#include <platform/core/Object.h>
#include <platform/core/Value.h>

#include <map>
#include <string>
#include <string_view>

namespace platform::print {

class PrintSession : public Object {
public:
    static constexpr std::string_view errorDomain = "platform.print.session";
    enum ErrorCode : std::int64_t { NoSuchData = 1 };

    // The data stored under `key`; NoSuchData when nothing is.
    Expected<Value> dataFromSession(std::string_view key) const
    {
        auto found = m_data.find(key);
        if (found == m_data.end())
            return Error(std::string(errorDomain), NoSuchData, "no session data under \"" + std::string(key) + "\"");
        return found->second;
    }
    // Replaces what was stored under `key`; a null value removes it.
    void setDataInSession(std::string_view key, Value value)
    {
        if (value.isNull()) {
            if (auto found = m_data.find(key); found != m_data.end())
                m_data.erase(found);
            return;
        }
        m_data.insert_or_assign(std::string(key), std::move(value));
    }

private:
    std::map<std::string, Value, std::less<>> m_data;
};

} // namespace platform::print
