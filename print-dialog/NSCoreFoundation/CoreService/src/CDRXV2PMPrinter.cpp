#include <calderin/CDRXV2PMPrinter.h>

#include <calderin/CDRXV2PDEDataManager.h>

OSStatus CDRXV2PMPrinter::getPrinterID(std::string& out)
{
    return drxStatus([&] {
        DRX_REQUIRE(getPDEDataManager(), kDRXMemFullErr);
        auto name = getPDEDataManager()->requireModelValue("PrinterID");
        DRX_REQUIRE(name.isString() && !name.asString().empty(), kDRXParamErr);
        out = name.asString();
    });
}
