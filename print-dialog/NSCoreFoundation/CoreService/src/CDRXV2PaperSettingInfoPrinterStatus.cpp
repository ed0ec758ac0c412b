/*
 * Turns the printer's paper-setting reply into a list of loaded papers that can be queried by
 * index or by paper path. A reply object decodes the binary into parameter dictionaries; a manager
 * has the settings model convert them, merges both by position into mPaperSettingDataArrayP, and
 * answers the queries from there. The list is cleared at each request, so queries are useful only
 * after a get has finished. The large-format pair also derives path, width and media fields from
 * the reply and builds its list in stopGetPritnerStatusMessage.
 */
#include <calderin/CDRXV2PaperSettingInfoPrinterStatus.h>

#include <calderin/CDRXV2DataRange.h>
#include <calderin/CDRXV2LocalizeManager.h>
#include <calderin/CDRXV2PDEDataManager.h>
#include <calderin/CDRXV2StatusReplyFields.h>
#include <calderin/UDRXV2DataTranslation.h>
#include <calderin/UDRXV2Env.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

using platform::Value;

platform::Ref<CDRXV2PrinterStatusDataManager> createLFPPaperSettingInfoPrinterStatusDataManager()
{
    return platform::makeRef<CDRXV2LFPPaperSettingInfoPrinterStatusDataManager>();
}

platform::Ref<CDRXV2PrinterStatusDataManager> createPaperSettingInfoPrinterStatusDataManager()
{
    return platform::makeRef<CDRXV2PaperSettingInfoPrinterStatusDataManager>();
}

namespace {

std::string decimal(unsigned value)
{
    return std::to_string(value);
}

// The integer value of a parameter or driver entry: a decimal text or a number; none when absent.
std::optional<std::int64_t> integerOf(const Value& value)
{
    if (value.isNumber())
        return value.toInteger();
    if (!value.isString())
        return std::nullopt;
    const std::string& text = value.asString();
    char* end = nullptr;
    const long long number = std::strtoll(text.c_str(), &end, 10);
    // A text without leading digits reads as 0, not as none, and digits before other characters
    // count: "12mm" gives 12. None is kept for a value that is neither number nor text.
    return end == text.c_str() ? 0 : number;
}

// A driver dictionary with the parameter dictionary's keys on top.
Value merged(const Value& driver, const Value& param)
{
    // Copied deeply, so setting keys on the result leaves the driver's entry as it was.
    Value result = driver.isDictionary() ? driver.deepCopy() : Value::dictionary();
    if (param.isDictionary())
        for (const auto& [key, item] : param.asDictionary())
            result.set(key, item.deepCopy());
    return result;
}

// The settings model's conversion of the parameter list; null when it gives none.
Value convertedList(CDRXV2PDEDataManager* model, const Value& params)
{
    // Callers may use the model without a null test after this call, since a null model does not
    // get past it.
    DRX_REQUIRE(model, kDRXMemFullErr);
    Value converted;
    DRX_CHECK(model->convertPrinterStatusData(params, converted));
    return converted.isArray() ? converted : Value();
}

} // namespace

// The paper-setting reply.

OSStatus CDRXV2PaperSettingInfoPrinterStatusReply::onInitialize(platform::Ref<CDRXV2PMPrinter> printer)
{
    return drxStatus([&] {
        DRX_CHECK(CDRXV2PrinterStatusReply::onInitialize(std::move(printer)));
        // Whether this member is an array doubles as the switch for the feature: it is made only
        // above 0x1060, and the later resets replace it only if it already is one.
        if (UDRXV2Env::isAboveOSVersion(0x1060) && !mStatusReplyPaperSettingInfoParamArrayP.isArray())
            mStatusReplyPaperSettingInfoParamArrayP = Value::array();
    });
}

std::int32_t CDRXV2PaperSettingInfoPrinterStatusReply::sendReplyPritnerStatusMessage()
{
    // Cleared before the request goes out, so a failed reply cannot leave the papers of the last
    // one behind.
    mHasStatusReplyPaperSettingInfo = false;
    mStatusReplyPaperSettingInfoVersion = 0;
    if (mStatusReplyPaperSettingInfoParamArrayP.isArray())
        mStatusReplyPaperSettingInfoParamArrayP = Value::array();
    return CDRXV2PrinterStatusReply::sendReplyPritnerStatusMessage();
}

