// Start-up check.
#include <netsetup/managers/CHBKProcessCheck.h>

#include <netsetup/core/CKLFileUtility.h>
#include <netsetup/core/CKLLocalizeUtility.h>
#include <netsetup/core/OSVersion.h>

#include <sys/stat.h>

namespace {
// The settings file and the fixed properties, then the communication definitions: the binary
// container alone, or the four files of the XML form.
constexpr const char* kRequired[] = {"klres300.dat", "klres304.dat", "klres200.dat", "klres201.dat",
                                     "klres202.dat", "klres203.dat", "klres206.dat"};
}

int CHBKProcessCheck::StartCheck(const char* resourceSetName, const char* uiSetName)
{
    m_resourceSetName = resourceSetName ? resourceSetName : "";
    m_uiSetName = uiSetName ? uiSetName : "";
    if (!IsResourceFiles())
        return 20;
    if (!IsAvailableOSVersion())
        return 21;
    return 0;
}

void CHBKProcessCheck::End()
{
    char path[1024];
    MakeLockFilePath(m_lockName, path, sizeof path);
    // A link or a folder under that name is not ours to remove.
    struct stat status;
    if (::lstat(path, &status) != 0 || !S_ISREG(status.st_mode))
        return;
    CKLProcessStartCheck::End(m_lockName, false);
}

bool CHBKProcessCheck::IsAvailableOSVersion() { return OSVersion() > 100410; }

CKLString CHBKProcessCheck::GetSettingsFolder() const
{
    if (m_settingsFolder.GetLength() > 0)
        return m_settingsFolder;
    return CKLFileUtility::MakeFilePath(CKLFileUtility::GetDefaultResourcePath(), "Settings");
}

void CHBKProcessCheck::checkLocalized(const CKLString& root, std::vector<RequiredFile>& files)
{
    CKLLocalizeUtility localize;
    localize.SetRootPath(root);
    localize.SetDefaultFolder("Default");
    CKLString defaultFolder = CKLFileUtility::MakeFilePath(root, "Default");
    defaultFolder += "/";
    CKLString localized = localize.GetLocalizePath("");
    if (localized.CompareNoCase(defaultFolder) != 0)
        checkExistFiles(localized, files);
    checkExistFiles(defaultFolder, files);
}

bool CHBKProcessCheck::IsResourceFiles()
{
    std::vector<RequiredFile> files;
    for (const char* name : kRequired)
        files.push_back({name, false});
    CKLString settings = GetSettingsFolder();
    checkLocalized(CKLFileUtility::MakeFilePath(CKLFileUtility::MakeFilePath(settings, "Strings"), m_resourceSetName),
                   files);
    checkLocalized(CKLFileUtility::MakeFilePath(CKLFileUtility::MakeFilePath(settings, "UI"), m_uiSetName), files);
    CKLString framework = CKLFileUtility::MakeFilePath(settings, "Framework");
    framework += "/";
    checkExistFiles(framework, files);
    return checkFindResourceFiles(files);
}

void CHBKProcessCheck::checkExistFiles(const char* folder, std::vector<RequiredFile>& files)
{
    for (RequiredFile& file : files) {
        if (file.found)
            continue;
        CKLString path(folder);
        path += file.name;
        file.found = CKLFileUtility::IsExist(path, KLFU_EXIST_ANY);
    }
}

bool CHBKProcessCheck::checkFindResourceFiles(const std::vector<RequiredFile>& files) const
{
    auto found = [&](const char* name) {
        for (const RequiredFile& file : files)
            if (CKLString(file.name) == name)
                return file.found;
        return false;
    };
    if (!found("klres300.dat") || !found("klres304.dat"))
        return false;
    return found("klres200.dat") ||
           (found("klres201.dat") && found("klres202.dat") && found("klres203.dat") && found("klres206.dat"));
}
