/*
 * Wraps a platform destination session in calls that report a status: keyed values, an error
 * number, the current printer and the output destination are all kept by the session object, not
 * here. createSession has to succeed first, because the methods look the session up afresh on each
 * call and fall back to an error or a default when there is none. Inside a drxStatus body,
 * DRX_CHECK and DRX_REQUIRE leave at the first failure, and its status becomes the method's
 * result.
 */
#include <calderin/CDRXV2PrintSession.h>

#include <calderin/CDRXV2PMPrinter.h>
#include <calderin/UDRXV2Env.h>

using platform::Value;
using platform::print::DestinationSession;
using platform::print::Printer;
using platform::print::PrintSession;

OSStatus CDRXV2PrintSession::createSession()
{
    return drxStatus([&] {
        // Letting go of the old object comes first; if that fails, the body ends here and no new
        // session is made.
        DRX_CHECK(releasePMObject());
        auto session = platform::makeRef<DestinationSession>();
        // The wrapper owns the one reference the new session was made with.
        setPMObject(session.leak());
    });
}

OSStatus CDRXV2PrintSession::getData(std::string_view key, Value& outValue) const
{
    auto* session = getPMPrintSession();
    if (!session)
        return kDRXParamErr;
    auto value = session->dataFromSession(key);
    // An unknown key and a missing session give the same status, and outValue keeps its old
    // content in both cases.
    if (!value)
        return kDRXParamErr;
    outValue = *value;
    return kDRXNoErr;
}

OSStatus CDRXV2PrintSession::setData(std::string_view key, Value value)
{
    auto* session = getPMPrintSession();
    if (!session)
        return kDRXParamErr;
    session->setDataInSession(key, std::move(value));
    return kDRXNoErr;
}

OSStatus CDRXV2PrintSession::setData(std::string_view key, std::int32_t value)
{
    // Wrapping the number in a Value selects the other overload, so this does not call itself.
    return setData(key, Value::integer(static_cast<long>(value)));
}

OSStatus CDRXV2PrintSession::setDataAsPointer(std::string_view key, std::intptr_t value)
{
    // The pointer is stored as a plain integer. The session does not keep its target alive, so the
    // caller must do that for as long as the key may be read back.
    return drxStatus([&] { DRX_CHECK(setData(key, Value::integer(static_cast<std::int64_t>(value)))); });
}

OSStatus CDRXV2PrintSession::getDataAsPointer(std::string_view key, std::intptr_t& outValue) const
{
    return drxStatus([&] {
        Value value;
        DRX_CHECK(getData(key, value));
        // A value of another type is refused instead of converted, and outValue is written only
        // after this test.
        DRX_REQUIRE(value.isInteger(), kDRXParamErr);
        outValue = static_cast<std::intptr_t>(value.toInteger());
    });
}

OSStatus CDRXV2PrintSession::isExistData(std::string_view key) const
{
    Value value;
    // Presence is told by kDRXNoErr, so compare the result with that constant and do not read it
    // as a yes or no.
    return getData(key, value) == kDRXNoErr ? kDRXNoErr : kDRXParamErr;
}

OSStatus CDRXV2PrintSession::setError(std::int32_t error)
{
    auto* session = destinationSession();
    if (!session)
        return kDRXParamErr;
    session->setError(error);
    return kDRXNoErr;
}

std::int32_t CDRXV2PrintSession::getError() const
{
    auto* session = destinationSession();
    // A missing session reads as "no error" here, whereas setError reports it.
    return session ? session->error() : kDRXNoErr;
}

OSStatus CDRXV2PrintSession::getCurrentPrinter(CDRXV2PMPrinter& outPrinter) const
{
    return drxStatus([&] {
        auto* session = destinationSession();
        // No session and a session without a printer share this status; the setter below answers
        // kDRXParamErr instead.
        DRX_REQUIRE(session && session->currentPrinter(), kDRXMemFullErr);
        outPrinter.attach(session->currentPrinter().get(), true);
    });
}