OSStatus CDRXV2PaperSettingInfoPrinterStatusReply::prepareValuesWithStatusReplyBinary()
{
    return drxStatus([&] {
        // The base reads the reply first. The paper settings are optional after that: their
        // absence sets the flag to false and does not fail the call.
        DRX_CHECK(CDRXV2PrinterStatusReply::prepareValuesWithStatusReplyBinary());
        mHasStatusReplyPaperSettingInfo = getPaperSettingInfoValueWithStatusReplyBinary();
    });
}

// Reads bytes 4 to 8 of an entry: the unit code, then width and height, each with its low byte
// first. Width bytes 0x34 0x08 make 0x0834, or 2100. An unknown unit gives an empty text, which
// getUserDefinedSizeFromPaperSettingInfoParam later refuses.
void CDRXV2PaperSettingInfoPrinterStatusReply::getUserDefinitionParams(
    const std::uint8_t* entry, std::string& outUnit, std::uint16_t& outWidth, std::uint16_t& outHeight)
{
    outUnit = entry[4] == 0 ? "Millimeters" : entry[4] == 1 ? "Inches" : "";
    outWidth = static_cast<std::uint16_t>(entry[5] | (entry[6] << 8));
    outHeight = static_cast<std::uint16_t>(entry[7] | (entry[8] << 8));
}

// Needs a 15-byte entry, as it reads bytes 11 to 14, low byte first. Each byte is widened before
// its shift so that the top one cannot run into the sign bit of an int.
std::uint32_t CDRXV2PaperSettingInfoPrinterStatusReply::getQZTMediaIDParams(const std::uint8_t* entry)
{
    return std::uint32_t(entry[11]) | (std::uint32_t(entry[12]) << 8) | (std::uint32_t(entry[13]) << 16)
        | (std::uint32_t(entry[14]) << 24);
}

// Decodes the field as one version byte followed by entries of a fixed size. The version sets that
// size: 1 means 9 bytes, 2 means 11, and others 15. An absent field resets the version and the
// list and returns false.
bool CDRXV2PaperSettingInfoPrinterStatusReply::getPaperSettingInfoValueWithStatusReplyBinary()
{
    ReplyBinary data;
    std::uint16_t length = 0;
    auto fail = [&] {
        mStatusReplyPaperSettingInfoVersion = 0;
        if (mStatusReplyPaperSettingInfoParamArrayP.isArray())
            mStatusReplyPaperSettingInfoParamArrayP = Value::array();
        return false;
    };
    if (!readField(calderin::status::kPaperSetting.id, data, &length))
        return fail();
    mStatusReplyPaperSettingInfoVersion = data[0];
    const std::size_t size = data[0] == 1 ? 9 : data[0] == 2 ? 11 : 15;
    // The version byte is taken off before dividing, and a partial entry at the end is dropped:
    // version 2 with 25 bytes gives 24 / 11 = 2 entries, at offsets 1 and 12. The test for 0 keeps
    // length - 1u from wrapping to a huge count.
    const std::size_t count = length == 0 ? 0 : (length - 1u) / size;
    auto list = Value::array();
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint8_t* entry = data.data() + 1 + i * size;
        auto param = Value::dictionary({ { "PaperPath_m1", decimal(entry[0]) }, { "PaperPath_m2", decimal(entry[1]) },
            { "Media", decimal(entry[2]) }, { "PaperSize", decimal(entry[3]) } });
        std::string unit;
        std::uint16_t width = 0, height = 0;
        getUserDefinitionParams(entry, unit, width, height);
        // Paper size 99 is the user-defined size, and only this branch stores a height.
        if (entry[3] == 99) {
            param.set("UserDefinitionUnit", unit);
            param.set("UserDefinitionWidth", std::int64_t(width));
            param.set("UserDefinitionHeight", std::int64_t(height));
        }
        // From 11 bytes on, the other sizes also report unit and width but still no height; the
        // roll width reader needs these two keys.
        if (size >= 11) {
            param.set("UserMediaNumber", decimal(entry[9]));
            if (entry[3] != 99) {
                param.set("UserDefinitionUnit", unit);
                param.set("UserDefinitionWidth", std::int64_t(width));
            }
            param.set("PaperState", decimal(entry[10]));
        }
        if (size >= 15)
            param.set("QZTMediaID", std::to_string(getQZTMediaIDParams(entry)));
        list.append(param);
    }
    // On older systems there is no list to fill.
    if (mStatusReplyPaperSettingInfoParamArrayP.isArray())
        mStatusReplyPaperSettingInfoParamArrayP = list;
    return true;
}

