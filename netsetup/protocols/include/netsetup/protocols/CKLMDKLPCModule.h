// The configuration protocol as a module of the module framework: its driver reads the
// protocol's definitions when the controller initialises it, and each instance object sends
// packet lists through the first instance chained below it, which must be a transport.
//
// Methods: "Request", "Send" (no reply is awaited) and "Recv" run the packet list named by the
// instance object's packet-list name; any other method name is taken as a packet list to
// request. An unknown packet list is a quiet no-op.
#pragma once

#include <netsetup/modules/CKLModule.h>
#include <netsetup/modules/IKLModInstanceIF.h>
#include <netsetup/protocols/CKLMDKLPC.h>
#include <netsetup/protocols/CKLPC.h>

#include <string>

class CKLPCModInstance : public IKLModInstanceIF {
public:
    explicit CKLPCModInstance(CKLMDKLPC* driver) : m_pc(driver) {}
    void CallMethod(CKLModuleInstance* instance, const char* method, CKLTarget* target) override;
    CKLPC& GetPC() { return m_pc; }
    void SetPacketListName(const char* name) { m_listName = name ? name : ""; }

private:
    CKLPC m_pc;
    std::string m_listName;
};

class CKLMDKLPCModule : public CKLModule {
public:
    // `root` (the "KLPC" document's root element) is borrowed and read at each Initialize.
    explicit CKLMDKLPCModule(CKLXmlElement* root) : m_root(root) {}
    CKLMDKLPC& GetDriver() { return m_driver; }
    int GetPacketCount(const char* listName) const override { return m_driver.GetPacketCount(listName); }

protected:
    void onInitialize() override { m_driver.Initialize(nullptr, m_root); }
    void onTerminate() override { m_driver.Terminate(); }
    IKLModInstanceIF* onNew() override { return new CKLPCModInstance(&m_driver); }
    void onDelete(IKLModInstanceIF* object) override { delete object; }

private:
    CKLXmlElement* m_root;
    CKLMDKLPC m_driver;
};
