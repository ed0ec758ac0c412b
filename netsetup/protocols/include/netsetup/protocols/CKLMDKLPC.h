// The configuration protocol's module driver ("KLMDKLPC"): when the controller initialises it, it
// reads the protocol's definition document ("KLPC") into its packet lists, packet formats,
// version map and key properties, which the CKLPC instance objects it makes read directly.
#pragma once

#include <netsetup/core/CKLString.h>
#include <netsetup/modules/CKLModule.h>
#include <netsetup/protocols/Forward.h>

#include <map>
#include <string>

class CKLMDKLPC : public virtual CKLModule {
public:
    CKLMDKLPC();
    ~CKLMDKLPC() override;

    int GetPacketCount(const char* listName) const override;
    virtual int StringToVersion(const char* text) const;
    virtual int ByteToVersion(unsigned char value) const;
    // Negative when a is older than b; -1 stands for an unknown version, newer than any other.
    static int CompareVersion(int a, int b);

    CKLPCPacketList* GetPacketList(const char* name) const;
    CKLPCPacketFormat* GetPacketFormat(const char* key) const;
    // The property path of a key property, empty when the table has none.
    CKLString GetKeyPropertyPath(const char* name) const;

    // Reads the children of the definition document's root element; null leaves only the built-in
    // version map. A definition error propagates; what was read stays until onTerminate.
    void AnalyzesDefinitions(CKLModuleController* controller, CKLXmlElement* root);

protected:
    void onInitialize(CKLModuleParamCollection* params) override;
    // Frees the packet lists and formats; the version map and key properties stay.
    void onTerminate(CKLModuleParamCollection* params) override;
    IKLModInstanceIF* onNew() override;
    void onDelete(IKLModInstanceIF* object) override;

private:
    void freeTables();
    void initVersionMap();
    void analyzesPacketList(CKLModuleController* controller, CKLXmlElement* element);
    void analyzesPacketFormat(CKLModuleController* controller, CKLXmlElement* element);
    void analyzesVersionMap(CKLXmlElement* element);

    std::map<std::string, CKLPCPacketList*> m_packetLists;
    std::map<std::string, CKLPCPacketFormat*> m_packetFormats;
    std::map<unsigned char, int> m_versionMap;
    std::map<std::string, std::string> m_keyProperties;
};