// The paper-setting model.

platform::Ref<CDRXV2PrinterStatusReply> CDRXV2PaperSettingInfoPrinterStatusDataManager::makeStatusReply()
{
    return platform::makeRef<CDRXV2PaperSettingInfoPrinterStatusReply>();
}

CDRXV2PaperSettingInfoPrinterStatusReply* CDRXV2PaperSettingInfoPrinterStatusDataManager::
    getPaperSettingInfoPrinterStatusReply() const
{
    // The cast gives null when there is no reply or it is of another type, and the getters below
    // turn that into version 0 or a null Value.
    return dynamic_cast<CDRXV2PaperSettingInfoPrinterStatusReply*>(getPrinterStatusReply());
}

std::uint16_t CDRXV2PaperSettingInfoPrinterStatusDataManager::getPaperSettingInfoVersion() const
{
    auto* reply = getPaperSettingInfoPrinterStatusReply();
    return reply ? reply->getStatusReplyPaperSettingInfoVersion() : 0;
}

Value CDRXV2PaperSettingInfoPrinterStatusDataManager::getPaperSettingInfoParamArray() const
{
    auto* reply = getPaperSettingInfoPrinterStatusReply();
    return reply ? reply->getStatusReplyPaperSettingInfoPrams() : Value();
}

std::int32_t CDRXV2PaperSettingInfoPrinterStatusDataManager::sendReplyPritnerStatusMessage()
{
    // The feeds of an earlier reply must not stand beside this request's failure.
    mPaperSettingDataArrayP = Value::array();
    return CDRXV2PrinterStatusDataManager::sendReplyPritnerStatusMessage();
}

// Runs the request, then builds one list entry for each available feed that the reply covers. The
// order is that of the FdSo range, not of the reply: with feeds 4 and 1, and reply entries for 1
// and 4, the list holds 4 first. The returned condition is the request's own; trouble in building
// the list shows only as an empty list.
std::int32_t CDRXV2PaperSettingInfoPrinterStatusDataManager::sendGetPritnerStatusMessage()
{
    mPaperSettingDataArrayP = Value::array();
    const std::int32_t condition = CDRXV2PrinterStatusDataManager::sendGetPritnerStatusMessage();
    const OSStatus built = drxCaught([&] {
        const Value params = getPaperSettingInfoParamArray();
        if (!params.isArray() || params.size() == 0)
            return;
        const Value driver = convertedList(getPDEDataManager(), params);
        if (driver.isNull())
            return;
        // driver and params are paired by position, so a longer driver list would index past the
        // end of params.
        DRX_REQUIRE(driver.size() <= params.size(), kDRXParamErr);
        platform::Ref<CDRXV2DataRange> feeds;
        auto* model = getPDEDataManager();
        // Without a usable feed range the entries cannot be matched to feeds, so the first one
        // alone is kept.
        if (model->getAllDataRangeByDataID(drxDataID("FdSo"), feeds) != kDRXNoErr || !feeds || feeds->isDisable()) {
            DRX_REQUIRE(driver.size() > 0, kDRXParamErr);
            mPaperSettingDataArrayP.append(merged(driver.at(0), params.at(0)));
            return;
        }
        for (std::uint32_t i = 0; i < feeds->getAvailableRangeCount(); ++i) {
            const std::string feed = std::to_string(feeds->getDataOfIndex(i));
            for (std::size_t j = 0; j < driver.size(); ++j) {
                if (driver.at(j).get("NVIJ_FdSo").toString() == feed) {
                    mPaperSettingDataArrayP.append(merged(driver.at(j), params.at(j)));
                    break;
                }
            }
        }
    });
    // A failure may come halfway, so the partly filled list is dropped.
    if (built != kDRXNoErr)
        mPaperSettingDataArrayP = Value::array();
    return condition;
}

bool CDRXV2PaperSettingInfoPrinterStatusDataManager::isGeneralErr()
{
    // An empty list counts as an error even if the request itself went well.
    return getStatusReplyErrCondition() >= 2 || mPaperSettingDataArrayP.size() == 0;
}

