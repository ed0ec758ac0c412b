/*
 * Describes a CUPS queue as a Printer and sends it jobs and commands. fromIdentifier fills the
 * members from one server reply, and nothing here refreshes them later; liveState asks again and
 * returns its answer apart. The calls that reach the queue go by m_identifier, which is empty for
 * a printer from generic, so they refuse such a printer or return an empty result. The CUPS error
 * text belongs to the latest request, so it has to be read before another one is made.
 */
#include <platform/print/Printer.h>

#include <cups/cups.h>

#include <algorithm>
#include <memory>

namespace platform::print {

namespace {

Error printerError(Printer::ErrorCode code, std::string message)
{
    return Error(std::string(Printer::errorDomain), code, std::move(message));
}

// CUPS queue names: printable, no blank, '/', '#' or quote, at most 127 bytes.
bool isQueueName(std::string_view name)
{
    if (name.empty() || name.size() > 127)
        return false;
    // Read as unsigned, the bytes of a UTF-8 name lie above 0x7f and pass. As negative chars they
    // would fail the test against ' '.
    for (unsigned char c : name) {
        if (c <= ' ' || c == 0x7f || c == '/' || c == '#' || c == '\\' || c == '\'' || c == '"')
            return false;
    }
    return true;
}

// IPP_TAG_ZERO accepts the attribute whatever its type. A missing attribute and one without a
// string both give "", so callers need no null check.
std::string text(ipp_t* response, const char* name)
{
    ipp_attribute_t* attribute = ippFindAttribute(response, name, IPP_TAG_ZERO);
    const char* value = attribute ? ippGetString(attribute, 0, nullptr) : nullptr;
    return value ? value : "";
}

} // namespace

// Attributes absent from the reply leave the member at its initial value, or at a fallback for the
// identifier and the name; they are no error.
Expected<Ref<Printer>> Printer::fromIdentifier(std::string_view identifier)
{
    if (!isQueueName(identifier))
        return printerError(NoSuchPrinter, "\"" + std::string(identifier) + "\" is no queue name");
    std::string name(identifier);
    char uri[HTTP_MAX_URI];
    // The coding flag percent-encodes special characters in the queue name: "a%b" is sent as
    // "/printers/a%25b".
    httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", ippPort(), "/printers/%s",
        name.c_str());
    ipp_t* request = ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri);
    // The server is asked for these attributes alone, so a new one read below has to be added here
    // as well.
    static const char* const wanted[] = { "printer-name", "printer-info", "printer-make-and-model",
        "printer-location", "device-uri", "printer-uri-supported", "printer-state", "printer-type",
        "printer-is-shared", "member-names", "document-format-supported",
        "printer-resolution-supported" };
    ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes",
        static_cast<int>(std::size(wanted)), nullptr, wanted);
    // cupsDoRequest frees the request whether or not it succeeds. The response belongs to this
    // function, so each way out from here on deletes it; ippDelete accepts null.
    ipp_t* response = cupsDoRequest(CUPS_HTTP_DEFAULT, request, "/");
    ipp_status_t status = cupsLastError();
    // IPP success codes run up to OK_CONFLICTING, so a reply that merely ignored or replaced some
    // attributes is still used.
    if (!response || status > IPP_STATUS_OK_CONFLICTING) {
        ippDelete(response);
        // Kept apart from the other failures so that a caller can tell a wrong name from a server
        // that gives no usable answer.
        if (status == IPP_STATUS_ERROR_NOT_FOUND)
            return printerError(NoSuchPrinter, "no queue \"" + name + "\"");
        return printerError(ServerUnavailable, std::string("the print server did not answer: ") + cupsLastErrorString());
    }

    auto printer = makeRef<Printer>();
    printer->m_identifier = text(response, "printer-name");
    // The server's spelling of the name wins over the one asked for, which steps in only when the
    // reply has none.
    if (printer->m_identifier.empty())
        printer->m_identifier = name;
    printer->m_name = text(response, "printer-info");
    if (printer->m_name.empty())
        printer->m_name = printer->m_identifier;
    printer->m_makeAndModel = text(response, "printer-make-and-model");
    printer->m_location = text(response, "printer-location");
    printer->m_deviceURI = text(response, "device-uri");
    printer->m_queueURI = text(response, "printer-uri-supported");
    if (ipp_attribute_t* state = ippFindAttribute(response, "printer-state", IPP_TAG_ENUM)) {
        int value = ippGetInteger(state, 0);
        // IPP defines 3 as idle, 4 as processing and 5 as stopped. The range check keeps another
        // number from being cast into State.
        if (value >= 3 && value <= 5)
            printer->m_state = static_cast<State>(value);
    }
    if (ipp_attribute_t* type = ippFindAttribute(response, "printer-type", IPP_TAG_ENUM)) {
        int value = ippGetInteger(type, 0);
        // printer-type is a mask of bits, so each property is tested on its own; a class is a
        // queue that passes jobs on to its members.
        printer->m_remote = (value & CUPS_PRINTER_REMOTE) != 0;
        printer->m_pool = (value & CUPS_PRINTER_CLASS) != 0;
    }
    if (ipp_attribute_t* shared = ippFindAttribute(response, "printer-is-shared", IPP_TAG_BOOLEAN))
        printer->m_shared = ippGetBoolean(shared, 0) != 0;
    if (ipp_attribute_t* members = ippFindAttribute(response, "member-names", IPP_TAG_NAME)) {
        for (int i = 0, count = ippGetCount(members); i < count; ++i) {
            if (const char* member = ippGetString(members, i, nullptr))
                printer->m_poolMembers.emplace_back(member);
        }
    }
    if (ipp_attribute_t* formats = ippFindAttribute(response, "document-format-supported", IPP_TAG_MIMETYPE)) {
        for (int i = 0, count = ippGetCount(formats); i < count; ++i) {
            if (const char* format = ippGetString(formats, i, nullptr))
                printer->m_documentFormats.emplace_back(format);
        }
    }
    if (ipp_attribute_t* resolutions = ippFindAttribute(response, "printer-resolution-supported", IPP_TAG_RESOLUTION)) {
        for (int i = 0, count = ippGetCount(resolutions); i < count; ++i) {
            int vertical = 0;
            ipp_res_t units = IPP_RES_PER_INCH;
            int horizontal = ippGetResolution(resolutions, i, &vertical, &units);
            // Resolutions are stored per inch. For 118 dots per centimetre, 118 * 2.54 + 0.5 =
            // 300.22, which the cast cuts to 300.
            if (units == IPP_RES_PER_CM) {
                horizontal = static_cast<int>(horizontal * 2.54 + 0.5);
                vertical = static_cast<int>(vertical * 2.54 + 0.5);
            }
            // A pair with a zero or negative side is dropped, so readers of m_resolutions can
            // divide by either number.
            if (horizontal > 0 && vertical > 0)
                printer->m_resolutions.push_back({ horizontal, vertical });
        }
    }
    ippDelete(response);
    return printer;
}

