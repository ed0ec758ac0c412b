// The test host of the built network-setup bundle: a sandbox copy of "Wispel.bundle" (its code and
// resources linked from the build, the fake Wi-Fi helper in its PlugIns folder), loaded by path; a
// delegate that records each reply with its time on the virtual clock, which the host drives.
//
// The host links only the platform's core and the assistant's header of the bundle's entry points, as
// the assistant does.
#pragma once

#include <netsetup/interface/CWispel.h>
#include <wifi-helper/KLSFFakeScript.h>

#include <testing/TempFolder.h>

#include <platform/core/Bundle.h>
#include <platform/core/Clock.h>
#include <platform/core/RunLoop.h>
#include <platform/core/Value.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace wispel_host {

// The sandbox bundle, laid out once per test process.
inline const std::filesystem::path& sandboxBundlePath()
{
    static const platform::testing::TempFolder folder;
    static const std::filesystem::path path = [] {
        namespace fs = std::filesystem;
        fs::path built = fs::path(WISPEL_BUILT_BUNDLE) / "Contents";
        fs::path contents = folder.path() / "Wispel.bundle" / "Contents";
        fs::create_directories(contents / "PlugIns");
        fs::copy_file(built / "Info.plist", contents / "Info.plist");
        fs::create_directory_symlink(built / "MacOS", contents / "MacOS");
        fs::create_directory_symlink(built / "Resources", contents / "Resources");
        fs::create_directory_symlink(built / "PlugIns" / "DEVARUd.plugin", contents / "PlugIns" / "DEVARUd.plugin");
        fs::create_directory_symlink(KLSF_FAKE_BUNDLE_PATH, contents / "PlugIns" / "KLSF.bundle");
        return folder.path() / "Wispel.bundle";
    }();
    return path;
}

// The fake helper's script, reset; null when it cannot be reached.
inline KLSFFakeScript* fakeWiFiScript()
{
    auto bundle = platform::Bundle::withPath(sandboxBundlePath() / "Contents" / "PlugIns" / "KLSF.bundle");
    auto function = bundle ? bundle->function<KLSFFakeScriptFunction>(KLSF_FAKE_SCRIPT) : nullptr;
    KLSFFakeScript* script = function ? function() : nullptr;
    if (script)
        script->Reset();
    return script;
}

// The computer's current network as the fake takes it.
inline platform::Value network(const std::string& name) { return platform::Value::dictionary({ { "apsESSID", name } }); }

struct Reply {
    double at; // seconds since the host was made
    platform::Value message;
};

class Host : public CWispelDelegate {
public:
    explicit Host(platform::VirtualClock& clock) : m_clock(clock), m_start(clock.now()) { }

    // A CWispel of the bundle at `bundlePath` (the sandbox bundle by default) with this host as its
    // delegate; null when it cannot be made.
    static std::shared_ptr<Host> make(platform::VirtualClock& clock, const std::filesystem::path& bundlePath = sandboxBundlePath())
    {
        auto host = std::make_shared<Host>(clock);
        auto bundle = platform::Bundle::withPath(bundlePath);
        if (!bundle)
            return host;
        auto object = bundle->createPrincipalObject("CWispel");
        if (!object || !*object)
            return host;
        host->wispel = platform::Ref<CWispel>::retained(dynamic_cast<CWispel*>(object->get()));
        if (host->wispel)
            host->wispel->setDelegate(host);
        return host;
    }

    void messageFromWispel(const platform::Value& message) override { replies.push_back({ now(), message }); }

    double now() const { return std::chrono::duration<double>(m_clock.now() - m_start).count(); }
    // Moves the clock on, firing the main loop's timers on the way, then runs what became ready.
    void advance(double seconds)
    {
        m_clock.advance(std::chrono::duration_cast<platform::Clock::Duration>(std::chrono::duration<double>(seconds)));
        platform::RunLoop::current().runUntilIdle();
    }
    // "type/task/state/result" of each reply.
    std::vector<std::string> keys() const
    {
        std::vector<std::string> out;
        for (const auto& reply : replies)
            out.push_back(reply.message.get("ConnectionType").toString() + "/" + reply.message.get("TaskID").toString() +
                "/" + reply.message.get("TaskState").toString() + "/" + reply.message.get("TaskResult").toString());
        return out;
    }

    platform::Ref<CWispel> wispel;
    std::vector<Reply> replies;

private:
    platform::VirtualClock& m_clock;
    platform::Clock::TimePoint m_start;
};

} // namespace wispel_host
