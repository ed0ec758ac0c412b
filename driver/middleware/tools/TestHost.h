// A stand-in for the printer-command stage that hosts the middleware: it loads the library,
// hands it a synthetic resource dictionary and collects every command its output callback gets.
#pragma once

#include <linewright/Linewright.h>

#include <ResourceSetBuilder.h>

#include <platform/core/DynamicLibrary.h>
#include <platform/core/Value.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace linewright {

struct CollectedCommand {
    uint32_t code = 0;
    std::vector<uint8_t> bytes;
};

// The exports of the loaded library.
struct LinewrightApi {
    decltype(&::FbInit2) FbInit2 = nullptr;
    decltype(&::FbInit) FbInit = nullptr;
    decltype(&::FbWrite2) FbWrite2 = nullptr;
    decltype(&::FbWrite) FbWrite = nullptr;
    decltype(&::FbEnd) FbEnd = nullptr;
    decltype(&::FB_SetOption) FB_SetOption = nullptr;
    decltype(&::FB_GetValue) FB_GetValue = nullptr;
    decltype(&::FB_MemSize) FB_MemSize = nullptr;
};

class TestHost {
public:
    explicit TestHost(const ResourceSetBuilder& resources, uint32_t hostFlags = 0);

    // Empty when the library and all eight exports were found.
    const std::string& loadError() const { return m_error; }
    const LinewrightApi& api() const { return m_api; }

    const FB_HOST_REC* hostRecord() const { return &m_host; }
    const PresetConfig& config() const { return m_config; }
    FB_HOST_REC* hostRecord() { return &m_host; }
    void setResources(const ResourceSetBuilder& resources);

    // FbInit2 with the preset's arguments; the handle is ended by the destructor.
    int32_t init(const FB_INIT_REC* initRec = nullptr);
    FB_HANDLE handle() const { return m_handle; }
    ~TestHost();
    TestHost(const TestHost&) = delete;
    TestHost& operator=(const TestHost&) = delete;

    // The callback's answer for each command; 0 (taken) unless set.
    void setReply(std::function<int32_t(const FB_OUTPUT_REC&)> reply) { m_reply = std::move(reply); }

    const std::vector<CollectedCommand>& commands() const { return m_commands; }
    // Every byte sent, in order, as the printer would receive it.
    std::vector<uint8_t> stream() const;
    void clear() { m_commands.clear(); }

private:
    static int32_t collect(void* context, const FB_OUTPUT_REC* record);

    PresetConfig m_config;
    platform::DynamicLibrary m_library;
    LinewrightApi m_api;
    std::string m_error;
    platform::Value m_resources;
    FB_HOST_REC m_host{};
    FB_HANDLE m_handle = nullptr;
    std::function<int32_t(const FB_OUTPUT_REC&)> m_reply;
    std::vector<CollectedCommand> m_commands;
};

} // namespace linewright
