/*
 * Reads PPD files through libcups and makes private copies of queue PPDs. A PpdFile owns one open
 * PPD: open marks the defaults, markOptions lays choices over them, and chosenChoice and options
 * report the marks as they stand at the call. copyQueuePpd copies the PPD that the environment
 * names, or else the server's, and records the new path. removeQueuePpdCopy deletes recorded paths
 * only, so whoever asks for a copy has to hand its path back there.
 */
#include <platform/print/PpdFile.h>

#include <platform/print/FilterEnvironment.h>

#include <cups/cups.h>
#include <cups/ppd.h>

// libcups marks its whole PPD API deprecated, yet it is the only reader of PPD files and queue PPDs
// there is; this file is the one place that calls it.
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"

#include <cerrno>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::print {

namespace {

// A PPD larger than this is not a PPD of ours; refusing it keeps a copy from filling the disk.
constexpr off_t kMaxPpdSize = 64 * 1024 * 1024;

ppd_file_t* ppdOf(void* p) { return static_cast<ppd_file_t*>(p); }

// Guards the set in copies(); both functions that touch the set take this lock first.
std::mutex& copiesMutex()
{
    static std::mutex mutex;
    return mutex;
}

// Paths of the copies made by copyQueuePpd and not yet given to removeQueuePpdCopy.
std::set<std::string>& copies()
{
    static std::set<std::string> paths;
    return paths;
}

// Copies the regular file at `source` into a new private temporary file; returns its path.
std::optional<std::string> copyToTemporary(const std::string& source, const std::string& tempDir)
{
    int in = ::open(source.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0)
        return std::nullopt;
    struct stat st {};
    // Checking the open descriptor rather than the path means that the file examined is the file
    // read, even if the path is replaced meanwhile. A folder can be opened read-only, and it is
    // S_ISREG that turns it away.
    if (fstat(in, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > kMaxPpdSize) {
        ::close(in);
        return std::nullopt;
    }
    std::string pattern = tempDir + "/queue-ppd-XXXXXX";
    // mkstemp creates the file for its owner alone and writes the final name into pattern, which
    // is then the path returned.
    int out = mkstemp(pattern.data());
    if (out < 0) {
        ::close(in);
        return std::nullopt;
    }
    char buffer[64 * 1024];
    off_t total = 0;
    bool ok = true;
    for (;;) {
        ssize_t got = ::read(in, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        // Zero is the end of the file and the normal way out; a negative count is an error, and
        // the partial copy is deleted below.
        if (got <= 0) {
            ok = got == 0;
            break;
        }
        total += got;
        // Counted again during the copy, because the file may grow after fstat.
        if (total > kMaxPpdSize) {
            ok = false;
            break;
        }
        // write may take less than it is offered: if 40000 of 65536 bytes go out, the next round
        // offers the other 25536.
        for (ssize_t done = 0; done < got;) {
            ssize_t put = ::write(out, buffer + done, static_cast<size_t>(got - done));
            if (put < 0 && errno == EINTR)
                continue;
            if (put <= 0) {
                ok = false;
                break;
            }
            done += put;
        }
        if (!ok)
            break;
    }
    ::close(in);
    // close can be the first call to report a failed write, so its result decides too.
    if (::close(out) != 0)
        ok = false;
    if (!ok) {
        ::unlink(pattern.c_str());
        return std::nullopt;
    }
    return pattern;
}

} // namespace

// Returns null on failure; error may be null, and otherwise receives the CUPS status text and the
// line where reading stopped.
std::unique_ptr<PpdFile> PpdFile::open(const std::string& path, std::string* error)
{
    ppd_file_t* ppd = ppdOpenFile(path.c_str());
    if (!ppd) {
        if (error) {
            int line = 0;
            ppd_status_t status = ppdLastError(&line);
            *error = std::string(ppdErrorString(status)) + " (line " + std::to_string(line) + ")";
        }
        return nullptr;
    }
    // Gives chosenChoice and options an answer before markOptions has been called.
    ppdMarkDefaults(ppd);
    return std::unique_ptr<PpdFile>(new PpdFile(ppd));
}

PpdFile::~PpdFile() { ppdClose(ppdOf(m_ppd)); }

std::optional<PpdAttribute> PpdFile::findAttribute(const char* keyword, const char* specifier) const
{
    if (!keyword || !*keyword)
        return std::nullopt;
    // An empty specifier is passed as null, with which CUPS returns the keyword's first attribute
    // whatever its specifier.
    ppd_attr_t* attr = ppdFindAttr(ppdOf(m_ppd), keyword, specifier && *specifier ? specifier : nullptr);
    if (!attr)
        return std::nullopt;
    return PpdAttribute{attr->name, attr->spec, attr->value ? attr->value : ""};
}

std::string PpdFile::product() const
{
    const char* text = ppdOf(m_ppd)->product;
    return text ? text : "";
}

std::string PpdFile::modelName() const
{
    const char* text = ppdOf(m_ppd)->modelname;
    return text ? text : "";
}

// Keeps the PPD's order and silently leaves out sizes that Paper::make refuses, such as one whose
// sheet is 0 by 0.
std::vector<Ref<Paper>> PpdFile::papers() const
{
    ppd_file_t* ppd = ppdOf(m_ppd);
    ppd_option_t* option = ppdFindOption(ppd, "PageSize");
    std::vector<Ref<Paper>> papers;
    for (int index = 0; index < ppd->num_sizes; ++index) {
        const ppd_size_t& size = ppd->sizes[index];
        // CUPS lists "Custom" among the sizes of a PPD with variable paper sizes; it is no fixed
        // sheet.
        if (std::strcmp(size.name, "Custom") == 0)
            continue;
        ppd_choice_t* choice = option ? ppdFindChoice(option, size.name) : nullptr;
        // A size without an imageable area prints on the whole sheet.
        const bool hasArea = size.right != 0 || size.top != 0;
        // PPD areas are measured from the lower left corner, so the top and right margins are
        // differences: area "10 20 585 800" on a 595 by 842 sheet gives top 842 - 800 = 42, left
        // 10, bottom 20 and right 595 - 585 = 10.
        const Paper::Margins margins = hasArea
            ? Paper::Margins { size.length - size.top, size.left, size.bottom, size.width - size.right }
            : Paper::Margins {};
        auto paper = Paper::make(size.name, size.name, choice && choice->text[0] ? choice->text : size.name,
            size.width, size.length, margins, false);
        if (paper)
            papers.push_back(std::move(*paper));
    }
    return papers;
}

// Answers from the PPD's own default, which marking does not change; null or an unknown option
// gives "".
std::string PpdFile::defaultChoice(const char* option) const
{
    ppd_option_t* found = option ? ppdFindOption(ppdOf(m_ppd), option) : nullptr;
    return found ? found->defchoice : "";
}

std::string PpdFile::chosenChoice(const char* option) const
{
    ppd_choice_t* marked = option ? ppdFindMarkedChoice(ppdOf(m_ppd), option) : nullptr;
    return marked ? marked->choice : "";
}

// Earlier marks stay unless a pair replaces them. cupsAddOption overwrites a repeated name, so the
// last value given for it counts.
void PpdFile::markOptions(const std::vector<std::pair<std::string, std::string>>& options)
{
    cups_option_t* list = nullptr;
    int count = 0;
    for (const auto& [name, value] : options)
        count = cupsAddOption(name.c_str(), value.c_str(), count, &list);
    cupsMarkOptions(ppdOf(m_ppd), count, list);
    cupsFreeOptions(count, list);
}

namespace {

// A group's own options come before those of its subgroups, which are collected by recursion.
void collectOptions(const ppd_group_t& group, std::vector<PpdOption>& out)
{
    for (int index = 0; index < group.num_options; ++index) {
        const ppd_option_t& option = group.options[index];
        PpdOption entry { option.keyword, option.text[0] ? option.text : option.keyword, {}, "" };
        for (int at = 0; at < option.num_choices; ++at) {
            const ppd_choice_t& choice = option.choices[at];
            entry.choices.push_back({ choice.choice, choice.text[0] ? choice.text : choice.choice });
            // If several choices of one option are marked, the last one is reported.
            if (choice.marked)
                entry.chosen = choice.choice;
        }
        out.push_back(std::move(entry));
    }
    for (int index = 0; index < group.num_subgroups; ++index)
        collectOptions(group.subgroups[index], out);
}

} // namespace

std::vector<PpdOption> PpdFile::options() const
{
    std::vector<PpdOption> all;
    ppd_file_t* ppd = ppdOf(m_ppd);
    for (int index = 0; index < ppd->num_groups; ++index)
        collectOptions(ppd->groups[index], all);
    return all;
}

std::optional<std::string> copyQueuePpd(const std::string& queue, const char* const* envp)
{
    FilterEnvironment env(envp);
    // A job's own environment first; a caller without one (the application) uses its process's.
    std::string tempDir = env.get("TMPDIR").value_or("");
    if (const char* own = std::getenv("TMPDIR"); tempDir.empty() && own)
        tempDir = own;
    if (tempDir.empty())
        tempDir = "/tmp";

    std::optional<std::string> copy;
    // An empty PPD variable counts as unset. A named one is final: if its copy fails, the server
    // is not asked.
    if (auto named = env.get("PPD"); named && !named->empty()) {
        copy = copyToTemporary(*named, tempDir);
    } else if (!queue.empty()) {
        // The server's answer is a temporary file (or a link to the queue's PPD) that is ours to delete;
        // unlinking a link never touches what it points to.
        const char* served = cupsGetPPD(queue.c_str());
        if (served) {
            // cupsGetPPD returns a buffer that its next call overwrites, hence the copy of the
            // name.
            std::string servedPath(served);
            copy = copyToTemporary(servedPath, tempDir);
            ::unlink(servedPath.c_str());
        }
    }
    if (copy) {
        std::lock_guard lock(copiesMutex());
        copies().insert(*copy);
    }
    return copy;
}

bool removeQueuePpdCopy(const std::string& path)
{
    {
        std::lock_guard lock(copiesMutex());
        // Erasing under the lock lets just one of two calls for the same path go on to unlink. The
        // path stays forgotten even if unlink then fails.
        if (copies().erase(path) == 0)
            return false;
    }
    return ::unlink(path.c_str()) == 0;
}

} // namespace platform::print
