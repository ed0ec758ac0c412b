// Helpers the engine's module and protocol tests share: XML documents from text, and checking
// that a body raises an engine exception of one type.
#pragma once

#include <netsetup/core/CKLMemoryStream.h>
#include <netsetup/core/EKLException.h>
#include <netsetup/xml-script/CKLXmlDocument.h>

#include <memory>
#include <string>

inline std::unique_ptr<CKLXmlDocument> parseXml(const std::string& text)
{
    CKLMemoryStream stream;
    stream.Open(KL_OPEN_MODE_WRITE);
    stream.Write(reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
    stream.Close();
    auto document = std::make_unique<CKLXmlDocument>();
    document->Load(stream);
    return document;
}

// Runs `body` and reports whether it raised an engine exception of type E (which it releases).
template <typename E, typename F> bool raises(F&& body)
{
    try {
        body();
    } catch (E* e) {
        e->Destroy();
        return true;
    } catch (EKLException* e) {
        e->Destroy();
        return false;
    }
    return false;
}
