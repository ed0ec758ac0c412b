// Helpers of the configuration-protocol tests: packets from bytes, a scripted stream module
// registered under its own name ("TestStream") whose instances answer reads from a script, and a
// started framework whose definitions are given as text.
#pragma once

#include <testing/netsetup/EngineTestSupport.h>

#include <netsetup/core/EKLException.h>
#include <netsetup/core/IKLStream.h>
#include <netsetup/modules/CKLCMApi.h>
#include <netsetup/modules/CKLCMApiConfig.h>
#include <netsetup/modules/CKLModule.h>
#include <netsetup/modules/CKLModuleController.h>
#include <netsetup/modules/CKLModuleInstance.h>
#include <netsetup/modules/CKLModuleParamCollection.h>
#include <netsetup/modules/CKLProperty.h>
#include <netsetup/modules/CKLTarget.h>
#include <netsetup/protocols/CKLPCPacket.h>
#include <netsetup/xml-script/CKLXmlDocument.h>
#include <netsetup/xml-script/CKLXmlElement.h>

#include <platform/core/Clock.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <memory>
#include <future>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <string>
#include <vector>

using Bytes = std::vector<unsigned char>;

inline std::vector<unsigned char> dataOf(const CKLPCPacket& packet)
{
    std::vector<unsigned char> bytes;
    for (int i = CKLPCPacket::kHeaderSize; i < packet.GetDataLength(); ++i)
        bytes.push_back(*packet.GetBuffer(i, 1));
    return bytes;
}

// A reply: a header of type 'q' and the given data bytes.
inline void fillReply(CKLPCPacket& packet, const std::vector<unsigned char>& data)
{
    packet.Clear();
    const unsigned char header[14] = {'N', 'O', 'R', 'V', 'O', 'q', 0, 0, 0, 0x10, 0, 0,
                                      static_cast<unsigned char>(data.size() >> 8),
                                      static_cast<unsigned char>(data.size())};
    packet.Write(0, header, 14);
    if (!data.empty())
        packet.Write(14, data.data(), static_cast<int>(data.size()));
}

// A reply packet of device type 0 with the given type, low function byte, result word and data.
inline Bytes reply(unsigned char type, unsigned char function, unsigned short result, Bytes data)
{
    Bytes bytes = {'N', 'O', 'R', 'V', 'O', type, 0, 0, 0, function, static_cast<unsigned char>(result >> 8),
                   static_cast<unsigned char>(result), 0, static_cast<unsigned char>(data.size())};
    bytes.insert(bytes.end(), data.begin(), data.end());
    return bytes;
}

// What the scripted stream answers and what it saw. Every read moves the virtual clock by `lap`.
struct StreamScript {
    std::mutex lock;
    platform::VirtualClock* clock = nullptr;
    std::chrono::microseconds lap{0};
    std::deque<Bytes> replies;
    bool repeat = false;
    // With no reply left, a read waits its "timeout" on the clock before it times out.
    bool waitOnClock = false;
    std::vector<Bytes> written;
    std::vector<platform::Clock::TimePoint> writtenAt;
    // The "toAddress" parameter at each write, empty when there was none.
    std::vector<std::string> to;
    std::vector<int> timeouts;
    std::vector<int> statuses;
    int reads = 0;
    // Signalled at every write, for a script that holds its replies until this one has written.
    std::condition_variable wroteOnce;
    // Reads wait until that script has written at least once: on a busy machine a path's thread may
    // otherwise run through all its replies before the other path's thread has even started.
    StreamScript* holdRepliesUntilWriteOf = nullptr;
};

class ScriptedStreamModule : public CKLModule {
public:
    struct Object : IKLModInstanceIF, IKLStream {
        explicit Object(StreamScript& script) : script(script) {}
        void CreateInstance(CKLModuleInstance* instance, CKLModuleParamCollection*) override { self = instance; }
        void DestroyInstance(CKLModuleInstance*, CKLModuleParamCollection*) override {}
        IKLStream* GetSendStream() override { return this; }
        IKLStream* GetRecvStream() override { return this; }
        void CallMethod(CKLModuleInstance*, CKLModuleParamCollection*) override {}
        void Stop(CKLModuleInstance*, CKLModuleParamCollection*) override {}
        void SetLastPacketStatus(KLCM_PACKET_STATUS status) override
        {
            std::lock_guard<std::mutex> hold(script.lock);
            script.statuses.push_back(status);
        }
        CKLString GetClassName() const override { return CKLString("ScriptedStream"); }
        void Open(_KL_OPEN_MODES) override { open = true; }
        bool IsOpen() const override { return open; }
        void Close() override { open = false; }
        int Read(unsigned char* buffer, int size) override
        {
            if (StreamScript* other = script.holdRepliesUntilWriteOf) {
                std::unique_lock<std::mutex> waitFor(other->lock);
                // The bound only keeps a broken test from hanging; the wait ends on the write.
                if (!other->wroteOnce.wait_for(waitFor, std::chrono::seconds(60), [&] { return !other->written.empty(); }))
                    ADD_FAILURE() << "the other path never wrote";
            }
            std::unique_lock<std::mutex> hold(script.lock);
            ++script.reads;
            CKLModuleParam* timeout = self->GetParams()->GetAt("timeout");
            script.timeouts.push_back(timeout ? timeout->ToInt32(-1) : -1);
            if (script.reads > 10000)
                ADD_FAILURE() << "the wait does not end";
            if (script.clock)
                script.clock->advance(script.lap);
            if (script.replies.empty() && script.waitOnClock && timeout) {
                int wait = timeout->ToInt32(0);
                hold.unlock();
                auto& clock = platform::Clock::current();
                clock.sleepUntil(clock.deadlineAfter(std::chrono::milliseconds(wait)));
                KL_THROW(EKLTimeoutException, "test", "ScriptedStream");
            }
            if (script.replies.empty() || script.reads > 10000)
                KL_THROW(EKLTimeoutException, "test", "ScriptedStream");
            Bytes bytes = script.replies.front();
            if (!script.repeat)
                script.replies.pop_front();
            int n = std::min<int>(size, static_cast<int>(bytes.size()));
            std::copy(bytes.begin(), bytes.begin() + n, buffer);
            return n;
        }
        void Write(const unsigned char* data, int count) override
        {
            std::lock_guard<std::mutex> hold(script.lock);
            script.written.emplace_back(data, data + count);
            script.writtenAt.push_back(platform::Clock::current().now());
            CKLModuleParam* to = self->GetParams()->GetAt("toAddress");
            script.to.push_back(to ? static_cast<const char*>(to->ToString("")) : "");
            script.wroteOnce.notify_all();
        }
        void Flush() override {}
        void Seek(int) override {}
        int GetDataLength() override { return 0; }
        void Clear() override {}
        const char* GetStreamType() const override { return "Scripted"; }
        void Destroy() override {}

