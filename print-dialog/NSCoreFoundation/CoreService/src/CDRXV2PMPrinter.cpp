/*
 * Wraps a platform Printer and answers questions about it, from names and resolutions to the live
 * queue state. One of the create methods attaches the printer; with none attached, the name, state
 * and command calls return kDRXMemFullErr and the yes-or-no calls return false. Work inside
 * drxStatus leaves through DRX_REQUIRE or DRX_CHECK, which turn a failed condition or call into
 * the returned status. Several calls also depend on the system version.
 */
#include <calderin/CDRXV2PMPrinter.h>

#include <calderin/CDRXV2PDEDataManager.h>
#include <calderin/UDRXV2Env.h>

#include <platform/core/URL.h>

using platform::print::Printer;

OSStatus CDRXV2PMPrinter::createPMPrinterWithPrinterID(std::string_view printerID)
{
    return drxStatus([&] {
        DRX_REQUIRE(UDRXV2Env::isAboveOSVersion(0x1040), kDRXParamErr);
        // The session's object goes before the printer is replaced, so an old session does not
        // stand beside a printer chosen by ID.
        if (mPrintSessionP)
            DRX_CHECK(mPrintSessionP->releasePMObject());
        auto printer = Printer::fromIdentifier(printerID);
        if (!printer) {
            // An unknown queue is not a failure: the old printer is dropped and the call ends
            // normally, so the caller must test getPMPrinter. Another error is reported, and the
            // printer attached before stays.
            DRX_REQUIRE(printer.error().code() == Printer::NoSuchPrinter, kDRXParamErr);
            DRX_CHECK(releasePMObject());
            return;
        }
        // The reference given up by leak() passes to this object, as in createGenericPrinter.
        attach(printer->leak(), false);
    });
}

OSStatus CDRXV2PMPrinter::createPMPrinterWithPrintSession(const platform::print::PrintSession* session)
{
    return drxStatus([&] {
        // The session member is never made, so there is nothing to carry the session in.
        if (!mPrintSessionP)
            return;
        mPrintSessionP->attach(session, true);
        DRX_CHECK(mPrintSessionP->getCurrentPrinter(*this));
    });
}

OSStatus CDRXV2PMPrinter::updatePMPrinter()
{
    // With no session there is nothing to refresh from, and the current printer stays.
    if (!mPrintSessionP)
        return kDRXNoErr;
    return createPMPrinterWithPrintSession(mPrintSessionP->getPMPrintSession());
}

OSStatus CDRXV2PMPrinter::createGenericPrinter()
{
    return drxStatus([&] {
        DRX_REQUIRE(UDRXV2Env::isAboveOSVersion(0x1050), kDRXParamErr);
        attach(Printer::generic().leak(), false);
    });
}

// Serves the text getters: text points to the Printer member function to read, so each getter only
// names its source. Empty text is an error, and out is written only on success.
OSStatus CDRXV2PMPrinter::requireText(std::string& out, const std::string& (Printer::*text)() const) const
{
    return drxStatus([&] {
        auto* printer = getPMPrinter();
        DRX_REQUIRE(printer, kDRXMemFullErr);
        const std::string& value = (printer->*text)();
        DRX_REQUIRE(!value.empty(), kDRXParamErr);
        out = value;
    });
}

OSStatus CDRXV2PMPrinter::getPrinterID(std::string& out)
{
    if (getPMPrinter())
        return requireText(out, &Printer::identifier);
    // Until the host's printer is attached, only a stand-in names the queue.
    return drxStatus([&] {
        DRX_REQUIRE(mDataManagerP, kDRXMemFullErr);
        const auto standIn = mDataManagerP->standInPrinter();
        DRX_REQUIRE(standIn && !standIn->identifier.empty(), kDRXParamErr);
        out = standIn->identifier;
    });
}

OSStatus CDRXV2PMPrinter::getPrinterName(std::string& out) const { return requireText(out, &Printer::name); }
OSStatus CDRXV2PMPrinter::getMakeAndModelName(std::string& out) const
{
    return requireText(out, &Printer::makeAndModel);
}
OSStatus CDRXV2PMPrinter::getLocation(std::string& out) const { return requireText(out, &Printer::location); }
OSStatus CDRXV2PMPrinter::getDeviceURI(std::string& out) const { return requireText(out, &Printer::deviceURI); }

OSStatus CDRXV2PMPrinter::getModelName(std::string& out) const
{
    return drxStatus([&] {
        std::string makeAndModel;
        DRX_CHECK(getMakeAndModelName(makeAndModel));
        // Cuts at the first " (", so "Inkjet 100 (Network)" gives "Inkjet 100". Without one, find
        // returns npos and substr keeps the whole text.
        out = makeAndModel.substr(0, makeAndModel.find(" ("));
    });
}

OSStatus CDRXV2PMPrinter::getHostName(std::string& out) const
{
    return drxStatus([&] {
        DRX_REQUIRE(UDRXV2Env::isAboveOSVersion(0x1030), kDRXParamErr);
        auto* printer = getPMPrinter();
        DRX_REQUIRE(printer, kDRXMemFullErr);
        auto host = printer->hostName();
        DRX_REQUIRE(!host.empty(), kDRXParamErr);
        out = host;
    });
}

