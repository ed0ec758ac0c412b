#include <calderin/CDRXV2CocoaPDEPlugInCallbackHost.h>

namespace {
constexpr std::string_view ppdReferenceKey = "kPMPPDReference";
}

void CDRXV2CocoaPDEPlugInCallbackHost::initWithCocoaPDEPlugInCallbackHost(
    platform::Ref<platform::print::PlugInCallback> host)
{
    initializeClass_CDRXCocoaPDEPlugInCallbackHost();
    mCocoaPDEPlugInCallbackHostP = std::move(host);
}

OSStatus CDRXV2CocoaPDEPlugInCallbackHost::initializeClass_CDRXCocoaPDEPlugInCallbackHost()
{
    mCocoaPDEPlugInCallbackHostP = nullptr;
    return kDRXNoErr;
}

OSStatus CDRXV2CocoaPDEPlugInCallbackHost::cleanUpClass_CDRXCocoaPDEPlugInCallbackHost()
{
    mCocoaPDEPlugInCallbackHostP = nullptr;
    return kDRXNoErr;
}

platform::Ref<platform::print::PrintSession> CDRXV2CocoaPDEPlugInCallbackHost::getPrintSession() const
{
    return mCocoaPDEPlugInCallbackHostP ? mCocoaPDEPlugInCallbackHostP->printSession() : nullptr;
}

platform::Value CDRXV2CocoaPDEPlugInCallbackHost::getPageFormat() const
{
    return mCocoaPDEPlugInCallbackHostP ? mCocoaPDEPlugInCallbackHostP->pageFormat() : platform::Value();
}

platform::Value CDRXV2CocoaPDEPlugInCallbackHost::getPrintSettings() const
{
    return mCocoaPDEPlugInCallbackHostP ? mCocoaPDEPlugInCallbackHostP->printSettings() : platform::Value();
}

platform::Value CDRXV2CocoaPDEPlugInCallbackHost::getPrinter() const
{
    return mCocoaPDEPlugInCallbackHostP ? mCocoaPDEPlugInCallbackHostP->PMPrinter() : platform::Value();
}

platform::Value CDRXV2CocoaPDEPlugInCallbackHost::getPPDFile() const
{
    return drxObject<platform::Value>([&] {
        DRX_REQUIRE(mCocoaPDEPlugInCallbackHostP, kDRXMemFullErr);
        if (auto ppd = mCocoaPDEPlugInCallbackHostP->ppdFile(); !ppd.isNull())
            return ppd;
        auto session = mCocoaPDEPlugInCallbackHostP->printSession();
        DRX_REQUIRE(session, kDRXMemFullErr);
        auto data = session->dataFromSession(ppdReferenceKey);
        DRX_REQUIRE(data.hasValue(), kDRXParamErr);
        return *data;
    });
}

bool CDRXV2CocoaPDEPlugInCallbackHost::willChangePPDOptionKeyValue(
    const std::string& key, const std::string& choice) const
{
    return mCocoaPDEPlugInCallbackHostP && mCocoaPDEPlugInCallbackHostP->willChangePPDOptionKeyValue(key, choice);
}

OSStatus CDRXV2CocoaPDEPlugInCallbackHost::panelViewDidResize() const
{
    if (mCocoaPDEPlugInCallbackHostP)
        mCocoaPDEPlugInCallbackHostP->panelViewDidResize();
    return kDRXNoErr;
}
