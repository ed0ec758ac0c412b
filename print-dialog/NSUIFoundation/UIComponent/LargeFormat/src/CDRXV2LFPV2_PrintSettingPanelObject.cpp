/*
 * Fills the print summary of a large-format panel: a line is one title-to-text entry in `summary`
 * plus the same title in `order`, which fixes its place. addSummaryInfo turns the option key into
 * a data ID and sends it to the adder that knows when that setting is worth showing. The adders
 * test related settings first, and an option that does not apply returns early without an error
 * and without a line. Lines that belong together, such as the colour values or the output size,
 * are indented below a leading line, so the order of the calls decides what stands under what.
 */
#include <calderin/CDRXV2LFPV2_PrintSettingPanelObject.h>

#include <calderin/CDRXV2DataRange.h>
#include <calderin/CDRXV2LocalizeManager.h>
#include <calderin/CDRXV2PDEDataManager.h>
#include <calderin/UDRXV2DataTranslation.h>
#include <calderin/UDRXV2Env.h>
#include <calderin/UDRXV2Formatter.h>

#include <initializer_list>

namespace {

constexpr std::int32_t localizedTitle = 1;
constexpr std::int32_t localizedChoice = 2;
constexpr std::string_view colorSettingHeadingKey = "NVIJUI_PrntSumm_ColorSetting";
constexpr std::string_view outputSizeTitleKey = "NVIJUI_OutputSize";

bool isOneOf(std::int64_t value, std::initializer_list<std::int64_t> values)
{
    for (auto candidate : values)
        if (candidate == value)
            return true;
    return false;
}

// Hands the value back directly so that it can stand inside a condition. A failed read never shows
// up as 0: it leaves through DRX_CHECK, so calls belong inside a drxStatus block that turns it
// into a status.
std::int64_t readSetting(CDRXV2PDEDataManager& settings, std::string_view code)
{
    std::int64_t value = 0;
    DRX_CHECK(settings.getDataByDataID(UDRXV2DataTranslation::getDataIDFromString(code), value));
    return value;
}

// Four spaces for a level: indent 1 gives 4 spaces, indent 2 gives 8. The sign is tested before
// the cast because a negative number cast to size_t would ask for an enormous string; zero and
// below give no indent.
std::string indentOf(std::int64_t indent)
{
    return std::string(indent > 0 ? static_cast<std::size_t>(indent) * 4 : 0, ' ');
}

} // namespace

OSStatus CDRXV2LFPV2_PrintSettingPanelObject::addSummaryInfo(
    std::string_view optionKey, platform::Value& summary, platform::Value& order)
{
    return drxStatus([&] {
        auto* settings = getPDEDataManager();
        DRX_REQUIRE(settings, kDRXMemFullErr);
        const auto dataID = UDRXV2DataTranslation::getDataIDFromPPDOptionkey(optionKey);
        // Data ID 0 stands for an option key with no known setting, which is reported as a
        // parameter error rather than passed over.
        DRX_REQUIRE(dataID != 0, kDRXParamErr);
        switch (dataID) {
        case drxDataID("Brit"):
        case drxDataID("CCor"):
        case drxDataID("Cont"):
        case drxDataID("Gamm"):
            // These four accept one "Ink_" value more than the group below: with "Ink_" at 0,
            // "Brit" still gets its line while "Cyan" is left out.
            if (isOneOf(readSetting(*settings, "Ink_"), { 0, 1, 6 }))
                DRX_CHECK(addColorSettingsSummaryInfoByDataValue(optionKey, summary, order));
            return;
        case drxDataID("CMat"):
        case drxDataID("Cyan"):
        case drxDataID("Mage"):
        case drxDataID("Satu"):
        case drxDataID("Yell"):
            if (isOneOf(readSetting(*settings, "Ink_"), { 1, 6 }))
                DRX_CHECK(addColorSettingsSummaryInfoByDataValue(optionKey, summary, order));
            return;
        case drxDataID("HdofClSp"):
            // The system version is tested first, so above that version "Ink_" is not even read
            // and the option has no line.
            if (!UDRXV2Env::isAboveOSVersion(0x1060) && isOneOf(readSetting(*settings, "Ink_"), { 1, 6 }))
                DRX_CHECK(addColorSettingsSummaryInfoByDataValue(optionKey, summary, order));
            return;
        case drxDataID("Manu"):
            if (readSetting(*settings, "Mode") == 1)
                DRX_CHECK(addSummaryInfoByDataValue(optionKey, summary, &order));
            return;
        case drxDataID("Medi"):
        case drxDataID("MdGropID"):
            DRX_CHECK(addMediaSettingsSummaryInfoByDataValue(optionKey, summary, order));
            return;
        case drxDataID("FdSo"):
            DRX_CHECK(addFeedSourceSettingsSummaryInfoByDataValue(optionKey, summary, order));
            return;
        case drxDataID("RoWd"):
            DRX_CHECK(addRollPaperWidthSettingsSummaryInfoByDataValue(optionKey, summary, order));
            return;
        case drxDataID("OutSizSt"):
            DRX_CHECK(addOutputSettingSummaryInfoByDataValue(optionKey, summary, order));
            return;
        // A setting without a rule of its own is listed whatever the other settings hold.
        default:
            DRX_CHECK(addSummaryInfoByDataValue(optionKey, summary, &order));
        }
    });
}

