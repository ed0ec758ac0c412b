// The message dictionaries between the setup assistant and the network-setup bundle: reading and making
// their core keys, the run-loop hand-off every reply takes, and the few time helpers the front shares.
//
// Messages come from outside the bundle, so every reader here accepts any value: a key of the wrong type,
// a text that is no number or one out of range reads as the fallback, never as a fault.
#pragma once

#include <netsetup/interface/WispelConnection.h>

#include <platform/core/Clock.h>
#include <platform/core/RunLoop.h>
#include <platform/core/Value.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

// A key read as a 32-bit integer: decimal text or a number; missing, of another type, not a whole number
// or outside 32 bits gives `fallback`.
int WispelIntValue(const platform::Value& message, const char* key, int fallback = 0);

// Fills "ConnectionType", "TaskID" and "TaskState" by their integer values (0 when missing); each pointer
// may be null. A message that is no dictionary gives 0 for all three.
void getWispelMessageKeys(const platform::Value& message, int* connectionType, int* taskID, int* taskState);

// A reply as the application receives it: a copy without "UI", and on a task's end (state 1 or -1)
// the application's "RefconForApp", taken out of the principal object's private dictionary.
platform::Value WispelReplyForApp(const platform::Value& reply, platform::Value& privateState);

// A new message with the four core keys, each only when its text is given.
platform::Value dictionaryWispelMessageStr(const std::optional<std::string>& connectionType,
    const std::optional<std::string>& taskID, const std::optional<std::string>& taskState,
    const std::optional<std::string>& taskResult);
// The same from four integers, all four keys present.
platform::Value dictionaryWispelMessageInt(int connectionType, int taskID, int taskState, int taskResult);

// "ReplyDelayTime" as the pacing delay: below 0.2 s (and anything that is no finite number) is 0, above
// 10 s is 10 s.
double WispelReplyDelay(const platform::Value& request);

// A 32-bit mask written as hexadecimal text (at most eight digits, an optional "0x"); nullopt for any
// other value.
std::optional<std::uint32_t> WispelHexMask(const platform::Value& value);

// Runs `call` once, 0.01 s later, on the calling thread's run loop.
platform::TimerHandle RunLoopPerformSelector(std::function<void()> call);

// Seconds on the process clock, for the time stamps the front keeps in its dictionaries.
double timer_GetCurrent();
// Whether `start` plus `timeoutMilliSec` lies strictly before `current` (now when not given).
bool timer_IsTimeout(double start, std::optional<double> current, double timeoutMilliSec);
// Seconds from `start` to now.
double getIntervalTimeFromCurrent(double start);
