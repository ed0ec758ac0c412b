/*
 * Plays a scripted bundle for the assistant's tests. Messages from the app are recorded and
 * compared with the script's rules, and the rule that fits supplies the replies. These reach the
 * delegate later, through timers on the current run loop, so tests see them only as the clock and
 * loop advance. The direct queries are answered at once from fixed entries of the script.
 */
#include <testing/assistant/FakeWispel.h>

#include <platform/core/Bundle.h>
#include <platform/core/PropertyList.h>

#include <cstdlib>

using platform::Value;

#include <cstring>

// The assistant asks for the principal class by the real bundle's name.
extern "C" __attribute__((visibility("default"))) platform::Object* SuiteCreatePrincipalObject(const char* className)
{
    if (!className || std::strcmp(className, "CWispel") != 0)
        return nullptr;
    return new FakeWispel();
}

FakeWispel::FakeWispel()
{
    // Without the variable, or with a file that is no dictionary, no script is set here and a test
    // can still call setScript.
    if (const char* file = std::getenv("FAKE_WISPEL_SCRIPT")) {
        if (auto script = platform::PropertyList::readFile(file); script && script->isDictionary())
            setScript(*script);
    }
}

FakeWispel::~FakeWispel()
{
    // The timer callbacks capture this object, so none may fire after it is gone.
    for (auto& timer : m_pending)
        timer.cancel();
}

void FakeWispel::setScript(Value script)
{
    // The deep copy keeps later changes by the caller out of the script. Every rule counts as
    // unused again.
    m_script = script.isDictionary() ? script.deepCopy() : Value::dictionary();
    m_used.assign(m_script.get("Rules").size(), false);
}

// Takes the first fitting rule in script order. A rule serves once unless "Repeat" is set, and an
// empty "Match" fits every message.
Value FakeWispel::takeRule(const Value& message)
{
    auto rules = m_script.get("Rules");
    for (std::size_t index = 0; index < rules.size(); ++index) {
        auto rule = rules.at(index);
        bool repeat = rule.get("Repeat").toBoolean(false);
        if (m_used[index] && !repeat)
            continue;
        auto match = rule.get("Match");
        bool matches = true;
        for (const auto& key : match.keys()) {
            auto wanted = match.get(key);
            // A null in the rule demands that the key be absent; other values are compared as
            // text.
            if (wanted.isNull())
                matches = matches && !message.contains(key);
            else
                matches = matches && message.contains(key) && message.get(key).toString() == wanted.toString();
        }
        if (!matches)
            continue;
        m_used[index] = true;
        return rule;
    }
    return Value();
}

void FakeWispel::play(const Value& replies)
{
    auto now = platform::Clock::current().now();
    // Replies keep their order: each one is due after the one before.
    auto start = std::max(now, m_lastDeadline);
    for (const auto& item : replies.isArray() ? replies.asArray() : Value::Array {}) {
        auto reply = item.deepCopy();
        auto delay = std::chrono::duration_cast<platform::Clock::Duration>(
            std::chrono::duration<double>(0.01 + std::max(0.0, reply.get("Delay").toReal(0))));
        // "Delay" only steers the timing and is not delivered.
        reply.remove("Delay");
        start += delay;
        m_lastDeadline = start;
        auto state = reply.get("TaskState").toInteger(0);
        std::weak_ptr<CWispelDelegate> delegate = m_delegate;
        // Such a reply gets the app's reference value as it stands when the timer fires, not when
        // it was queued.
        bool echo = (state == 1 || state == -1) && !reply.contains("RefconForApp");
        // Drops handles of timers that have fired, so the list does not grow with every reply.
        std::erase_if(m_pending, [](const platform::TimerHandle& timer) { return !timer.isActive(); });
        m_pending.push_back(platform::RunLoop::current().addSingleShotTimer(start - now, [this, delegate, reply, echo]() mutable {
            if (echo && !m_refcon.isNull())
                reply.set("RefconForApp", m_refcon);
            if (auto target = delegate.lock())
                target->messageFromWispel(reply);
        }));
    }
}

int FakeWispel::transport(const Value& request)
{
    m_received.push_back(request.deepCopy());
    auto rule = takeRule(request);
    // Without a rule only connection type 10000 is accepted; other requests get -1. A rule's
    // replies are played only if its result is 0, which is also the default.
    if (rule.isNull())
        return request.get("ConnectionType").toString() == "10000" ? 0 : -1;
    auto result = static_cast<int>(rule.get("Result").toInteger(0));
    if (result == 0)
        play(rule.get("Replies"));
    return result;
}

void FakeWispel::messageFromApp(const Value& message)
{
    m_received.push_back(message.deepCopy());
    auto state = message.get("TaskState").toInteger(0);
    // Remembered before the rule's replies are queued, so they can carry it back.
    if (state == 1 || state == 4 || state == 5 || state == 6)
        m_refcon = message.get("RefconForApp");
    auto rule = takeRule(message);
    if (!rule.isNull())
        play(rule.get("Replies"));
}

Value FakeWispel::getNWInfoImmediate(const Value&)
{
    auto info = m_script.get("NetworkInfo");
    return info.isDictionary() ? info.deepCopy() : Value();
}

Value FakeWispel::GetWirelessSSIDInfo(bool includePassword)
{
    auto info = m_script.get("SSIDInfo");
    if (!info.isDictionary())
        return Value();
    auto copy = info.deepCopy();
    // The password is taken out of the copy, so the script still has it for the next call.
    if (!includePassword)
        copy.remove("Password");
    return copy;
}

Value FakeWispel::CheckExistWAC2Network(const std::string&)
{
    if (!m_script.contains("WAC2ReturnCode"))
        return Value();
    return Value::dictionary({ { "ReturnCode", m_script.get("WAC2ReturnCode") } });
}

Value FakeWispel::GetKeychainPassword(const std::string& ssid)
{
    if (ssid.empty())
        return Value();
    return m_script.get("Keychain").get(ssid);
}
