// Helpers the engine's module and protocol tests share: XML documents from text, definition files
// in a scratch folder, and checking that a body raises an engine exception of one type.
#pragma once

#include <netsetup/core/CKLMemoryStream.h>
#include <netsetup/core/CKLLocalizeUtility.h>
#include <netsetup/core/EKLException.h>
#include <netsetup/modules/CKLCMApiConfig.h>
#include <netsetup/xml-script/CKLXmlDocument.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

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

// Definition files in a fresh folder with a file list "List.xml" naming them in order (".scr"
// files as scripts); Write replaces one. Removed with the object.
class DefinitionFolder {
public:
    explicit DefinitionFolder(const std::vector<std::pair<std::string, std::string>>& files)
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "klmod-XXXXXX").string();
        m_root = mkdtemp(pattern.data());
        std::filesystem::create_directories(m_root / "base");
        std::string list = "<FileList>";
        for (const auto& [name, text] : files) {
            Write(name, text);
            bool script = name.size() > 4 && name.substr(name.size() - 4) == ".scr";
            list += "<File name=\"" + name + "\" type=\"" + (script ? "script" : "xml") + "\"/>";
        }
        Write("List.xml", list + "</FileList>");
    }
    ~DefinitionFolder() { std::filesystem::remove_all(m_root); }
    void Write(const std::string& name, const std::string& text) { std::ofstream(m_root / "base" / name) << text; }
    std::string Path(const std::string& name) const { return (m_root / "base" / name).string(); }
    // Points the configuration's path info and file-list name here.
    void Configure(CKLCMApiConfig& config) const
    {
        CKLLocalizeUtility paths;
        paths.SetRootPath(m_root.string().c_str());
        paths.SetDefaultFolder("base");
        config.SetPathInfo(paths);
        config.SetFileListName("List.xml");
    }

private:
    std::filesystem::path m_root;
};