// Belongs to no queue: with the identifier left empty, printFile, sendCommand, liveState and
// openPPD return an error, and savedOptions an empty list.
Ref<Printer> Printer::generic()
{
    auto printer = makeRef<Printer>();
    printer->m_name = "Generic Printer";
    return printer;
}

std::string Printer::hostName() const
{
    char scheme[32], user[256], host[256], resource[1024];
    int port = 0;
    if (httpSeparateURI(HTTP_URI_CODING_ALL, m_queueURI.c_str(), scheme, sizeof scheme, user, sizeof user, host,
            sizeof host, &port, resource, sizeof resource)
        < HTTP_URI_STATUS_OK)
        return "";
    return host;
}

bool Printer::isDefault() const
{
    // Looked up on each call, so the answer follows a change of default. The name is null when
    // there is no default printer.
    const char* name = cupsGetDefault2(CUPS_HTTP_DEFAULT);
    return name && m_identifier == name;
}

Expected<int> Printer::printFile(const std::string& path, const std::string& format, const std::string& title) const
{
    return printFile(path, format, title, {});
}

Expected<int> Printer::printFile(const std::string& path, const std::string& format, const std::string& title,
    const JobOptionList& jobOptions) const
{
    if (m_identifier.empty())
        return printerError(NoSuchPrinter, "a printer of no queue takes no job");
    int options = 0;
    cups_option_t* list = nullptr;
    for (const auto& [name, value] : jobOptions)
        options = cupsAddOption(name.c_str(), value.c_str(), options, &list);
    // Added after the job's options because cupsAddOption replaces an equal name: a format given
    // here beats a "document-format" in jobOptions, and an empty one leaves that entry in force.
    if (!format.empty())
        options = cupsAddOption("document-format", format.c_str(), options, &list);
    int job = cupsPrintFile2(CUPS_HTTP_DEFAULT, m_identifier.c_str(), path.c_str(), title.c_str(), options, list);
    cupsFreeOptions(options, list);
    // Job numbers start at 1; CUPS returns 0 when the job was not taken.
    if (job <= 0)
        return printerError(JobRefused, cupsLastErrorString());
    return job;
}