OSStatus CDRXV2PaperSettingInfoPrinterStatusDataManager::getPaperSettingDataWithIndex(std::uint32_t index, Value& outData)
{
    if (index >= mPaperSettingDataArrayP.size())
        return kDRXParamErr;
    outData = mPaperSettingDataArrayP.at(index);
    return kDRXNoErr;
}

// Looks up the entry's text under the option key for dataID and converts it to a number. An entry
// with no text there, or with "InvalidDataValue", still succeeds and gives kDRXInvalidDataValue,
// so callers must test the value as well as the status. An index past the end is an error.
OSStatus CDRXV2PaperSettingInfoPrinterStatusDataManager::getPrinterStatusDataWithDataID(
    DataID dataID, std::uint32_t index, std::int64_t& outValue)
{
    return drxStatus([&] {
        Value entry;
        DRX_CHECK(getPaperSettingDataWithIndex(index, entry));
        const Value value = entry.get(UDRXV2DataTranslation::getPPDOptionKeyFromDataID(dataID));
        if (!value.isString() || value.asString() == "InvalidDataValue") {
            outValue = kDRXInvalidDataValue;
            return;
        }
        outValue = UDRXV2DataTranslation::getDataValueFromString(value.asString());
    });
}

OSStatus CDRXV2PaperSettingInfoPrinterStatusDataManager::getFeedSourceDataWithIndex(std::uint32_t index, std::int64_t& out)
{
    return getPrinterStatusDataWithDataID(drxDataID("FdSo"), index, out);
}

OSStatus CDRXV2PaperSettingInfoPrinterStatusDataManager::getMediaTypeDataWithIndex(std::uint32_t index, std::int64_t& out)
{
    return getPrinterStatusDataWithDataID(drxDataID("Medi"), index, out);
}

OSStatus CDRXV2PaperSettingInfoPrinterStatusDataManager::getPaperSizeDataWithIndex(std::uint32_t index, std::int64_t& out)
{
    return getPrinterStatusDataWithDataID(drxDataID("Size"), index, out);
}

bool CDRXV2PaperSettingInfoPrinterStatusDataManager::isUserDefinitionPaperSizeDataWithIndex(std::uint32_t index)
{
    Value entry;
    if (getPaperSettingDataWithIndex(index, entry) != kDRXNoErr)
        return false;
    // A missing size gives an empty optional, which does not equal 99.
    return integerOf(entry.get("PaperSize")) == 99;
}

OSStatus CDRXV2PaperSettingInfoPrinterStatusDataManager::getUserDefinitionsPaperDataWithIndex(
    std::uint32_t index, std::string& outUnit, std::uint16_t& outWidth, std::uint16_t& outHeight)
{
    return drxStatus([&] {
        Value entry;
        DRX_CHECK(getPaperSettingDataWithIndex(index, entry));
        // These are the reply's raw counts, not inches; a missing width or height becomes 0.
        outUnit = entry.get("UserDefinitionUnit").toString();
        outWidth = static_cast<std::uint16_t>(entry.get("UserDefinitionWidth").toInteger(0));
        outHeight = static_cast<std::uint16_t>(entry.get("UserDefinitionHeight").toInteger(0));
    });
}

std::uint16_t CDRXV2PaperSettingInfoPrinterStatusDataManager::getPrinterStatusDataCount() const
{
    return static_cast<std::uint16_t>(mPaperSettingDataArrayP.size());
}

// The large-format reply.

bool CDRXV2LFPPaperSettingInfoPrinterStatusReply::getPaperSettingInfoParamAtIndex(std::uint32_t index, Value& outParam) const
{
    // One gate for the large-format readers: no paper settings in the reply, no list on this
    // system, or an index past the end all give false.
    if (!mHasStatusReplyPaperSettingInfo || !mStatusReplyPaperSettingInfoParamArrayP.isArray()
        || index >= mStatusReplyPaperSettingInfoParamArrayP.size())
        return false;
    outParam = mStatusReplyPaperSettingInfoParamArrayP.at(index);
    return true;
}

bool CDRXV2LFPPaperSettingInfoPrinterStatusReply::getPaperPathValueFromPaperSettingInfoIndex(
    std::uint32_t index, std::int32_t& outMain, std::int32_t& outSub) const
{
    Value param;
    if (!getPaperSettingInfoParamAtIndex(index, param))
        return false;
    auto main = integerOf(param.get("PaperPath_m1"));
    auto sub = integerOf(param.get("PaperPath_m2"));
    // Both numbers are needed, so outMain and outSub are written together or not at all.
    if (!main || !sub)
        return false;
    outMain = static_cast<std::int32_t>(*main);
    outSub = static_cast<std::int32_t>(*sub);
    return true;
}

