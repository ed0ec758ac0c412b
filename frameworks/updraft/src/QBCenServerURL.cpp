#include <updraft/QBCenServerURL.h>

#include <updraft/QBCenResources.h>
#include <updraft/QBCenServerSettings.h>

QBCenServerURL::QBCenServerURL()
    : languageCode(QBCenResources::centralizationLanguageCode())
{
}

QBCenServerURL::QBCenServerURL(const std::string& language, unsigned cti, unsigned mode, unsigned products)
    : QBCenServerURL()
{
    if (!language.empty())
        languageCode = language;
    if (cti)
        ctiCategory = cti;
    if (mode)
        urlMode = mode;
    if (products)
        productCategories = products;
}

QBCenServerURL::QBCenServerURL(const std::string& language, const std::string&, unsigned cti, unsigned mode,
    unsigned products)
    : QBCenServerURL(language, cti, mode, products)
{
}

unsigned QBCenServerURL::productCategoriesForCTI(unsigned cti)
{
    switch (cti) {
    case 4:
    case 45:
        return INK | AIO | LA | LFP;
    case 15:
    case 98:
        return AIO | LA | SC;
    case 58:
    case 61:
        return SW;
    case 59:
    case 60:
    case 81:
        return INK | AIO | LA | LFP | SC;
    case 63:
    case 64:
        return INK | AIO | LA | LFP | SC | SW;
    default:
        return 0;
    }
}

std::string QBCenServerURL::baseURLForMode(unsigned mode)
{
    switch (mode) {
    case 1:
        return QBCenServerSettings::updateServer() + "/upd/dl_" + QBCenServerSettings::updatePathToken() + "/01/DriverUpdateInfo?";
    case 2:
        return QBCenServerSettings::updateServer() + "/upd/dl/01/DriverUpdateInfo?";
    case 3:
        return QBCenServerSettings::updateServer() + "/upd/dl_" + QBCenServerSettings::updatePathToken() + "/02/DriverDownloadInfo?";
    case 4:
        return QBCenServerSettings::updateServer() + "/upd/dl/02/DriverDownloadInfo?";
    case 5:
    case 6:
        return QBCenServerSettings::testUpdateServer() + "/upd/dl/01/DriverUpdateInfo?";
    default:
        return {};
    }
}

std::string QBCenServerURL::urlString() const
{
    static constexpr struct {
        unsigned bit;
        const char* name;
    } classes[] = { { INK, "INK" }, { AIO, "AIO" }, { LA, "LA" }, { LFP, "LFP" }, { SC, "SC" }, { SW, "SW" } };
    std::string text = baseURLForMode(urlMode);
    if (!languageCode.empty())
        text += "LG2=" + platform::URL::percentEncode(languageCode, platform::URL::Component::QueryItem);
    if (ctiCategory != 0)
        text += "&CTI=" + std::to_string(ctiCategory);
    for (const auto& productClass : classes)
        if (productCategories & productClass.bit)
            text += std::string("&PR=") + productClass.name;
    return text;
}

std::optional<platform::URL> QBCenServerURL::url() const
{
    auto parsed = platform::URL::parse(urlString());
    if (!parsed || parsed->scheme().empty())
        return std::nullopt;
    return parsed;
}
