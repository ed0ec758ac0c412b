// A print session that also knows where its job goes: the current printer and the destination.
//
// The dialog's session data (PrintSession) stays as it is; this adds what the dialog decides beside it: the
// printer the user chose, the kind of destination (printer, file, fax, preview, a PDF workflow), the format
// of what is sent and, for a file, where it is written. Main thread only, like the dialog.
#pragma once

#include <platform/print/PrintSession.h>
#include <platform/print/Printer.h>

#include <cstdint>
#include <string>
#include <vector>

namespace platform::print {

class DestinationSession : public PrintSession {
public:
    enum class DestinationType : std::uint16_t { Printer = 1, File = 2, Fax = 3, Preview = 4, ProcessPDF = 5 };
    enum ErrorCode : std::int64_t { NoPrinter = 10, BadDestination = 11 };

    // None until a printer is chosen.
    const Ref<Printer>& currentPrinter() const { return m_printer; }
    // A session always has a printer once one was chosen: a null printer is refused (NoPrinter).
    Expected<void> setCurrentPrinter(Ref<Printer> printer);
    // Looks the queue up on the server and makes it the current printer; the printer's own errors.
    Expected<void> setCurrentPrinterWithIdentifier(std::string_view identifier);

    DestinationType destinationType() const { return m_type; }
    const std::string& destinationFormat() const { return m_format; }
    // The file URL of a File destination, or of the workflow that processes the PDF; "" otherwise.
    const std::string& destinationLocation() const { return m_location; }
    // BadDestination for a type out of range, a format the type cannot take, or a File or ProcessPDF
    // destination without a file URL.
    Expected<void> setDestination(std::uint16_t type, std::string format, std::string location);
    // The MIME types a destination of that type takes, preferred first; empty for an unknown type.
    static std::vector<std::string> outputFormats(std::uint16_t type);

    // The last error the dialog or a plug-in set on the session; 0 for none.
    std::int32_t error() const { return m_error; }
    void setError(std::int32_t error) { m_error = error; }

private:
    Ref<Printer> m_printer;
    DestinationType m_type = DestinationType::Printer;
    std::string m_format = "application/pdf";
    std::string m_location;
    std::int32_t m_error = 0;
};

} // namespace platform::print