bool CDRXV2LFPPaperSettingInfoPrinterStatusReply::getPaperPathValueFromPaperSettingInfo()
{
    std::int32_t main = 0, sub = 0;
    // Relies on the roll index that prepareValuesWithStatusReplyBinary has picked, so it must not
    // run before that search.
    if (!getPaperPathValueFromPaperSettingInfoIndex(mStatusReplyPaperSettingInfoRollIndex, main, sub)) {
        setMissing(calderin::status::kPaperPath);
        return false;
    }
    setNumbers(calderin::status::kPaperPath, { main, sub });
    return true;
}

// Turns the entry's unit, width and height into inches. Counts are scaled by 0.01 and then, for
// "Millimeters", divided by 2.54, so those counts are tenths of a millimetre: 2100 becomes 21, or
// about 8.27 inches. Inch counts are hundredths: 1700 is 17 inches. Either output pointer may be
// null, and neither is written on failure.
bool CDRXV2LFPPaperSettingInfoPrinterStatusReply::getUserDefinedSizeFromPaperSettingInfoParam(
    const Value& param, double* outInchWidth, double* outInchHeight)
{
    if (!param.isDictionary())
        return false;
    const Value unit = param.get("UserDefinitionUnit");
    const Value rawWidth = param.get("UserDefinitionWidth");
    if (unit.isNull() || rawWidth.isNull())
        return false;
    const auto w = static_cast<std::uint16_t>(rawWidth.toInteger(0));
    double h = 0;
    // Only size 99 must have a height; for others it stays 0, which callers have to read as not
    // given.
    if (integerOf(param.get("PaperSize")) == 99) {
        const Value rawHeight = param.get("UserDefinitionHeight");
        if (rawHeight.isNull())
            return false;
        h = static_cast<double>(static_cast<float>(static_cast<std::uint16_t>(rawHeight.toInteger(0))) * 0.01f);
    }
    const double width = static_cast<double>(static_cast<float>(w) * 0.01f);
    double inchWidth = 0, inchHeight = 0;
    if (unit.toString() == "Millimeters") {
        inchWidth = width / 2.54;
        inchHeight = h / 2.54;
    } else if (unit.toString() == "Inches") {
        inchWidth = width;
        inchHeight = h;
    } else {
        return false;
    }
    if (outInchWidth)
        *outInchWidth = inchWidth;
    if (outInchHeight)
        *outInchHeight = inchHeight;
    return true;
}

bool CDRXV2LFPPaperSettingInfoPrinterStatusReply::getPaperWidthValueFromPaperSettingInfoIndex(
    std::uint32_t index, std::uint16_t& outDots) const
{
    Value param;
    double inches = 0;
    if (!getPaperSettingInfoParamAtIndex(index, param) || !getUserDefinedSizeFromPaperSettingInfoParam(param, &inches, nullptr))
        return false;
    // 360 dots to the inch with the fraction cut off: a count of 2100 in "Millimeters" is 8.2677
    // inches, or 2976.4 dots, and gives 2976.
    const double dots = std::trunc(inches * 360.0);
    // A width the printer's dot count cannot hold is no width.
    if (!(dots >= 0) || dots > std::numeric_limits<std::uint16_t>::max())
        return false;
    outDots = static_cast<std::uint16_t>(dots);
    return true;
}

bool CDRXV2LFPPaperSettingInfoPrinterStatusReply::getPaperWidthValueFromPaperSettingInfo()
{
    std::uint16_t dots = 0;
    if (!getPaperWidthValueFromPaperSettingInfoIndex(mStatusReplyPaperSettingInfoRollIndex, dots)) {
        setMissing(calderin::status::kRollWidth);
        return false;
    }
    setNumbers(calderin::status::kRollWidth, { dots });
    return true;
}

