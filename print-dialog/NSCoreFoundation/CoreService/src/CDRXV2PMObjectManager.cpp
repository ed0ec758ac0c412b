/*
 * Copies facts from the PDE data manager into the print settings: system type, host, printer name,
 * duplex, paper rectangles and paper name. It may also point the job at a PDF workflow. The two
 * sync callbacks and onWillPrint each run a fixed list of update steps, and a failing step keeps
 * the later ones from running. No results are kept here, since each step reads the model afresh
 * and writes through printSettings(). A step whose driver option is absent leaves its setting as
 * it was and raises no error.
 */
#include <calderin/CDRXV2PMObjectManager.h>

#include <calderin/CDRXV2CalderinBundle.h>
#include <calderin/CDRXV2CocoaPDESystem.h>
#include <calderin/CDRXV2NVIJDataManager.h>
#include <calderin/CDRXV2PDEDataManager.h>
#include <calderin/CDRXV2PMPageFormat.h>
#include <calderin/CDRXV2PMPrintSettings.h>
#include <calderin/CDRXV2PrintSession.h>
#include <calderin/UDRXV2Env.h>
#include <calderin/UDRXV2String.h>

#include <platform/core/URL.h>

#include <unistd.h>

namespace {

constexpr std::string_view kPrefix = "NORVO.PrintModule.Setting.";

std::string keyNamed(std::string_view name)
{
    // Both views become strings first, as + does not join string views before C++26. "HostName"
    // gives "NORVO.PrintModule.Setting.HostName".
    return std::string(kPrefix) + std::string(name);
}

} // namespace

CDRXV2PMPrintSettings& CDRXV2PMObjectManager::printSettings() const
{
    // Raises the failure instead of returning it, so callers need a drxStatus body around them.
    // writeRect has none of its own and relies on the one in the method that called it.
    DRX_REQUIRE(getPDEDataManager() && getPDEDataManager()->getPMPrintSettings(), kDRXMemFullErr);
    return *getPDEDataManager()->getPMPrintSettings();
}

OSStatus CDRXV2PMObjectManager::onWillSyncDataFromPrintSession()
{
    return drxStatus([&] {
        DRX_CHECK(updateSystemType());
        DRX_CHECK(updateHostName());
        DRX_CHECK(updateAppTextEncoding());
    });
}

OSStatus CDRXV2PMObjectManager::onDidSyncDataFromPrintSession()
{
    return drxStatus([&] {
        DRX_CHECK(updatePrinterName());
        DRX_CHECK(updateOSDuplexKey());
        DRX_CHECK(updateApplicationPaperAndPageRect());
    });
}

OSStatus CDRXV2PMObjectManager::onWillPrint()
{
    return drxStatus([&] {
        DRX_CHECK(record("PMObjectManager.onWillPrint"));
        DRX_CHECK(updateExpandPaperAndPageRect());
        DRX_CHECK(updatePaperName());
        DRX_CHECK(updateDestination());
        // Has to stay last: a key on the removal list may be one that the steps above or the sync
        // callbacks have just written, and it would come back if a write followed.
        DRX_CHECK(removePMObjects());
    });
}

OSStatus CDRXV2PMObjectManager::createKey(DataID dataID, std::string& outKey)
{
    const auto text = UDRXV2DataTranslation::getStringFromDataID(dataID);
    // Without this test an ID that has no text would yield the bare prefix as its key. outKey is
    // left untouched in that case.
    if (text.empty())
        return kDRXParamErr;
    outKey = keyNamed(text);
    return kDRXNoErr;
}

OSStatus CDRXV2PMObjectManager::createPrinterName(std::string& outName)
{
    return drxStatus([&] {
        auto* model = getPDEDataManager();
        DRX_REQUIRE(model, kDRXMemFullErr);
        std::string modelName;
        std::string paperSource;
        DRX_CHECK(model->getModelName(modelName));
        DRX_CHECK(model->getStringDataByDataID(drxDataID("PSrc"), paperSource));
        // "0" stands in for the sheet name when the driver has no such option, so the name keeps
        // its form: model "M1" with source "Tray1" gives "M1(Tray1,0)".
        std::string sheetName = "0";
        if (model->hasPPDOption(drxDataID("ISNm")))
            DRX_CHECK(model->getStringDataByDataID(drxDataID("ISNm"), sheetName));
        outName = modelName + "(" + paperSource + "," + sheetName + ")";
    });
}

