// Module drivers for tests that record what the framework asks of them and of their instance
// objects, and a small framework fixture: a module API started without definitions, recording
// drivers registered under the built-in names and a module mapping read from text.
#pragma once

#include <testing/netsetup/EngineTestSupport.h>

#include <netsetup/core/EKLException.h>
#include <netsetup/modules/CKLCMApi.h>
#include <netsetup/modules/CKLModInstanceInfo.h>
#include <netsetup/modules/CKLModule.h>
#include <netsetup/modules/CKLModuleController.h>
#include <netsetup/modules/CKLModuleInstance.h>
#include <netsetup/modules/CKLModuleParamCollection.h>
#include <netsetup/modules/IKLModInstanceIF.h>
#include <netsetup/xml-script/CKLXmlElement.h>

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class RecordingModule : public CKLModule {
public:
    // Instances are stopped and destroyed from several threads at once in some tests; the drivers
    // of one framework share its log.
    void record(std::string line)
    {
        static std::mutex mutex;
        std::lock_guard lock(mutex);
        log.push_back(std::move(line));
    }
    struct Object : IKLModInstanceIF {
        explicit Object(RecordingModule& owner) : owner(owner) {}
        void DestroyInstance(CKLModuleInstance* instance, CKLModuleParamCollection* params) override
        {
            owner.record("destroy " + std::string(static_cast<const char*>(instance->GetName())));
            if (owner.onDestroy)
                owner.onDestroy(instance, params);
        }
        void CallMethod(CKLModuleInstance* instance, CKLModuleParamCollection* params) override
        {
            owner.record("call " + std::string(static_cast<const char*>(params->GetMethodName())));
            if (owner.onCall)
                owner.onCall(instance, params);
        }
        void Stop(CKLModuleInstance* instance, CKLModuleParamCollection* params) override
        {
            owner.record("stop " + std::string(static_cast<const char*>(instance->GetName())));
            if (owner.onStop)
                owner.onStop(instance, params);
        }
        RecordingModule& owner;
    };
    explicit RecordingModule(std::vector<std::string>& log, const char* tag, int packets = 0)
        : log(log), tag(tag), packets(packets)
    {
    }
    ~RecordingModule() override { record(tag + " destroyed"); }
    int GetPacketCount(const char*) const override { return packets; }
    bool failInitialize = false;
    std::vector<std::string>& log;
    std::string tag;
    int packets;
    std::function<void(CKLModuleInstance*, CKLModuleParamCollection*)> onCall;
    std::function<void(CKLModuleInstance*, CKLModuleParamCollection*)> onStop;
    std::function<void(CKLModuleInstance*, CKLModuleParamCollection*)> onDestroy;

protected:
    void onInitialize(CKLModuleParamCollection*) override
    {
        record(tag + " initialize");
        if (failInitialize)
            KL_THROW(EKLOpenException, "test", "RecordingModule", "definitions", 2);
    }
    void onTerminate(CKLModuleParamCollection*) override { record(tag + " terminate"); }
    IKLModInstanceIF* onNew() override { return new Object(*this); }
    void onDelete(IKLModInstanceIF* object) override
    {
        record(tag + " delete instance");
        delete object;
    }
};

// Registers a recording driver under the socket driver's name at start-up, where the engine registers
// its own drivers (they live in the protocol modules above this library), so that the module mapping
// read then can name it. For CKLCMApiConfig::SetModuleLibraries.
inline void registerRecordingSock(CKLCMApi& api)
{
    static std::vector<std::string> unread;
    api.AddModuleStaticLibrary("KLMDSock", new RecordingModule(unread, "sock"));
}

// A started framework whose "KLMDProbe" and "KLMDSock" are recording drivers (1 and 2 packets
// per list) and whose mapping is `body` inside a "ModuleMapping" root.
struct Framework {
    std::vector<std::string> log;
    CKLCMApi api;
    CKLModuleController& controller = *api.getModuleController();
    RecordingModule* probe = nullptr;
    RecordingModule* sock = nullptr;
    std::unique_ptr<CKLXmlDocument> document;

    explicit Framework(const std::string& body = "", CKLCMApiConfig* config = nullptr)
    {
        api.Initialize(config, nullptr);
        api.AddModuleStaticLibrary("KLMDProbe", probe = new RecordingModule(log, "probe", 1));
        api.AddModuleStaticLibrary("KLMDSock", sock = new RecordingModule(log, "sock", 2));
        document = parseXml("<ModuleMapping>" + body + "</ModuleMapping>");
        controller.AnalyzeModuleMapping(document->GetRootElement());
    }
    ~Framework() { api.Terminate(); }
    std::string constant(const char* name, const char* module, const char* instance)
    {
        CKLString value("<none>");
        controller.GetConst(name, value, module, instance);
        return static_cast<const char*>(value);
    }
};