bool CDRXV2LFPPaperSettingInfoPrinterStatusReply::getMediaTypeValueFromPaperSettingInfoIndex(
    std::uint32_t index, std::int32_t& outReply, std::uint16_t& outID) const
{
    Value param;
    if (!getPaperSettingInfoParamAtIndex(index, param))
        return false;
    auto user = integerOf(param.get("UserMediaNumber"));
    auto media = integerOf(param.get("Media"));
    // Entries of 9 bytes carry no UserMediaNumber, so for them this read fails.
    if (!user || !media)
        return false;
    // 2 marks user media, recognised by a nonzero UserMediaNumber, and 1 marks other media.
    outReply = *user != 0 ? 2 : 1;
    outID = static_cast<std::uint16_t>(*media);
    return true;
}

bool CDRXV2LFPPaperSettingInfoPrinterStatusReply::getMediaTypeValueFromPaperSettingInfo()
{
    std::int32_t reply = 0;
    std::uint16_t id = 0;
    if (!getMediaTypeValueFromPaperSettingInfoIndex(0, reply, id)) {
        setMissing(calderin::status::kMedia);
        return false;
    }
    setNumbers(calderin::status::kMedia, { reply, id });
    return true;
}

// The order matters: the base call fills the flag and the list, the loop then picks the roll
// entry, and the path and width readers use that index. The readers' results are ignored because a
// missing field is recorded in the field itself and does not fail the reply.
OSStatus CDRXV2LFPPaperSettingInfoPrinterStatusReply::prepareValuesWithStatusReplyBinary()
{
    return drxStatus([&] {
        DRX_CHECK(CDRXV2PaperSettingInfoPrinterStatusReply::prepareValuesWithStatusReplyBinary());
        // Starts from 0, so a reply without a main path of 3 falls back to its first entry.
        mStatusReplyPaperSettingInfoRollIndex = 0;
        const std::uint32_t count = mStatusReplyPaperSettingInfoParamArrayP.isArray()
            ? static_cast<std::uint32_t>(mStatusReplyPaperSettingInfoParamArrayP.size())
            : 0;
        for (std::uint32_t i = 0; mHasStatusReplyPaperSettingInfo && i < count; ++i) {
            std::int32_t main = 0, sub = 0;
            DRX_REQUIRE(getPaperPathValueFromPaperSettingInfoIndex(i, main, sub), kDRXParamErr);
            if (main == 3) {
                mStatusReplyPaperSettingInfoRollIndex = i;
                break;
            }
        }
        getPaperPathValueFromPaperSettingInfo();
        getPaperWidthValueFromPaperSettingInfo();
        getMediaTypeValueFromPaperSettingInfo();
    });
}

// The large-format model.

platform::Ref<CDRXV2PrinterStatusReply> CDRXV2LFPPaperSettingInfoPrinterStatusDataManager::makeStatusReply()
{
    return platform::makeRef<CDRXV2LFPPaperSettingInfoPrinterStatusReply>();
}

CDRXV2LFPPaperSettingInfoPrinterStatusReply* CDRXV2LFPPaperSettingInfoPrinterStatusDataManager::
    getLFPPaperSettingInfoPrinterStatusReply() const
{
    return dynamic_cast<CDRXV2LFPPaperSettingInfoPrinterStatusReply*>(getPrinterStatusReply());
}

Value CDRXV2LFPPaperSettingInfoPrinterStatusDataManager::getStatusReplyPaperSettingInfoParams() const
{
    auto* reply = getLFPPaperSettingInfoPrinterStatusReply();
    return reply ? reply->getStatusReplyPaperSettingInfoParams() : Value();
}

// Only clears the list and runs the base request; the merge is left to
// stopGetPritnerStatusMessage, called for conditions 1 to 4. The status of that call is dropped,
// so a failure there does not change the returned condition.
std::int32_t CDRXV2LFPPaperSettingInfoPrinterStatusDataManager::sendGetPritnerStatusMessage()
{
    mPaperSettingDataArrayP = Value::array();
    const std::int32_t condition = CDRXV2PrinterStatusDataManager::sendGetPritnerStatusMessage();
    if (condition >= 1 && condition <= 4)
        stopGetPritnerStatusMessage();
    return condition;
}

