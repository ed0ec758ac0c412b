// A PPD file opened with the CUPS library, and the private copy of a queue's PPD that a filter works on.
#pragma once

#include <platform/core/Object.h>
#include <platform/print/Paper.h>

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace platform::print {

// One "*Keyword Specifier/Text: Value" line of an open PPD. The texts point into the PpdFile and stay valid
// while it is open.
struct PpdAttribute {
    const char* name = nullptr;
    const char* specifier = nullptr;
    const char* value = nullptr; // never null: an attribute without a value has ""
};

// One option a person chooses in a print dialog (a PickOne, PickMany or Boolean "*OpenUI" of the PPD),
// with its texts; `chosen` is the choice in force.
struct PpdOption {
    struct Choice {
        std::string name;
        std::string text;
    };
    std::string keyword;
    std::string text;
    std::vector<Choice> choices;
    std::string chosen;
};

// An open PPD: its attributes, papers and options, each option with the choice in force (its default,
// unless options were marked over it). Closing happens on destruction.
class PpdFile {
public:
    // Opens and parses the file, every option at its default. Returns null with a message in `error` (when
    // given) for a missing file or one the CUPS PPD parser refuses.
    static std::unique_ptr<PpdFile> open(const std::string& path, std::string* error = nullptr);
    ~PpdFile();
    PpdFile(const PpdFile&) = delete;
    PpdFile& operator=(const PpdFile&) = delete;

    // The first attribute of that keyword (and specifier, when one is given; a null or empty specifier matches any).
    std::optional<PpdAttribute> findAttribute(const char* keyword, const char* specifier = nullptr) const;
    // The *Product string with its quotes removed, "" when the PPD has none.
    std::string product() const;
    std::string modelName() const;
    // The papers of the page-size choices, in the PPD's order, each with its text and the margins of its
    // imageable area. Sizes the paper rules refuse (no area, no printable part) and the variable
    // custom-size entry are left out.
    std::vector<Ref<Paper>> papers() const;
    // The choice the PPD's "*Default<option>" names; "" when the PPD has no such option or names none.
    std::string defaultChoice(const char* option) const;
    // The choice in force: the default, or the one marked over it; "" when the PPD has no such option.
    std::string chosenChoice(const char* option) const;
    // Marks the choices as the print system does with a queue's saved options and a job's ("media=A6",
    // "NVIJ_REye=1"): the PPD's own options, and the standard ones it maps onto them; the rest is passed over.
    void markOptions(const std::vector<std::pair<std::string, std::string>>& options);
    // The options a person chooses, in the PPD's order (groups and their subgroups), each with its choice in force.
    std::vector<PpdOption> options() const;

private:
    explicit PpdFile(void* ppd) : m_ppd(ppd) {}
    void* m_ppd; // ppd_file_t*
};

// An open PPD as one reference-counted object: what a print dialog hands its plug-in as the queue's PPD
// (PlugInCallback::ppdFile), and the plug-in hands on to the driver data manager.
class OpenPpd final : public Object {
public:
    explicit OpenPpd(std::unique_ptr<PpdFile> file) : m_file(std::move(file)) {}
    const PpdFile& file() const { return *m_file; }

private:
    std::unique_ptr<PpdFile> m_file;
};

// The PPD of a print queue as a private temporary file that the caller may delete.
//
// A filter started by CUPS finds the queue's PPD named by $PPD; otherwise the CUPS server is asked for
// it. Either way the result is a fresh copy (mode 0600, in $TMPDIR or /tmp), never the queue's own PPD
// file, so deleting it cannot destroy the queue's configuration. Returns nothing when there is no PPD
// to be had (no $PPD and the server knows no such queue, or an unreadable or oversized file).
std::optional<std::string> copyQueuePpd(const std::string& queue, const char* const* envp);

// Deletes a file made by copyQueuePpd in this process; any other path is left alone and false returned.
bool removeQueuePpdCopy(const std::string& path);

} // namespace platform::print
