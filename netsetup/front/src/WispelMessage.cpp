// Reading and making the message dictionaries of the bundle.
#include <netsetup/front/WispelMessage.h>

#include <chrono>
#include <cmath>
#include <limits>

using platform::Value;

Value WispelReplyForApp(const Value& reply, Value& privateState)
{
    Value copy = reply.deepCopy();
    copy.remove("UI");
    int state = WispelIntValue(copy, "TaskState");
    if ((state == 1 || state == -1) && privateState.contains("RefconForApp")) {
        copy.set("RefconForApp", privateState.get("RefconForApp"));
        privateState.remove("RefconForApp");
    }
    return copy;
}

int WispelIntValue(const Value& message, const char* key, int fallback)
{
    if (!message.isDictionary())
        return fallback;
    Value value = message.get(key);
    if (!value.isString() && !value.isNumber())
        return fallback;
    if (value.isReal() && (!std::isfinite(value.asReal()) || std::trunc(value.asReal()) != value.asReal()))
        return fallback;
    constexpr std::int64_t noNumber = std::numeric_limits<std::int64_t>::min();
    std::int64_t number = value.toInteger(noNumber);
    if (number == noNumber || number < std::numeric_limits<int>::min() || number > std::numeric_limits<int>::max())
        return fallback;
    return static_cast<int>(number);
}

void getWispelMessageKeys(const Value& message, int* connectionType, int* taskID, int* taskState)
{
    if (connectionType)
        *connectionType = WispelIntValue(message, "ConnectionType");
    if (taskID)
        *taskID = WispelIntValue(message, "TaskID");
    if (taskState)
        *taskState = WispelIntValue(message, "TaskState");
}

Value dictionaryWispelMessageStr(const std::optional<std::string>& connectionType, const std::optional<std::string>& taskID,
    const std::optional<std::string>& taskState, const std::optional<std::string>& taskResult)
{
    Value message = Value::dictionary();
    if (connectionType)
        message.set("ConnectionType", *connectionType);
    if (taskID)
        message.set("TaskID", *taskID);
    if (taskState)
        message.set("TaskState", *taskState);
    if (taskResult)
        message.set("TaskResult", *taskResult);
    return message;
}

Value dictionaryWispelMessageInt(int connectionType, int taskID, int taskState, int taskResult)
{
    return dictionaryWispelMessageStr(std::to_string(connectionType), std::to_string(taskID),
        std::to_string(taskState), std::to_string(taskResult));
}

double WispelReplyDelay(const Value& request)
{
    Value value = request.isDictionary() ? request.get("ReplyDelayTime") : Value();
    if (!value.isString() && !value.isNumber())
        return 0;
    // A text that is no number, "nan" and infinities give no pacing rather than a delay nobody meant.
    double delay = value.toReal(0);
    if (!std::isfinite(delay) || delay < 0.2)
        return 0;
    return delay > 10.0 ? 10.0 : delay;
}

std::optional<std::uint32_t> WispelHexMask(const Value& value)
{
    if (!value.isString())
        return std::nullopt;
    std::string_view text = value.asString();
    if (text.size() >= 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X'))
        text.remove_prefix(2);
    if (text.empty() || text.size() > 8)
        return std::nullopt;
    std::uint32_t mask = 0;
    for (char c : text) {
        int digit;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        else
            return std::nullopt;
        mask = (mask << 4) | static_cast<std::uint32_t>(digit);
    }
    return mask;
}

platform::TimerHandle RunLoopPerformSelector(std::function<void()> call)
{
    return platform::RunLoop::current().addSingleShotTimer(std::chrono::milliseconds(10), std::move(call));
}

double timer_GetCurrent()
{
    return std::chrono::duration<double>(platform::Clock::current().now().time_since_epoch()).count();
}

bool timer_IsTimeout(double start, std::optional<double> current, double timeoutMilliSec)
{
    double now = current ? *current : timer_GetCurrent();
    return start + timeoutMilliSec / 1000.0 < now;
}

double getIntervalTimeFromCurrent(double start) { return timer_GetCurrent() - start; }