OSStatus CDRXV2PMObjectManager::updateSystemType()
{
    return drxStatus([&] {
        auto* model = getPDEDataManager();
        DRX_REQUIRE(model && model->getPDESystem(), kDRXMemFullErr);
        std::string key;
        DRX_CHECK(createKey(drxDataID("SystType"), key));
        DRX_CHECK(printSettings().setCFTypeRef(
            key, platform::Value::unsignedInteger(model->getPDESystem()->getSystemType()), false));
    });
}

OSStatus CDRXV2PMObjectManager::updateHostName()
{
    return drxStatus([&] {
        char name[256] = {};
        // One byte less than the buffer is offered because gethostname need not terminate a name
        // it cuts short; the zeroed last byte then ends it. A failed call or an empty name is no
        // error and leaves the setting alone.
        if (::gethostname(name, sizeof name - 1) != 0 || name[0] == '\0')
            return;
        DRX_CHECK(printSettings().setString(keyNamed("HostName"), name, false));
    });
}

OSStatus CDRXV2PMObjectManager::updateAppTextEncoding()
{
    // Applications here have no text encoding of their own; the system's default is Mac Roman (0).
    return drxStatus([&] {
        DRX_CHECK(printSettings().setCFTypeRef(keyNamed("Encoding"), platform::Value::integer(0), false));
    });
}

OSStatus CDRXV2PMObjectManager::updatePrinterName()
{
    return drxStatus([&] {
        std::string baseName;
        // The base name is only brought up to date where the settings already have one; it is not
        // added to settings that lack it.
        if (printSettings().getString(keyNamed("PrinterBaseName"), baseName) == kDRXNoErr) {
            std::string modelName;
            DRX_CHECK(getPDEDataManager()->getModelName(modelName));
            DRX_CHECK(printSettings().setString(keyNamed("PrinterBaseName"), modelName, false));
        }
        // Renewed in any case: a stale name makes the next opening take the settings for another printer's
        // and load the defaults over them.
        std::string printerName;
        DRX_CHECK(createPrinterName(printerName));
        DRX_CHECK(printSettings().setString(keyNamed("PrinterName"), printerName, false));
    });
}

OSStatus CDRXV2PMObjectManager::updateOSDuplexKey()
{
    return drxStatus([&] {
        std::int64_t value = 0;
        if (getPDEDataManager()->getDataByPPDOption("NVIJ_DSPT", value) != kDRXNoErr)
            return;
        // Tested before the cast below, where a negative value would wrap to a huge unsigned one.
        // The driver counts from 0 and the print settings from 1, so 0 is stored as 1 and 3 as 4.
        DRX_REQUIRE(value >= 0 && value <= 3, kDRXParamErr);
        DRX_CHECK(printSettings().setDuplex(static_cast<std::uint32_t>(value + 1)));
    });
}

OSStatus CDRXV2PMObjectManager::writeRect(std::string_view key, const PMRect& rect)
{
    auto edges = platform::Value::array();
    // The edges carry no labels, so their order, top, left, bottom, right, is all that tells a
    // reader which is which.
    for (double edge : { rect.top, rect.left, rect.bottom, rect.right })
        edges.append(UDRXV2String::stringWithFloat64(edge));
    return printSettings().setCFTypeRef(key, edges, false);
}

OSStatus CDRXV2PMObjectManager::updateApplicationPaperAndPageRect()
{
    return drxStatus([&] {
        auto* model = getPDEDataManager();
        DRX_REQUIRE(model && model->getPMPageFormat(), kDRXMemFullErr);
        PMRect paperRect;
        PMRect pageRect;
        // The page format comes first and the paper info is asked only when it lacks a rectangle.
        // A failed first call leaves both rectangles untouched, so they always come from the same
        // source.
        if (model->getPMPageFormat()->getUnadjustedPaperRect(paperRect, pageRect) != kDRXNoErr)
            DRX_CHECK(model->getPaperInfoUnadjustedPaperRect(paperRect, pageRect));
        DRX_CHECK(writeRect(keyNamed("ApplicationPaperRect"), paperRect));
        DRX_CHECK(writeRect(keyNamed("ApplicationPageRect"), pageRect));
    });
}