        StreamScript& script;
        CKLModuleInstance* self = nullptr;
        bool open = false;
    };
    explicit ScriptedStreamModule(StreamScript& script) : script(script) {}
    StreamScript& script;

protected:
    IKLModInstanceIF* onNew() override { return new Object(script); }
    void onDelete(IKLModInstanceIF* object) override { delete object; }
};

// A framework started from definition files given as text ("KLPC.xml" and any others), with the
// scripted stream modules registered and the module mapping `mapping` read afterwards, so that the
// mapping's instances may use "TestStream" and "OtherStream".
struct ProtocolFramework {
    explicit ProtocolFramework(const std::string& klpc, const std::string& mapping,
                               std::vector<std::pair<std::string, std::string>> files = {})
        : folder(withKlpc(klpc, std::move(files)))
    {
        folder.Configure(config);
        config.SetModuleLibraries(&CKLCMApi::InitializeModuleLibraries);
        api.Initialize(&config, nullptr);
        api.AddModuleStaticLibrary("TestStream", new ScriptedStreamModule(script));
        api.AddModuleStaticLibrary("OtherStream", new ScriptedStreamModule(other));
        document = parseXml("<ModuleMapping>" + mapping + "</ModuleMapping>");
        controller.AnalyzeModuleMapping(document->GetRootElement());
        target = api.CreateTarget();
    }
    ~ProtocolFramework()
    {
        if (target)
            target->Destroy(true);
        api.Terminate();
    }
    CKLProperty* at(const char* path) { return target->GetRootProperty()->PathToProperty(path, true); }
    // Delivers every queued record.
    void dispatchAll()
    {
        while (api.DispatchCallback(0)) {
        }
    }

    static std::vector<std::pair<std::string, std::string>> withKlpc(const std::string& klpc,
                                                                     std::vector<std::pair<std::string, std::string>> files)
    {
        files.insert(files.begin(), {"KLPC.xml", klpc});
        return files;
    }

    StreamScript script;
    // The script of "OtherStream", a second scripted stream module for a second path.
    StreamScript other;
    DefinitionFolder folder;
    CKLCMApiConfig config;
    CKLCMApi api;
    CKLModuleController& controller = *api.getModuleController();
    std::unique_ptr<CKLXmlDocument> document;
    CKLTarget* target = nullptr;
};

// One chain of a function kept across calls, so a "Send" can be followed by a "Recv" on the same
// protocol instance.
class Chain {
public:
    Chain(ProtocolFramework& framework, const char* function, CKLModuleParamCollection* params = nullptr)
        : m_root(framework.controller.CreateModuleInstance(framework.target, function, params))
    {
        EXPECT_NE(m_root, nullptr) << function;
        if (m_root)
            m_root->GetParams()->SetModuleController(&framework.controller);
    }
    ~Chain()
    {
        if (m_root)
            m_root->Destroy();
    }
    Chain(const Chain&) = delete;
    Chain& operator=(const Chain&) = delete;
    CKLModuleInstance* operator->() const { return m_root; }
    CKLModuleInstance* get() const { return m_root; }
    // Runs `method` on the packet list `list`.
    void call(const char* method, const char* list)
    {
        CKLModuleParamCollection* params = m_root->GetParams();
        params->SetMethodName(method);
        params->GetParam("packetListName", true)->Set(CKLString(list));
        m_root->CallMethod();
    }

private:
    CKLModuleInstance* m_root;
};

// Advances the virtual clock by `step` whenever at least `waiters` threads wait on it, until `done`
// holds; waiting for all of a test's threads keeps each one's timeline exact.
template <typename F>
void driveUntil(platform::ScopedVirtualClock& clock, F&& done, std::chrono::milliseconds step, size_t waiters = 1)
{
    while (!done()) {
        if (clock->waiterCount() >= waiters)
            clock->advance(step);
        else
            std::this_thread::yield();
    }
}

// Destroys a top-level instance whose threads may wait on the virtual clock, driving it meanwhile.
inline void destroyDriving(platform::ScopedVirtualClock& clock, CKLModuleInstance* instance)
{
    auto destroying = std::async(std::launch::async, [instance] { instance->Destroy(); });
    driveUntil(clock, [&] { return destroying.wait_for(std::chrono::seconds(0)) == std::future_status::ready; },
               std::chrono::milliseconds(50));
    destroying.get();
}