// Adds one colour line at indent 1 and makes sure the shared colour heading stands above the first
// of them. Later colour lines are simply appended, so the colour options have to be added one
// after another to stay below that heading.
OSStatus CDRXV2LFPV2_PrintSettingPanelObject::addColorSettingsSummaryInfoByDataValue(
    std::string_view optionKey, platform::Value& summary, platform::Value& order)
{
    return drxStatus([&] {
        auto* settings = getPDEDataManager();
        auto* localize = getLocalizeManager();
        DRX_REQUIRE(settings && localize, kDRXMemFullErr);
        const auto matching = readSetting(*settings, "CMat");
        const bool isMatchingOption = UDRXV2DataTranslation::getDataIDFromPPDOptionkey(optionKey) == drxDataID("CMat");
        // "CMat" decides which colour lines appear. At 0 they are all let through; at 3 only the
        // line of "CMat" itself is, so "Cyan" is dropped; at any other value, such as 1, none is.
        if (matching != 0 && !(matching == 3 && isMatchingOption))
            return;
        // The heading is a courtesy: when the line cannot be added the summary goes on without both.
        if (addSummaryInfoByDataValueWithIndent(optionKey, summary, &order, 1) != kDRXNoErr)
            return;
        std::string heading;
        DRX_REQUIRE(localize->getLocalizeStringWithType(localizedTitle, colorSettingHeadingKey, heading) == kDRXNoErr,
            kDRXMemFullErr);
        // The heading goes in once, found again by its key in the summary. The line just added is
        // the last in the order, so inserting at size - 1 puts the heading directly before it: [A,
        // line] has size 2, and inserting at 1 gives [A, heading, line]. This relies on the call
        // above having appended exactly one entry.
        if (summary.get(heading).isNull()) {
            summary.set(heading, "");
            order.insert(order.size() - 1, heading);
        }
    });
}

OSStatus CDRXV2LFPV2_PrintSettingPanelObject::addFeedSourceSettingsSummaryInfoByDataValue(
    std::string_view optionKey, platform::Value& summary, platform::Value& order)
{
    return drxStatus([&] {
        auto* settings = getPDEDataManager();
        DRX_REQUIRE(settings, kDRXMemFullErr);
        platform::Ref<CDRXV2DataRange> range;
        // A range that cannot be read, is absent or is disabled means there is no feed source to
        // report, so the line is left out and the summary goes on.
        if (settings->getDataRangeByDataID(drxDataID("FdSo"), range) != kDRXNoErr || !range || range->isDisable())
            return;
        DRX_CHECK(addSummaryInfoByDataValue(optionKey, summary, &order));
    });
}

OSStatus CDRXV2LFPV2_PrintSettingPanelObject::addRollPaperWidthSettingsSummaryInfoByDataValue(
    std::string_view optionKey, platform::Value& summary, platform::Value& order)
{
    return drxStatus([&] {
        auto* settings = getPDEDataManager();
        DRX_REQUIRE(settings, kDRXMemFullErr);
        std::uint16_t path = 0;
        DRX_CHECK(settings->getCurrentLFPPaperPathAttribute(path));
        // Bit 0x0002 of the path attribute marks roll paper, the same bit the roll-width controls
        // test. Without it a roll width has no meaning for the job and gets no line.
        if ((path & 0x0002) == 0)
            return;
        DRX_CHECK(addSummaryInfoByDataValue(optionKey, summary, &order));
    });
}

OSStatus CDRXV2LFPV2_PrintSettingPanelObject::addOutputSettingSummaryInfoByDataValue(
    std::string_view optionKey, platform::Value& summary, platform::Value& order)
{
    return drxStatus([&] {
        // addSummaryInfo comes here with this ID only; for another caller's key the method adds
        // nothing and reports no error.
        if (UDRXV2DataTranslation::getDataIDFromPPDOptionkey(optionKey) != drxDataID("OutSizSt"))
            return;
        // The setting's own line has to go in before the size, since the size is indented one
        // level to read as its detail.
        DRX_CHECK(addSummaryInfoByDataValueWithIndent(optionKey, summary, &order, 0));
        DRX_CHECK(addOutputSizeSettingInfoByDataValueWithIndent(optionKey, summary, order, 1));
    });
}