OSStatus CDRXV2PMObjectManager::updateExpandPaperAndPageRect()
{
    return drxStatus([&] {
        auto* model = getPDEDataManager();
        if (!model->hasPPDOption(drxDataID("ExpaPage")))
            return;
        DRX_REQUIRE(model->getNVIJDataManager(), kDRXMemFullErr);
        bool flag = false;
        double zoom = 100.0;
        PMRect paperRect;
        PMRect pageRect;
        platform::Value paperName;
        // The call fills five values, but only the two rectangles are used here; flag, zoom and
        // paperName just satisfy its signature.
        DRX_CHECK(model->getNVIJDataManager()->getOutputPaperSizeInfo(flag, zoom, paperRect, pageRect, paperName));
        DRX_CHECK(writeRect(keyNamed("ExpandPaperRect"), paperRect));
        DRX_CHECK(writeRect(keyNamed("ExpandPageRect"), pageRect));
    });
}

OSStatus CDRXV2PMObjectManager::updatePaperName()
{
    return drxStatus([&] {
        auto* model = getPDEDataManager();
        if (!model->hasPPDOption(drxDataID("PPrv")))
            return;
        std::string name;
        DRX_CHECK(model->getLocalizedPaperSizeName(&name));
        DRX_CHECK(printSettings().setString(keyNamed("PaperName"), name, false));
    });
}

OSStatus CDRXV2PMObjectManager::updateDestination()
{
    return drxStatus([&] {
        auto* model = getPDEDataManager();
        // A choice that is there and reads as a number other than 0.
        auto choiceIsOn = [&](DataID code, std::int64_t wanted) {
            std::string choice;
            if (model->getStringDataByPPDOption(UDRXV2DataTranslation::getPPDOptionKeyFromDataID(code), choice)
                    != kDRXNoErr
                || choice.empty())
                return false;
            const auto value = UDRXV2DataTranslation::getDataValueFromString(choice);
            // A wanted value of 0 means any number but 0. A choice that reads as 2 therefore
            // passes for Bklt, which asks for 0, and fails for PPrv, which asks for exactly 1.
            return wanted ? value == wanted : value != 0;
        };
        std::string workflow;
        // The mere presence of PPrv settles the branch: where the option exists but is off, the
        // method ends and Bklt is not looked at.
        if (model->hasPPDOption(drxDataID("PPrv"))) {
            if (!choiceIsOn(drxDataID("PPrv"), 1))
                return;
            workflow = "/Library/PDF Services/Norvo Print Preview";
        } else {
            std::string application;
            if (model->getPDFWorkflowAppName(application) != kDRXNoErr)
                return;
            if (!model->hasPPDOption(drxDataID("Bklt")) || !choiceIsOn(drxDataID("Bklt"), 0))
                return;
            // The name comes from driver data: a folder in it would leave "/Library/PDF Services".
            DRX_REQUIRE(CDRXV2CalderinBundle::isResourceBaseName(application), kDRXParamErr);
            workflow = "/Library/PDF Services/" + application;
        }
        auto* session = model->getPrintSession();
        DRX_REQUIRE(session && session->isValid(), kDRXMemFullErr);
        const auto& ticket = printSettings().getPrintSettings();
        std::uint16_t type = 0;
        DRX_CHECK(session->getDestination(ticket, &type, nullptr, nullptr));
        // Only destination type 1 is replaced. A job already bound for any other type keeps its
        // destination.
        if (type != 1)
            return;
        DRX_CHECK(session->setDestination(ticket, 5, "application/pdf", platform::URL::fileURL(workflow).toString()));
    });
}

OSStatus CDRXV2PMObjectManager::removePMObjects()
{
    return drxStatus([&] {
        // Both conditions must hold before anything is removed.
        if (!UDRXV2Env::isNeedRemovePMObjectsOfLaunchingApplication()
            || !UDRXV2Env::isNeedRemovePMObjectsOfLaunchingApplicationVersion())
            return;
        // value_or returns a vector of its own, which the loop keeps alive although the optional
        // it came from is a temporary. With no list the vector is empty and nothing is removed.
        for (const auto& key : UDRXV2Env::getRemovePMObjectsKeyList().value_or(std::vector<std::string> {}))
            DRX_CHECK(printSettings().removeKeyValue(key, false));
    });
}
