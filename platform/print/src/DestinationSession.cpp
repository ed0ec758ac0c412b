/*
 * Holds a print session's chosen printer and destination. Both setters finish their checks before
 * they write a member, so a refused call leaves the earlier choice in force. The table in
 * outputFormats decides which destination types exist and what each accepts, and setDestination
 * leans on it to reject a type, to pick a default format and to check a given one.
 */
#include <platform/print/DestinationSession.h>

#include <algorithm>

namespace platform::print {

namespace {

Error sessionError(std::int64_t code, std::string message)
{
    return Error(std::string(PrintSession::errorDomain), code, std::move(message));
}

} // namespace

Expected<void> DestinationSession::setCurrentPrinter(Ref<Printer> printer)
{
    if (!printer)
        return sessionError(NoPrinter, "no printer given");
    m_printer = std::move(printer);
    return {};
}

Expected<void> DestinationSession::setCurrentPrinterWithIdentifier(std::string_view identifier)
{
    auto printer = Printer::fromIdentifier(identifier);
    if (!printer)
        return printer.error();
    return setCurrentPrinter(std::move(*printer));
}

std::vector<std::string> DestinationSession::outputFormats(std::uint16_t type)
{
    // A number that matches no enumerator falls past the cases to the empty list, which
    // setDestination reads as an unknown type.
    switch (static_cast<DestinationType>(type)) {
    case DestinationType::Printer:
    case DestinationType::Fax:
    case DestinationType::File:
        return { "application/pdf", "application/postscript" };
    case DestinationType::Preview:
    case DestinationType::ProcessPDF:
        return { "application/pdf" };
    }
    return {};
}

Expected<void> DestinationSession::setDestination(std::uint16_t type, std::string format, std::string location)
{
    auto formats = outputFormats(type);
    if (formats.empty())
        return sessionError(BadDestination, "unknown destination type " + std::to_string(type));
    // The first entry is the default, so the order in outputFormats matters: a File destination
    // without a format becomes application/pdf.
    if (format.empty())
        format = formats.front();
    if (std::find(formats.begin(), formats.end(), format) == formats.end())
        return sessionError(BadDestination, "destination type " + std::to_string(type) + " takes no " + format);
    auto kind = static_cast<DestinationType>(type);
    const bool located = kind == DestinationType::File || kind == DestinationType::ProcessPDF;
    // Searching backwards from position 0 can match only at the start, so this is a prefix test:
    // "file:/tmp/a.pdf" passes and "/tmp/a.pdf" does not.
    if (located && location.rfind("file:/", 0) != 0)
        return sessionError(BadDestination, "a file or workflow destination needs a file URL");
    if (!located)
        location.clear();
    m_type = kind;
    m_format = std::move(format);
    m_location = std::move(location);
    return {};
}

} // namespace platform::print