// Appends the line with the actual output size. The option key is only checked for being
// non-empty: the title comes from outputSizeTitleKey and the text from the current settings.
OSStatus CDRXV2LFPV2_PrintSettingPanelObject::addOutputSizeSettingInfoByDataValueWithIndent(
    std::string_view optionKey, platform::Value& summary, platform::Value& order, std::int64_t indent)
{
    return drxStatus([&] {
        DRX_REQUIRE(!optionKey.empty(), kDRXMemFullErr);
        auto* settings = getPDEDataManager();
        auto* localize = getLocalizeManager();
        DRX_REQUIRE(settings && localize, kDRXMemFullErr);
        std::string text;
        const auto outputSize = readSetting(*settings, "OutSizSt");
        // For 0 and 5 the name of the current paper size is the text. Other values ask for the
        // output paper, whose ready-made text is used if there is one and whose rectangle is
        // measured if not.
        if (outputSize == 0 || outputSize == 5) {
            DRX_CHECK(settings->getLocalizedPaperSizeName(&text));
        } else {
            bool flag = false;
            double zoom = 0;
            PMRect paper {};
            PMRect page {};
            DRX_CHECK(settings->getOutputPaperSizeInfo(flag, zoom, paper, page, text));
            // Always millimetres in a metric system, unlike the model's custom-size text.
            if (text.empty()) {
                const auto unit = settings->getMesurementUnit();
                std::string unitTitle;
                // A unit without a localized title is shown under its raw name, so a missing
                // translation does not cost the line.
                if (localize->getLocalizeStringWithType(localizedTitle, unit, unitTitle) != kDRXNoErr)
                    unitTitle = unit;
                // Anything other than "Inches" counts as metric.
                const bool metric = unit != "Inches";
                // Points at 72 dpi: millimetres with one digit, inches with two.
                const auto length = [&](double points) {
                    // A width of 612 points is 612 / 72 = 8.5 inches, and 8.5 * 2.54 * 10 = 215.9
                    // millimetres.
                    const double inches = points / 72.0;
                    return metric ? UDRXV2Formatter::formattedStringWithDoubleValue(inches * 2.54 * 10.0, 1)
                                  : UDRXV2Formatter::formattedStringWithDoubleValue(inches, 2);
                };
                text = length(paper.right - paper.left) + " x " + length(paper.bottom - paper.top) + " " + unitTitle;
            }
        }
        std::string title;
        DRX_CHECK(localize->getLocalizeStringWithType(localizedTitle, outputSizeTitleKey, title));
        // The indent is part of the key, so the summary and the order must both be given this same
        // string, spaces included.
        const auto key = indentOf(indent) + title;
        summary.set(key, text);
        order.append(key);
    });
}

// Adds the media line. The title always follows the option asked for, while the text follows
// valueKey, which may name a different option.
OSStatus CDRXV2LFPV2_PrintSettingPanelObject::addMediaSettingsSummaryInfoByDataValue(
    std::string_view optionKey, platform::Value& summary, platform::Value& order)
{
    return drxStatus([&] {
        auto* settings = getPDEDataManager();
        auto* localize = getLocalizeManager();
        DRX_REQUIRE(settings && localize, kDRXMemFullErr);
        std::string valueKey(optionKey);
        std::int64_t automatic = 0;
        // With automatic media on, the text is the choice of "IsMedAut" instead of the medium
        // stored in the settings. If the flag cannot be read, media counts as not automatic.
        if (settings->getDataByDataID(drxDataID("IsMedAut"), automatic) == kDRXNoErr && automatic == 1)
            valueKey = UDRXV2DataTranslation::getPPDOptionKeyFromDataID(drxDataID("IsMedAut"));
        std::string title;
        std::string value;
        DRX_REQUIRE(localize->getLocalizeStringWithType(localizedTitle, optionKey, title) == kDRXNoErr, kDRXMemFullErr);
        DRX_REQUIRE(localize->getLocalizeStringWithType(localizedChoice, valueKey, value) == kDRXNoErr, kDRXMemFullErr);
        // Both texts are fetched and the title checked before anything is written, so a failure
        // leaves the summary and its order as they were.
        DRX_REQUIRE(!title.empty(), kDRXMemFullErr);
        summary.set(title, value);
        order.append(title);
    });
}