namespace {

// The wait for the server's answer while the dialog polls its queue on its main thread: a scheduler that
// stalls holds the dialog this long on each tick, no longer.
constexpr std::chrono::seconds kQueueAnswerTimeout(1);

} // namespace

// Asks the server for the state and fills both outputs from the same answer; getState and
// copyState each discard the half they do not need. Nothing is written unless an answer arrives,
// and the caller's thread may wait for it up to kQueueAnswerTimeout.
OSStatus CDRXV2PMPrinter::copyLiveState(Printer::State& outState, platform::Value& outStateDictionary) const
{
    return drxStatus([&] {
        auto* printer = getPMPrinter();
        DRX_REQUIRE(printer, kDRXMemFullErr);
        auto live = printer->liveState(kQueueAnswerTimeout);
        DRX_REQUIRE(live, kDRXParamErr);
        auto reasons = platform::Value::array();
        for (const auto& reason : live->reasons)
            reasons.append(platform::Value::string(reason));
        outState = live->state;
        outStateDictionary = platform::Value::dictionary({ { "printer-state-reasons", std::move(reasons) } });
    });
}

OSStatus CDRXV2PMPrinter::getState(Printer::State& out) const
{
    platform::Value ignored;
    return copyLiveState(out, ignored);
}

OSStatus CDRXV2PMPrinter::copyState(platform::Value& outState) const
{
    Printer::State ignored {};
    return copyLiveState(ignored, outState);
}

OSStatus CDRXV2PMPrinter::sendCommand(std::string_view command, const std::string& jobTitle) const
{
    return drxStatus([&] {
        auto* printer = getPMPrinter();
        DRX_REQUIRE(printer, kDRXMemFullErr);
        DRX_REQUIRE(printer->sendCommand(command, jobTitle), kDRXParamErr);
    });
}

bool CDRXV2PMPrinter::isDefault() const
{
    auto* printer = getPMPrinter();
    return printer && printer->isDefault();
}

bool CDRXV2PMPrinter::isRemote() const
{
    auto* printer = getPMPrinter();
    return UDRXV2Env::isAboveOSVersion(0x1030) && printer && printer->isRemote();
}

bool CDRXV2PMPrinter::isSharedPrinter() const
{
    // Above 0x1050 the printer's own remote flag decides; otherwise an '@' in the identifier does,
    // as in "queue@host".
    return UDRXV2Env::isAboveOSVersion(0x1050) ? isRemote() : isSharedPrinterForBeforeTiger();
}

bool CDRXV2PMPrinter::isSharedPrinterForBeforeTiger() const
{
    auto* printer = getPMPrinter();
    return printer && printer->identifier().find('@') != std::string::npos;
}

bool CDRXV2PMPrinter::isPrinterPool() const
{
    auto* printer = getPMPrinter();
    return printer && printer->isPool();
}

OSStatus CDRXV2PMPrinter::getMimeTypes(const platform::Value& printSettings, platform::Value& outMimeTypes) const
{
    return drxStatus([&] {
        DRX_REQUIRE(UDRXV2Env::isAboveOSVersion(0x1030), kDRXParamErr);
        auto* printer = getPMPrinter();
        DRX_REQUIRE(printer && printSettings.isDictionary(), kDRXParamErr);
        auto list = platform::Value::array();
        for (const auto& format : printer->documentFormats())
            list.append(platform::Value::string(format));
        outMimeTypes = list;
    });
}

OSStatus CDRXV2PMPrinter::printWithFile(const platform::Value& printSettings, const platform::Value& pageFormat,
    std::string_view mimeType, std::string_view fileURL) const
{
    return drxStatus([&] {
        DRX_REQUIRE(UDRXV2Env::isAboveOSVersion(0x1030), kDRXParamErr);
        auto* printer = getPMPrinter();
        DRX_REQUIRE(printer && printSettings.isDictionary() && pageFormat.isDictionary(), kDRXParamErr);
        auto url = platform::URL::parse(std::string(fileURL));
        // Only a file URL has a local path to print, so a web URL is refused here even though it
        // parses.
        DRX_REQUIRE(url && url->isFileURL(), kDRXParamErr);
        DRX_REQUIRE(printer->printFile(url->path(), std::string(mimeType), url->lastPathComponent()), kDRXParamErr);
    });
}

OSStatus CDRXV2PMPrinter::getPrinterResolutionCount(std::uint32_t& outCount) const
{
    auto* printer = getPMPrinter();
    if (!printer)
        return kDRXParamErr;
    outCount = static_cast<std::uint32_t>(printer->resolutions().size());
    return kDRXNoErr;
}

OSStatus CDRXV2PMPrinter::getIndexedPrinterResolution(std::uint32_t index, PMResolution& outResolution) const
{
    auto* printer = getPMPrinter();
    // Indexes start at 1: with 3 resolutions, 1 to 3 are valid and 3 reads element 2. The test for
    // 0 must come before the lookup, where index - 1 would wrap around to a huge number.
    if (!printer || index < 1 || index > printer->resolutions().size())
        return kDRXParamErr;
    const auto& resolution = printer->resolutions()[index - 1];
    outResolution.hRes = resolution.horizontal;
    outResolution.vRes = resolution.vertical;
    return kDRXNoErr;
}
