// A module driver for tests that records what the framework asks of it and of its instances.
#pragma once

#include <netsetup/core/EKLException.h>
#include <netsetup/modules/CKLModule.h>
#include <netsetup/modules/IKLModInstanceIF.h>

#include <string>
#include <vector>

class RecordingModule : public CKLModule {
public:
    struct Object : IKLModInstanceIF {
        explicit Object(RecordingModule& owner) : owner(owner) {}
        void CallMethod(CKLModuleInstance*, const char* method, CKLTarget*) override
        {
            owner.log.push_back(std::string("call ") + method);
        }
        void Stop(CKLModuleInstance*) override { owner.log.push_back("stop"); }
        RecordingModule& owner;
    };
    explicit RecordingModule(std::vector<std::string>& log, const char* tag) : log(log), tag(tag) {}
    ~RecordingModule() override { log.push_back(tag + " destroyed"); }
    bool failInitialize = false;
    std::vector<std::string>& log;
    std::string tag;

protected:
    void onInitialize() override
    {
        log.push_back(tag + " initialize");
        if (failInitialize)
            KL_THROW(EKLOpenException, "test", "RecordingModule", "definitions", 2);
    }
    void onTerminate() override { log.push_back(tag + " terminate"); }
    IKLModInstanceIF* onNew() override { return new Object(*this); }
    void onDelete(IKLModInstanceIF* object) override
    {
        log.push_back(tag + " delete instance");
        delete object;
    }
};