OSStatus CDRXV2LFPPaperSettingInfoPrinterStatusDataManager::stopGetPritnerStatusMessage()
{
    return drxStatus([&] {
        // A stop that comes before the poll's own (the user stopping the update) must not hand the same
        // entries over twice.
        mPaperSettingDataArrayP = Value::array();
        Value params = getStatusReplyPaperSettingInfoParams();
        if (!params.isArray())
            params = Value::array();
        const Value driver = convertedList(getPDEDataManager(), params);
        // Merging is by position, so lists of unequal length cannot be paired; the list then stays
        // empty and the model is not told.
        if (driver.isNull() || driver.size() != params.size())
            return;
        for (std::size_t i = 0; i < params.size(); ++i)
            mPaperSettingDataArrayP.append(merged(driver.at(i), params.at(i)));
        // Hands the merged list to the settings model as well; convertedList has already ruled out
        // a null model.
        DRX_CHECK(getPDEDataManager()->setPrinterStatusData(
            1, Value::dictionary({ { "PaperSettingDatas", mPaperSettingDataArrayP } })));
    });
}

bool CDRXV2LFPPaperSettingInfoPrinterStatusDataManager::setApplicableSettingDataValueForAutoApply()
{
    return drxBool([&] {
        // Automatic apply holds back when the roll width is no longer the original, which leaves a
        // changed value alone, or when the width mismatch warning applies. The manual form below
        // skips both tests.
        if (currentValue(drxDataID("RoWd")) != mOriginalPaperWidth || isWarningByMismatchRollPaperWidth())
            return false;
        const bool changed = setRollPaperWidthApplicableDataValue();
        DRX_CHECK(updateIsSetApplicableRollPaperWidthDataValue());
        return changed;
    });
}

bool CDRXV2LFPPaperSettingInfoPrinterStatusDataManager::setApplicableSettingDataValueForManualApply()
{
    return drxBool([&] {
        const bool changed = setRollPaperWidthApplicableDataValue();
        DRX_CHECK(updateIsSetApplicableRollPaperWidthDataValue());
        return changed;
    });
}

bool CDRXV2LFPPaperSettingInfoPrinterStatusDataManager::hasAnyStatusReplies()
{
    return CDRXV2PrinterStatusDataManager::hasAnyStatusReplies() && mPaperSettingDataArrayP.size() > 0;
}

// Finds the entry for a paper path. A valid feedSource decides alone: the first entry with that
// feed is returned, or null, and paperSource is not tried. Only with kDRXInvalidDataValue is
// paperSource looked up in the entries' PaperSources, where the last match wins. The paper-path
// queries below rest on this search.
Value CDRXV2LFPPaperSettingInfoPrinterStatusDataManager::getStatusReplyPaperSettingDataWithPaperPath(
    std::int64_t paperSource, std::int64_t feedSource) const
{
    if (feedSource != kDRXInvalidDataValue) {
        const std::string feed = std::to_string(feedSource);
        for (const auto& entry : mPaperSettingDataArrayP.asArray())
            if (entry.get("NVIJ_FdSo").toString() == feed)
                return entry;
        return Value();
    }
    const std::string source = std::to_string(paperSource);
    Value found;
    for (const auto& entry : mPaperSettingDataArrayP.asArray()) {
        const Value sources = entry.get("PaperSources");
        if (!sources.isArray())
            continue;
        for (const auto& item : sources.asArray())
            if (item.toString() == source)
                found = entry;
    }
    return found;
}

bool CDRXV2LFPPaperSettingInfoPrinterStatusDataManager::hasStatusReplyPaperSettingDataWithPaperPath(
    std::int64_t paperSource, std::int64_t feedSource) const
{
    return !getStatusReplyPaperSettingDataWithPaperPath(paperSource, feedSource).isNull();
}

bool CDRXV2LFPPaperSettingInfoPrinterStatusDataManager::isStatusReplyPaperSettingDataUserMediaWithPaperPath(
    std::int64_t paperSource, std::int64_t feedSource) const
{
    auto user = integerOf(getStatusReplyPaperSettingDataWithPaperPath(paperSource, feedSource).get("UserMediaNumber"));
    return user && *user != 0;
}

std::int32_t CDRXV2LFPPaperSettingInfoPrinterStatusDataManager::getStatusReplyPaperSettingDataPaperStateWithPaperPath(
    std::int64_t paperSource, std::int64_t feedSource) const
{
    auto state = integerOf(getStatusReplyPaperSettingDataWithPaperPath(paperSource, feedSource).get("PaperState"));
    return state ? static_cast<std::int32_t>(*state) : 0;
}

