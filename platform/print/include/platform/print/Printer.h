// A print queue of the CUPS server as the print dialog sees its printer.
//
// A Printer is a snapshot of the queue's attributes, read once from the server when it is made; it does
// not follow later changes of the queue. Its identifier is the queue's name. A pool (a CUPS class) is a
// printer whose members are other queues. Main thread only, like the dialog.
#pragma once

#include <platform/core/Error.h>
#include <platform/core/Object.h>
#include <platform/print/PpdFile.h>

#include <chrono>
#include <memory>
#include <utility>
#include <string>
#include <string_view>
#include <vector>

namespace platform::print {

class Printer : public Object {
public:
    static constexpr std::string_view errorDomain = "platform.print.printer";
    enum ErrorCode : std::int64_t { NoSuchPrinter = 1, ServerUnavailable = 2, NoPPD = 3, JobRefused = 4 };
    // The IPP printer states.
    enum class State { Idle = 3, Processing = 4, Stopped = 5 };

    // Asks the server (the one cupsSetServer or $CUPS_SERVER names) for the queue `identifier`.
    // NoSuchPrinter when the server knows no such queue or the name is empty or malformed;
    // ServerUnavailable when the server cannot be reached.
    static Expected<Ref<Printer>> fromIdentifier(std::string_view identifier);
    // A printer of no queue (empty identifier), for laying out pages when no printer is at hand.
    static Ref<Printer> generic();

    const std::string& identifier() const { return m_identifier; }
    // The queue's description, or its identifier when it has none.
    const std::string& name() const { return m_name; }
    const std::string& makeAndModel() const { return m_makeAndModel; }
    const std::string& location() const { return m_location; }
    // Where the jobs go: the device URI of a local queue, the remote queue's URI for a remote one.
    const std::string& deviceURI() const { return m_deviceURI; }
    // The queue's own URI on the server (ipp://host/printers/name).
    const std::string& queueURI() const { return m_queueURI; }
    // The host in the queue URI; "" when it has none.
    std::string hostName() const;
    State state() const { return m_state; }
    bool isRemote() const { return m_remote; }
    bool isShared() const { return m_shared; }
    bool isPool() const { return m_pool; }
    // The queues of a pool; empty for a printer.
    const std::vector<std::string>& poolMembers() const { return m_poolMembers; }
    // Whether the server names this queue its default.
    bool isDefault() const;

    struct Resolution {
        int horizontal = 0; // dots per inch
        int vertical = 0;
    };
    // The resolutions the queue offers, as its server lists them.
    const std::vector<Resolution>& resolutions() const { return m_resolutions; }
    // The MIME types the queue takes for a document.
    const std::vector<std::string>& documentFormats() const { return m_documentFormats; }
    // Sends the file at `path` (of MIME type `format`, "" to let the server tell) as one job; the job's
    // number. JobRefused with the server's message when it takes no job, NoSuchPrinter for a printer of
    // no queue.
    Expected<int> printFile(const std::string& path, const std::string& format, const std::string& title) const;
    // The same with job options (name and value, as "lp -o" takes them), in their order; a later option
    // of the same name wins.
    using JobOptionList = std::vector<std::pair<std::string, std::string>>;
    Expected<int> printFile(const std::string& path, const std::string& format, const std::string& title,
        const JobOptionList& options) const;
    // Sends `command` to the queue as a command job ("application/vnd.cups-command"), which the queue's
    // command filter carries out; the job's number. JobRefused when the server takes no job or the command
    // is empty or holds a line break.
    Expected<int> sendCommand(std::string_view command, const std::string& title) const;

    // The queue's state as the server holds it now, not the snapshot above.
    struct LiveState {
        State state = State::Idle;
        // "printer-state-reasons" in the server's order; "none" is left out.
        std::vector<std::string> reasons;
    };
    // Asks the server anew, waiting at most `timeout` (whole seconds; at least one) for its answer.
    // ServerUnavailable when it does not answer in time, NoSuchPrinter when it knows no such queue.
    Expected<LiveState> liveState(std::chrono::seconds timeout = std::chrono::seconds(10)) const;

    // The queue's PPD, opened from a private copy that is deleted again; NoPPD when it has none. Its
    // defaults are those the server keeps (what "lpadmin -o" sets).
    Expected<std::unique_ptr<PpdFile>> openPPD() const;
    // The options saved for the queue's jobs, as the print system lays them over the PPD's defaults: the
    // server's job defaults and the user's own (lpoptions). None for a printer of no queue or when the
    // server cannot be asked.
    JobOptionList savedOptions() const;
    // The papers of the queue's PPD (PpdFile::papers), read anew from the server on every call; NoPPD as
    // openPPD gives it.
    Expected<std::vector<Ref<Paper>>> paperList() const;

private:
    std::string m_identifier, m_name, m_makeAndModel, m_location, m_deviceURI, m_queueURI;
    State m_state = State::Idle;
    bool m_remote = false, m_shared = false, m_pool = false;
    std::vector<std::string> m_poolMembers;
    std::vector<std::string> m_documentFormats;
    std::vector<Resolution> m_resolutions;
};

} // namespace platform::print
