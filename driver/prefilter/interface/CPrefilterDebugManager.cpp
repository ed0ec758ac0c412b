// The prefilter's debug output and replay.
#include "interface/CPrefilterDebugManager.h"

#include "interface/CCalendarDate.h"

#include <driver/utility/CBuffer.h>
#include <driver/utility/CCFString.h>

#include <platform/core/File.h>
#include <platform/core/PropertyList.h>
#include <platform/core/SystemRoot.h>
#include <platform/core/Value.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// A recorded argument list is small; anything larger is not ours.
constexpr std::size_t kMaxRecordedArguments = 64;

// Checks the debug folder again on every call instead of keeping its path, so a folder that is
// removed or loses its permissions during the job yields an error and no path. On failure the
// output string is left alone.
DriverStatus pathIn(const char* file, CCFString* path)
{
    std::filesystem::path folder;
    DriverStatus status = CPrefilterDebugManager::GetDebugFolder(&folder);
    return status == kDriverNoErr ? path->Create((folder / file).c_str()) : status;
}

} // namespace

CPrefilterDebugManager::~CPrefilterDebugManager() { CleanupClass(); }

DriverStatus CPrefilterDebugManager::GetDebugFolder(std::filesystem::path* folder)
{
    auto path = platform::SystemRoot::tryResolve(kFolder);
    if (!path)
        return kDriverParamErr;
    struct stat info {};
    // lstat looks at the entry itself, so a link to a folder fails the S_ISDIR test. The owner
    // must be the effective user, and one write bit for group or others is enough to refuse: mode
    // 0755 passes, 0775 does not.
    if (::lstat(path->c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != ::geteuid()
        || (info.st_mode & (S_IWGRP | S_IWOTH)))
        return kDriverParamErr;
    *folder = *path;
    return kDriverNoErr;
}

DriverStatus CPrefilterDebugManager::OnInitialize(std::uint32_t argc, char** argv, char**)
{
    if (argc == 3) {
        // When no recording exists, the count stays 0 and the argument vector null.
        InitializeDebugSetting();
        m_borrowed = false;
        return kDriverNoErr;
    }
    m_count = argc;
    // The caller's vector is only pointed at, not copied, so it must outlive this object's use of
    // it. m_borrowed set to true below keeps CleanupClass from freeing it.
    m_arguments = argv;
    WriteArgumentParam();
    m_borrowed = true;
    return kDriverNoErr;
}

DriverStatus CPrefilterDebugManager::GetDebugSpoolFilePath(CCFString* path) const { return pathIn(kSpoolFile, path); }

DriverStatus CPrefilterDebugManager::GetDebugParameterPath(CCFString* path) const { return pathIn(kParameterFile, path); }

DriverStatus CPrefilterDebugManager::GetDebugOutputPDFFileName(CCFString* name) const
{
    std::filesystem::path folder;
    DriverStatus status = GetDebugFolder(&folder);
    CCFCalendar calendar;
    CCalendarDate date;
    if (status == kDriverNoErr)
        status = calendar.CreateWithIdentifier(CCFCalendar::kGregorian);
    if (status == kDriverNoErr)
        status = calendar.DecomposeCurrentAbsoluteTime(&date);
    if (status != kDriverNoErr)
        return status;
    char stamp[64];
    // Month 3, day 7 at 09:05:02 gives "0307_0905_02" after the year. The parts are zero-padded so
    // that names sort by time. There is no finer unit than the second.
    std::snprintf(stamp, sizeof stamp, "%4d_%02d%02d_%02d%02d_%02d", date.GetYear(), date.GetMonth(), date.GetDay(),
        date.GetHour(), date.GetMinute(), date.GetSecond());
    return name->Create((folder / stamp).c_str());
}

DriverStatus CPrefilterDebugManager::WriteArgumentParam()
{
    CCFString spool, parameter;
    DriverStatus status = GetDebugSpoolFilePath(&spool);
    if (status == kDriverNoErr)
        status = GetDebugParameterPath(&parameter);
    if (status != kDriverNoErr)
        return status;
    platform::Value arguments = platform::Value::array();
    for (std::uint32_t i = 0; i < m_count; ++i) {
        // Index 6 is the input file in the CUPS argument order. The spool copy's path is recorded
        // in its place, so a replay reads the PDF that CopySpoolPDFFile stored and does not need
        // the job's original file.
        if (i == 6)
            arguments.append(spool.GetUTF8());
        else
            arguments.append(std::string(m_arguments && m_arguments[i] ? m_arguments[i] : ""));
    }
    auto text = platform::PropertyList::write(platform::Value::dictionary({{"ArgumentArray", arguments}}),
        platform::PropertyListFormat::Xml);
    if (!text || !platform::File::writeAtomically(parameter.GetUTF8(), *text, 0600u))
        return kDriverParamErr;
    return kDriverNoErr;
}

DriverStatus CPrefilterDebugManager::InitializeDebugSetting()
{
    CCFString parameter;
    DriverStatus status = GetDebugParameterPath(&parameter);
    if (status != kDriverNoErr)
        return status;
    const std::string path = parameter.GetUTF8();
    struct stat info {};
    // No recording yet is not an error; the argument list simply stays as it was.
    if (::lstat(path.c_str(), &info) != 0)
        return kDriverNoErr;
    // A recording is a file of ours; a link planted under its name is not read.
    if (!S_ISREG(info.st_mode) || info.st_uid != ::geteuid())
        return kDriverParamErr;
    auto plist = platform::PropertyList::readFile(path);
    if (!plist || !plist->isDictionary())
        return kDriverParamErr;
    platform::Value array = plist->get("ArgumentArray");
    if (!array.isArray() || array.size() > kMaxRecordedArguments)
        return kDriverParamErr;
    // The old list is dropped only after the recording has passed every check, so a refused file
    // leaves it intact.
    CleanupClass();
    m_count = std::uint32_t(array.size());
    // One slot more than the count, zeroed by calloc, ends the list with a null pointer as in
    // argv: 7 arguments take 8 slots. The zeroed slots also let CleanupClass free a partly filled
    // list, since free accepts null.
    m_arguments = static_cast<char**>(std::calloc(m_count + 1, sizeof(char*)));
    if (!m_arguments) {
        m_count = 0;
        return kDriverMemFullErr;
    }
    // CleanupClass has just set this to true. It must be false before the loop, or strings already
    // allocated would not be freed after a failure midway.
    m_borrowed = false;
    for (std::uint32_t i = 0; i < m_count; ++i) {
        platform::Value item = array.at(i);
        // An item that is not a string becomes an empty argument, which keeps the positions of
        // those after it.
        std::string text = item.isString() ? item.asString() : std::string();
        // The extra zeroed byte is the terminator, as memcpy copies only the characters: "abc"
        // takes 4 bytes.
        m_arguments[i] = static_cast<char*>(std::calloc(text.size() + 1, 1));
        if (!m_arguments[i])
            return kDriverMemFullErr;
        std::memcpy(m_arguments[i], text.data(), text.size());
    }
    return kDriverNoErr;
}

DriverStatus CPrefilterDebugManager::CopySpoolPDFFile(const CBuffer* pdf)
{
    CCFString spool;
    if (!pdf || !pdf->GetBuffer() || GetDebugSpoolFilePath(&spool) != kDriverNoErr)
        return kDriverNoErr;
    (void)platform::File::writeAtomically(spool.GetUTF8(),
        std::string_view(reinterpret_cast<const char*>(pdf->GetBuffer()), pdf->GetSize()), 0600u);
    return kDriverNoErr;
}

void CPrefilterDebugManager::CleanupClass()
{
    // Frees only a list built by InitializeDebugSetting, whose vector and strings come from
    // calloc. Afterwards the object is back in its initial empty, borrowed state, so calling this
    // again is harmless.
    if (!m_borrowed && m_arguments) {
        for (std::uint32_t i = 0; i < m_count; ++i)
            std::free(m_arguments[i]);
        std::free(m_arguments);
    }
    m_arguments = nullptr;
    m_count = 0;
    m_borrowed = true;
}