// Sends the command as a job of its own: the job is created empty, then the command file is
// written into it as its one document. Returns the job number, which says that the server took the
// job and not that the printer has run it.
Expected<int> Printer::sendCommand(std::string_view command, const std::string& title) const
{
    if (m_identifier.empty())
        return printerError(NoSuchPrinter, "a printer of no queue takes no command");
    // A line break inside the command would add further lines, and so further commands, to the
    // file built below.
    if (command.empty() || command.find_first_of("\r\n") != std::string_view::npos)
        return printerError(JobRefused, "a printer command is one line of text");
    const int job = cupsCreateJob(CUPS_HTTP_DEFAULT, m_identifier.c_str(), title.c_str(), 0, nullptr);
    if (job <= 0)
        return printerError(JobRefused, std::string("the command job was not taken: ") + cupsLastErrorString());
    // The command file format: a marker line, then one command per line.
    const std::string file = "#CUPS-COMMAND\n" + std::string(command) + "\n";
    // The order is fixed: start, write, finish, and a failure skips the rest. The final 1 marks
    // this as the job's last document. Start and write report an HTTP status, but finish reports
    // an IPP one, hence the different test.
    if (cupsStartDocument(CUPS_HTTP_DEFAULT, m_identifier.c_str(), job, "command", CUPS_FORMAT_COMMAND, 1)
            != HTTP_STATUS_CONTINUE
        || cupsWriteRequestData(CUPS_HTTP_DEFAULT, file.data(), file.size()) != HTTP_STATUS_CONTINUE
        || cupsFinishDocument(CUPS_HTTP_DEFAULT, m_identifier.c_str()) > IPP_STATUS_OK_CONFLICTING) {
        // Saved first, because the cancel request replaces the last error. Without the cancel, the
        // job created above would stay behind without its document.
        const std::string message = cupsLastErrorString();
        cupsCancelJob2(CUPS_HTTP_DEFAULT, m_identifier.c_str(), job, 0);
        return printerError(JobRefused, "the command was not sent: " + message);
    }
    return job;
}

