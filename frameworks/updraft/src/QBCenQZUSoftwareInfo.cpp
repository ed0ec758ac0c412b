#include <updraft/QBCenQZUSoftwareInfo.h>

QBCenQZUSoftwareInfo::QBCenQZUSoftwareInfo(const platform::URL& url)
    : QBCenQZUSoftwareInfo(QBCenSoftwareInfo::loadDictionary(url))
{
}

QBCenQZUSoftwareInfo::QBCenQZUSoftwareInfo(const platform::Value& dictionary)
{
    auto entry = [&](const char* key) -> Info {
        auto value = dictionary.get(key);
        return value.isDictionary() ? std::make_shared<QBCenSoftwareInfo>(value) : nullptr;
    };
    m_printerDriverInfo = entry("PrinterDriverInfo");
    m_psDriverInfo = entry("PSDriverInfo");
    m_lpDriverInfo = entry("LPDriverInfo");
    m_psDriverForLPInfo = entry("PSDriverForLPInfo");
    m_scannerDriverInfo = entry("ScannerDriverInfo");
    m_scannerDriver2Info = entry("ScannerDriver2Info");
    m_manualInfo = entry("MANUAL1");
}
