// The principal object as the front's tests see it: it keeps every reply the pages send, the run's step
// and the run's first code.
#pragma once

#include <netsetup/front/IKLWispelIF.h>

#include <platform/core/Value.h>

#include <string>
#include <vector>

// "TaskID/TaskState/TaskResult" of a reply.
inline std::string replySummary(const platform::Value& message)
{
    return message.get("TaskID").toString() + "/" + message.get("TaskState").toString() + "/" +
           message.get("TaskResult").toString();
}

inline std::vector<std::string> replySummaries(const std::vector<platform::Value>& messages)
{
    std::vector<std::string> lines;
    for (const platform::Value& message : messages)
        lines.push_back(replySummary(message));
    return lines;
}

class RecordingWispel : public IKLWispelIF {
public:
    void messageFromWispel(const platform::Value& message) override { messages.push_back(message); }
    int GetCurrentStepID() const override { return step; }
    void SetCurrentStepID(int value) override { step = value; }
    // Only the first code counts, as the principal object keeps it.
    void setLastCode(int code, const std::string& text) override
    {
        if (hasCode)
            return;
        hasCode = true;
        lastCode = code;
        lastText = text;
    }
    bool getLastCode(int& code, std::string& text) const override
    {
        code = lastCode;
        text = lastText;
        return hasCode;
    }
    std::vector<std::string> summaries() const { return replySummaries(messages); }

    std::vector<platform::Value> messages;
    int step = 0;
    bool hasCode = false;
    int lastCode = 0;
    std::string lastText;
};
