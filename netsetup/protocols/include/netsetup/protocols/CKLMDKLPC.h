// The configuration protocol's module driver: the packet lists, packet formats, version map and
// key properties read from the protocol's definition document ("KLPC").
#pragma once

#include <netsetup/core/CKLString.h>
#include <netsetup/protocols/Forward.h>

#include <map>
#include <string>

class CKLMDKLPC {
public:
    CKLMDKLPC();
    virtual ~CKLMDKLPC();
    CKLMDKLPC(const CKLMDKLPC&) = delete;
    CKLMDKLPC& operator=(const CKLMDKLPC&) = delete;

    // Reads the definition document's root element; null leaves only the built-in version map.
    // A definition error propagates; what was read stays until Terminate.
    virtual void Initialize(CKLModuleController* controller, CKLXmlElement* root);
    // Frees the packet lists and formats; the version map and key properties stay.
    virtual void Terminate();
    virtual int GetPacketCount(const char* listName) const;
    virtual int StringToVersion(const char* text) const;
    virtual int ByteToVersion(unsigned char value) const;
    // Negative when a is older than b; -1 stands for an unknown version, newer than any other.
    static int CompareVersion(int a, int b);

    CKLPCPacketList* GetPacketList(const char* name) const;
    CKLPCPacketFormat* GetPacketFormat(const char* key) const;
    // The property path of a key property, empty when the table has none.
    CKLString GetKeyPropertyPath(const char* name) const;

private:
    void initVersionMap();
    void analyzesPacketList(CKLModuleController* controller, CKLXmlElement* element);
    void analyzesPacketFormat(CKLModuleController* controller, CKLXmlElement* element);
    void analyzesVersionMap(CKLXmlElement* element);

    std::map<std::string, CKLPCPacketList*> m_packetLists;
    std::map<std::string, CKLPCPacketFormat*> m_packetFormats;
    std::map<unsigned char, int> m_versionMap;
    std::map<std::string, std::string> m_keyProperties;
};