std::uint16_t CDRXV2LFPPaperSettingInfoPrinterStatusDataManager::getStatusReplyPaperSettingDataMIMediaIDWithPaperPath(
    std::int64_t paperSource, std::int64_t feedSource) const
{
    auto media = integerOf(getStatusReplyPaperSettingDataWithPaperPath(paperSource, feedSource).get("Media"));
    // Media comes from a single reply byte, at most 255, so 0xFFFF cannot be mistaken for a real
    // number.
    return media ? static_cast<std::uint16_t>(*media) : 0xFFFF;
}

OSStatus CDRXV2LFPPaperSettingInfoPrinterStatusDataManager::getStatusReplyPaperSettingDataMediaWithPaperPath(
    std::int64_t paperSource, std::int64_t feedSource, std::int64_t& outMedia, std::int64_t& outUserMediaNumber) const
{
    return drxStatus([&] {
        const Value entry = getStatusReplyPaperSettingDataWithPaperPath(paperSource, feedSource);
        // kDRXMemFullErr here means no entry for the path or, below, one without a driver medium;
        // the caption method takes either as no caption.
        DRX_REQUIRE(entry.isDictionary(), kDRXMemFullErr);
        const Value media = entry.get("NVIJ_Medi");
        DRX_REQUIRE(media.isString(), kDRXMemFullErr);
        const bool user = isStatusReplyPaperSettingDataUserMediaWithPaperPath(paperSource, feedSource);
        // The number is given only for user media; otherwise it is kDRXInvalidDataValue, so that
        // it is not read as number 0.
        outUserMediaNumber = user
            ? UDRXV2DataTranslation::getDataValueFromString(entry.get("UserMediaNumber").toString())
            : kDRXInvalidDataValue;
        // A printer medium without driver value is no medium, not medium 0.
        outMedia = media.asString() == "InvalidDataValue" ? kDRXInvalidDataValue
                                                         : UDRXV2DataTranslation::getDataValueFromString(media.asString());
    });
}

std::int64_t CDRXV2LFPPaperSettingInfoPrinterStatusDataManager::getStatusReplyPaperSettingDataPaperSizeIDWithPaperPath(
    std::int64_t paperSource, std::int64_t feedSource, double* outInchWidth, double* outInchHeight) const
{
    const Value entry = getStatusReplyPaperSettingDataWithPaperPath(paperSource, feedSource);
    double width = 0, height = 0;
    if (!entry.isNull() && !CDRXV2LFPPaperSettingInfoPrinterStatusReply::getUserDefinedSizeFromPaperSettingInfoParam(
            entry, &width, &height))
        width = height = 0;
    // Sizes are written before the ID is examined, so a caller gets them even when
    // kDRXInvalidDataValue is returned; both are 0 if the entry has no usable size.
    if (outInchWidth)
        *outInchWidth = width;
    if (outInchHeight)
        *outInchHeight = height;
    const Value size = entry.get("NVIJ_Size");
    if (!size.isString() || size.asString() == "InvalidDataValue")
        return kDRXInvalidDataValue;
    return UDRXV2DataTranslation::getDataValueFromString(size.asString());
}

OSStatus CDRXV2LFPPaperSettingInfoPrinterStatusDataManager::getStatusReplyPaperSettingDataMediaCaptionWithPaperPath(
    CDRXV2LocalizeManager& localize, std::int64_t paperSource, std::int64_t feedSource,
    std::optional<std::string>& outCaption) const
{
    outCaption.reset();
    return drxStatus([&] {
        std::int64_t media = 0, userMedia = 0;
        // No medium for the path is an ordinary result here: the call succeeds and outCaption
        // stays empty.
        if (getStatusReplyPaperSettingDataMediaWithPaperPath(paperSource, feedSource, media, userMedia) != kDRXNoErr)
            return;
        std::string caption;
        if (isStatusReplyPaperSettingDataUserMediaWithPaperPath(paperSource, feedSource)) {
            char key[64];
            // User media are named by number: 3 gives the key "NVIJUI_UserMediaNumber,3". The
            // prefix has 23 characters and a long long at most 20, so the key fits the buffer.
            std::snprintf(key, sizeof key, "NVIJUI_UserMediaNumber,%lld", static_cast<long long>(userMedia));
            DRX_CHECK(localize.getLocalizeTitleStringByPPDOption(key, &caption, nullptr));
        } else {
            DRX_CHECK(localize.getLocalizeStringByDataID(drxDataID("Medi"), media, &caption, nullptr));
        }
        outCaption = std::move(caption);
    });
}