OSStatus CDRXV2PrintSession::setCurrentPMPrinter(Printer* printer)
{
    return drxStatus([&] {
        // The version test comes first, so where it fails the printer is not looked at.
        DRX_REQUIRE(UDRXV2Env::isAboveOSVersion(0x1030), kDRXParamErr);
        auto* session = destinationSession();
        DRX_REQUIRE(session && printer, kDRXParamErr);
        DRX_REQUIRE(session->setCurrentPrinter(platform::Ref<Printer>(printer, platform::retainRef)), kDRXParamErr);
    });
}

OSStatus CDRXV2PrintSession::setCurrentPMPrinterWithPriterID(std::string_view printerID)
{
    return drxStatus([&] {
        auto printer = platform::makeRef<CDRXV2PMPrinter>();
        DRX_CHECK(printer->createPMPrinterWithPrinterID(printerID));
        // The temporary wrapper goes away when this body ends; the session relies on the reference
        // that setCurrentPMPrinter takes for it.
        DRX_CHECK(setCurrentPMPrinter(printer->getPMPrinter()));
    });
}

OSStatus CDRXV2PrintSession::getDestination(const Value& printSettings, std::uint16_t* outType,
    std::string* outFormat, std::string* outLocation) const
{
    return drxStatus([&] {
        auto* session = destinationSession();
        // The settings only have to be a dictionary; the answers come from the session.
        DRX_REQUIRE(session && printSettings.isDictionary(), kDRXParamErr);
        if (outType)
            *outType = static_cast<std::uint16_t>(session->destinationType());
        if (outFormat)
            *outFormat = session->destinationFormat();
        // Only a file destination has a place to go to; the others answer "".
        if (outLocation)
            *outLocation = session->destinationLocation();
    });
}

OSStatus CDRXV2PrintSession::setDestination(const Value& printSettings, std::uint16_t type, std::string_view format,
    std::string_view location)
{
    return drxStatus([&] {
        auto* session = destinationSession();
        DRX_REQUIRE(session && printSettings.isDictionary(), kDRXParamErr);
        // The session judges type, format and location together, and its refusal becomes a
        // parameter error.
        DRX_REQUIRE(session->setDestination(type, std::string(format), std::string(location)), kDRXParamErr);
    });
}

OSStatus CDRXV2PrintSession::copyOutputFormatList(std::uint16_t type, Value& outList) const
{
    return drxStatus([&] {
        DRX_REQUIRE(destinationSession(), kDRXParamErr);
        auto formats = DestinationSession::outputFormats(type);
        // A type without formats is an error and leaves outList untouched, so success means at
        // least one entry.
        DRX_REQUIRE(!formats.empty(), kDRXParamErr);
        auto list = Value::array();
        for (auto& format : formats)
            list.append(Value::string(std::move(format)));
        outList = list;
    });
}

OSStatus CDRXV2PrintSession::validatePMObject(const Value* pageFormat, const Value* printSettings,
    bool* outPageFormatChanged, bool* outPrintSettingsChanged) const
{
    return drxStatus([&] {
        DRX_REQUIRE(isValid(), kDRXParamErr);
        // The dialog keeps both tickets consistent itself; validating checks their shape and changes nothing.
        if (pageFormat) {
            DRX_REQUIRE(pageFormat->isDictionary(), kDRXParamErr);
            // The flag is written only when its ticket was passed; for a null ticket the caller's
            // flag keeps its old value.
            if (outPageFormatChanged)
                *outPageFormatChanged = false;
        }
        if (printSettings) {
            DRX_REQUIRE(printSettings->isDictionary(), kDRXParamErr);
            if (outPrintSettingsChanged)
                *outPrintSettingsChanged = false;
        }
    });
}

OSStatus CDRXV2PrintSession::defaultPMObject(Value* pageFormat, Value* printSettings) const
{
    return drxStatus([&] {
        DRX_REQUIRE(isValid(), kDRXParamErr);
        // Defaults are the absence of every setting: each reader then takes its own default.
        if (pageFormat)
            DRX_REQUIRE(pageFormat->isDictionary() && pageFormat->clear(), kDRXParamErr);
        // The two tickets are handled in turn, so a failure here comes after the page format was
        // cleared.
        if (printSettings)
            DRX_REQUIRE(printSettings->isDictionary() && printSettings->clear(), kDRXParamErr);
    });
}