// Asks for the state now and leaves the printer's own m_state as it was. An empty reasons list
// means that the server gave none or answered "none".
Expected<Printer::LiveState> Printer::liveState(std::chrono::seconds timeout) const
{
    if (!isQueueName(m_identifier))
        return printerError(NoSuchPrinter, "a printer of no queue has no state");
    // A time-out of zero or less is raised to one second. The connection attempt takes it in
    // milliseconds, 1000 for that second, and the waits after it in seconds.
    const int seconds = static_cast<int>(std::max<std::chrono::seconds::rep>(timeout.count(), 1));
    // A connection of its own, so that the wait is bounded by this call's time-out alone.
    std::unique_ptr<http_t, void (*)(http_t*)> http(httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC,
                                                        cupsEncryption(), 1, seconds * 1000, nullptr),
        httpClose);
    if (!http)
        return printerError(ServerUnavailable, "the print server cannot be reached");
    httpSetTimeout(http.get(), seconds, nullptr, nullptr);
    char uri[HTTP_MAX_URI];
    httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", ippPort(), "/printers/%s",
        m_identifier.c_str());
    ipp_t* request = ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri);
    static const char* const wanted[] = { "printer-state", "printer-state-reasons" };
    ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes",
        static_cast<int>(std::size(wanted)), nullptr, wanted);
    ipp_t* response = cupsDoRequest(http.get(), request, "/");
    const ipp_status_t status = cupsLastError();
    if (!response || status > IPP_STATUS_OK_CONFLICTING) {
        ippDelete(response);
        if (status == IPP_STATUS_ERROR_NOT_FOUND)
            return printerError(NoSuchPrinter, "no queue \"" + m_identifier + "\"");
        return printerError(ServerUnavailable, std::string("the print server did not answer: ") + cupsLastErrorString());
    }
    LiveState live;
    if (ipp_attribute_t* state = ippFindAttribute(response, "printer-state", IPP_TAG_ENUM)) {
        const int value = ippGetInteger(state, 0);
        if (value >= 3 && value <= 5)
            live.state = static_cast<State>(value);
    }
    if (ipp_attribute_t* reasons = ippFindAttribute(response, "printer-state-reasons", IPP_TAG_ZERO)) {
        for (int i = 0, count = ippGetCount(reasons); i < count; ++i) {
            const char* reason = ippGetString(reasons, i, nullptr);
            // "none" is IPP's keyword for having no reason, so it is not passed on as one.
            if (reason && std::string_view(reason) != "none")
                live.reasons.emplace_back(reason);
        }
    }
    ippDelete(response);
    return live;
}

Expected<std::unique_ptr<PpdFile>> Printer::openPPD() const
{
    if (m_identifier.empty())
        return printerError(NoPPD, "a printer of no queue has no PPD");
    // No $PPD here: the dialog is no filter, so the copy always comes from the server.
    const char* const noEnvironment[] = { nullptr };
    auto copy = copyQueuePpd(m_identifier, noEnvironment);
    if (!copy)
        return printerError(NoPPD, "queue \"" + m_identifier + "\" has no PPD");
    std::string message;
    auto ppd = PpdFile::open(*copy, &message);
    // ppdOpenFile has read the whole file into memory by now, so the copy can go. Removing it
    // ahead of the check keeps a PPD that cannot be read from leaving its copy behind.
    removeQueuePpdCopy(*copy);
    if (!ppd)
        return printerError(NoPPD, "the PPD of \"" + m_identifier + "\" cannot be read: " + message);
    return ppd;
}

// Returns the options that CUPS has stored for this destination. An unknown queue gives an empty
// list, the same as a queue with nothing saved.
Printer::JobOptionList Printer::savedOptions() const
{
    JobOptionList options;
    if (m_identifier.empty())
        return options;
    cups_dest_t* dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, m_identifier.c_str(), nullptr);
    if (!dest)
        return options;
    for (int index = 0; index < dest->num_options; ++index)
        options.emplace_back(dest->options[index].name, dest->options[index].value);
    // Frees the names and values too, after the loop has copied them.
    cupsFreeDests(1, dest);
    return options;
}

// Fetches and parses the PPD anew on each call. The papers hold their own strings, so they outlive
// the PpdFile, which closes on return.
Expected<std::vector<Ref<Paper>>> Printer::paperList() const
{
    auto ppd = openPPD();
    if (!ppd)
        return ppd.error();
    return (*ppd)->papers();
}

} // namespace platform::print
