/*
 * Passes the driver's questions and settings to the NVIJ data manager library as messages. Each
 * method fills a block with its arguments, request adds the header and sends it under a code,
 * results are copied out, and for most codes a second message then lets the library release them.
 * onInitialize has to run first: it binds the library's entry and opens a context, which later
 * requests carry in their header until terminate. Objects are only lent in both directions, so
 * arguments have to outlive the request and results are taken over before the release. Most
 * getters write their outputs only after the request has succeeded.
 */
#include <calderin/CDRXV2NVIJDataManager.h>

#include <calderin/CDRXV2CalderinBundle.h>
#include <calderin/CDRXV2CocoaPDEPlugInCallbackHost.h>
#include <calderin/CDRXV2CocoaPDESystem.h>
#include <calderin/CDRXV2PDEDataManager.h>
#include <calderin/CDRXV2PMPrinter.h>
#include <calderin/UDRXV2Env.h>

#include <nvijdm/NVIJDataManagerMessages.h>

#include <platform/core/TestHook.h>

#include <cmath>
#include <cstdlib>

namespace {

constexpr const char* kModuleIdentifier = "com.norvo.print.NVIJDataManager";
constexpr const char* kModuleFilePath = "/Library/Printers/NORVO/Dropline2/Libraries/NVIJDataManager.framework";

using platform::Value;

// The block holds a bare pointer, so the Value has to live until the request is over. This is why
// callers keep their texts in named locals and not in temporaries inside the assignment.
NVIJDMObjectRef lend(const Value& value)
{
    return value.object();
}

// getLocalizeInfoWithCondition relies on this Value staying usable after the release message.
Value lent(NVIJDMObjectRef object)
{
    return Value::retained(static_cast<platform::Object*>(object));
}

// A copy of our own of a collection the library lent; a missing one becomes an empty one.
Value copyArray(NVIJDMObjectRef object)
{
    // Null passes as a missing collection, but an object of any other type fails the request. The
    // deep copy stays valid when the library releases its own.
    auto value = lent(object);
    DRX_REQUIRE(value.isNull() || value.isArray(), kDRXParamErr);
    return value.isNull() ? Value::array() : value.deepCopy();
}

Value copyDictionary(NVIJDMObjectRef object)
{
    auto value = lent(object);
    DRX_REQUIRE(value.isNull() || value.isDictionary(), kDRXParamErr);
    return value.isNull() ? Value::dictionary() : value.deepCopy();
}

// A lent text, required.
std::string copyText(NVIJDMObjectRef object)
{
    // Null is no string, so a missing text fails here, where a missing collection would only be
    // empty.
    auto value = lent(object);
    DRX_REQUIRE(value.isString(), kDRXParamErr);
    return value.asString();
}

// Both structures are filled by position, so the order top, left, bottom, right has to fit their
// declarations.
NVIJDMRect toBlock(const PMRect& rect)
{
    return { rect.top, rect.left, rect.bottom, rect.right };
}

PMRect fromBlock(const NVIJDMRect& rect)
{
    return { rect.top, rect.left, rect.bottom, rect.right };
}

} // namespace

void CDRXV2NVIJDataManager::initializeClass_CDRXNVIJDataManager()
{
    mPDESystemP = nullptr;
    mSendMessageToDataManager = nullptr;
    mDataManagerContextP = nullptr;
    mDataManagerSystemVersion = 0;
    mDataManagerSystemGestalt = 0;
}

// Without a context there is nothing to close, as after a start that failed before the library
// answered. The status of terminate is dropped.
void CDRXV2NVIJDataManager::cleanUpClass_CDRXNVIJDataManager()
{
    if (mDataManagerContextP)
        terminate();
}

// The system is stored first because pDEInitialize reaches the bundle, the settings model and the
// host through it. The binding is checked before the first message is sent.
OSStatus CDRXV2NVIJDataManager::onInitialize(CDRXV2CocoaPDESystem* system)
{
    return drxStatus([&] {
        DRX_REQUIRE(system, kDRXMemFullErr);
        mPDESystemP = system;
        // On systems with sandbox support the linked entry is used and the function pointer stays
        // null, which sendMessageToDataManager takes as its sign. On others the module is loaded
        // and its entry looked up by name.
        if (UDRXV2Env::isSandboxSupportOS()) {
            DRX_CHECK(initializeWithoutLoadModule());
        } else {
            DRX_CHECK(initializeModule());
            void* function = nullptr;
            DRX_CHECK(getFunction("SendMessageToDataManager", function));
            mSendMessageToDataManager = reinterpret_cast<SendMessageFunction>(function);
        }
        DRX_REQUIRE(isValidModuleHandler(), kDRXParamErr);
        DRX_CHECK(pDEInitialize());
    });
}

OSStatus CDRXV2NVIJDataManager::sendMessageToDataManager(std::uint32_t code, void* data)
{
    // The entry found by name on older systems, else the linked one: chosen once, when binding.
    if (mSendMessageToDataManager)
        return mSendMessageToDataManager(code, data, 0);
    return SendMessageToCoreDataManager(code, data, 0);
}

// Flips the release bit, so a request code without it becomes the matching release code. The block
// has to be the one just answered, since it still holds the pointers to give back.
OSStatus CDRXV2NVIJDataManager::sendReleaseMessageToDataManager(std::uint32_t code, void* data)
{
    return sendMessageToDataManager(code ^ kNVIJDMReleaseBit, data);
}

OSStatus CDRXV2NVIJDataManager::getModuleIdentifier(std::string& outIdentifier)
{
    // A test may put its own identifier in place; an empty one is ignored.
    const auto test = platform::TestHook<ModuleIdentifier>::current();
    outIdentifier = test && !test->text.empty() ? test->text : kModuleIdentifier;
    return kDRXNoErr;
}

OSStatus CDRXV2NVIJDataManager::getModuleFilePath(std::string& outPath)
{
    outPath = kModuleFilePath;
    return kDRXNoErr;
}

// With sandbox support the module only has to exist, because nothing is loaded by hand. Otherwise
// it must also be loaded and its entry found.
bool CDRXV2NVIJDataManager::isValidModuleHandler()
{
    if (UDRXV2Env::isSandboxSupportOS())
        return isExist();
    return isExist() && isLoaded() && mSendMessageToDataManager;
}

CDRXV2CocoaPDEPlugInCallbackHost* CDRXV2NVIJDataManager::getCocoaPDEPlugInCallbackHost() const
{
    return mPDESystemP ? mPDESystemP->getCocoaPDEPlugInCallbackHost() : nullptr;
}

// A model set directly on this object goes before the system's. Null is possible when neither is
// there, so callers check.
CDRXV2PDEDataManager* CDRXV2NVIJDataManager::getPDEDataManager() const
{
    if (mPDEDataManagerP)
        return mPDEDataManagerP;
    return mPDESystemP ? mPDESystemP->getPDEDataManager() : nullptr;
}

// Throws on failure, so it is called inside drxStatus. Whatever non-zero status the library gives
// becomes kDRXParamErr. copyOut runs between the answer and the release, the only time in which
// the lent results can be relied on.
template <class Block, class CopyOut>
void CDRXV2NVIJDataManager::request(
    std::uint32_t code, Block& block, std::uint32_t size, bool release, CopyOut&& copyOut)
{
    // The size is a parameter of its own because the paper size requests may send less than the
    // whole structure.
    block.header.size = size;
    block.header.version = kNVIJDMBlockVersion;
    block.header.context = mDataManagerContextP;
    DRX_CHECK(sendMessageToDataManager(code, &block) == 0 ? kDRXNoErr : kDRXParamErr);
    // A result that cannot be copied fails the request; the library then keeps its results unreleased,
    // as it does for every failed request.
    copyOut();
    // The status of the release is not looked at: the results are already copied, and the request
    // counts as done.
    if (release)
        sendReleaseMessageToDataManager(code, &block);
}

// For requests without results, or whose results are plain numbers in the block and need no
// copying.
template <class Block>
void CDRXV2NVIJDataManager::request(std::uint32_t code, Block& block, std::uint32_t size, bool release)
{
    request(code, block, size, release, [] { });
}

// Opens the context. Version, printer ID and PPD are gathered as far as they are there; a missing
// one does not stop the message, only a refusal by the library does.
OSStatus CDRXV2NVIJDataManager::pDEInitialize()
{
    return drxStatus([&] {
        NVIJDMInitializeBlock block {};
        double version = 0;
        auto* wrapper = mPDESystemP ? mPDESystemP->getCalderinBundle() : nullptr;
        if (!wrapper || wrapper->getBundleVersion(version) != kDRXNoErr) {
            // The settings model opens the bridge before the system's bundle wrapper exists: the bundle
            // the dialog loaded tells the same version.
            if (auto* plugIn = mPDESystemP ? mPDESystemP->getCocoaPDEPluginBundle() : nullptr)
                version = std::strtod(plugIn->infoValue("CFBundleVersion").toString().c_str(), nullptr);
        }
        // The version is sent as a whole number of ten-thousandths: 3.25 becomes 32500. The checks
        // come first because converting a double outside the range of 32 bits is undefined. A
        // version that fails them leaves the field at 0.
        if (std::isfinite(version) && version > 0 && version * 10000 < 4294967296.0)
            block.plugInVersion = static_cast<std::uint32_t>(std::trunc(version * 10000));
        Value printerID;
        if (auto* model = getPDEDataManager(); model && model->getPMPrinter()) {
            std::string identifier;
            if (model->getPMPrinter()->getPrinterID(identifier) == kDRXNoErr)
                printerID = Value::string(identifier);
        }
        block.printerID = lend(printerID);
        // Declared outside the block below so that the PPD object lives until the request has been
        // sent.
        Value ppd;
        if (auto* host = getCocoaPDEPlugInCallbackHost())
            ppd = host->getPPDFile();
        block.ppd = ppd.object();
        request(kNVIJDMInitialize, block, sizeof block, false);
        // The library returns the new context in the header. A failed request throws before this
        // line, so the members keep their earlier values.
        mDataManagerContextP = block.header.context;
        mDataManagerSystemVersion = block.systemVersion;
        mDataManagerSystemGestalt = block.systemGestalt;
    });
}

// The context is cleared only after the library has accepted the message. After a failure it stays
// set, and cleanUpClass_CDRXNVIJDataManager would try again.
OSStatus CDRXV2NVIJDataManager::terminate()
{
    return drxStatus([&] {
        NVIJDMHeaderBlock block {};
        request(kNVIJDMTerminate, block, sizeof block, false);
        mDataManagerContextP = nullptr;
    });
}

// For messages that carry nothing but the header; nothing is read back or released.
OSStatus CDRXV2NVIJDataManager::headerOnly(std::uint32_t code)
{
    return drxStatus([&] {
        NVIJDMHeaderBlock block {};
        request(code, block, sizeof block, false);
    });
}

// Reduces the attribute to a few kinds: texts stay texts, booleans and numbers become integers,
// collections and data are copied. Success with a null Value means that the library has no such
// attribute.
OSStatus CDRXV2NVIJDataManager::getMachineAttribute(std::string_view key, std::int32_t source, Value& outAttribute)
{
    return drxStatus([&] {
        auto keyText = Value::string(std::string(key));
        NVIJDMAttributeBlock block {};
        block.key = lend(keyText);
        block.source = source;
        Value result;
        request(kNVIJDMGetMachineAttribute, block, sizeof block, true, [&] {
            auto value = lent(block.value);
            if (value.isString() || value.isNull()) {
                result = value.isNull() ? Value() : Value::string(value.asString());
            } else if (value.isBoolean() || value.isInteger() || value.isReal()) {
                // True gives 1 and false 0. A real number goes through toInteger, so callers do
                // not get a fraction.
                result = Value::integer(value.isBoolean() ? (value.asBoolean() ? 1 : 0) : value.toInteger());
            } else if (value.isDictionary() || value.isArray() || value.isData()) {
                result = value.deepCopy();
            } else {
                // Thrown from inside the copy step, so no release message follows and outAttribute
                // keeps its value.
                DRX_THROW(kDRXParamErr);
            }
        });
        outAttribute = result;
    });
}

// The result is collected in a local and assigned after the request, so a failure leaves the
// caller's value alone. A missing list arrives as an empty array. The other collection getters
// work the same way.
OSStatus CDRXV2NVIJDataManager::getAvailableOptions(std::uint32_t kind, Value& outOptions)
{
    return drxStatus([&] {
        NVIJDMKindObjectBlock block {};
        block.kind = kind;
        Value result;
        request(kNVIJDMGetAvailableOptions, block, sizeof block, true, [&] { result = copyArray(block.object); });
        outOptions = result;
    });
}

OSStatus CDRXV2NVIJDataManager::getPrintingData(Value& outData)
{
    return drxStatus([&] {
        NVIJDMObjectBlock block {};
        Value result;
        request(kNVIJDMGetPrintingData, block, sizeof block, true, [&] { result = copyDictionary(block.object); });
        outData = result;
    });
}

OSStatus CDRXV2NVIJDataManager::getDefaultPrintingData(Value& outData)
{
    return drxStatus([&] {
        NVIJDMObjectBlock block {};
        Value result;
        request(kNVIJDMGetDefaultPrintingData, block, sizeof block, true,
            [&] { result = copyDictionary(block.object); });
        outData = result;
    });
}

// Shared by the requests with a key and one argument. The expected type is chosen in order: a
// required text, then a dictionary for kNVIJDMGetPresetDatas, else an array. An answer of another
// type fails the request.
OSStatus CDRXV2NVIJDataManager::keyArgumentObject(
    std::uint32_t code, std::string_view key, const Value& argument, Value& outObject, bool textRequired)
{
    return drxStatus([&] {
        auto keyText = Value::string(std::string(key));
        NVIJDMKeyArgumentObjectBlock block {};
        block.key = lend(keyText);
        block.argument = lend(argument);
        Value result;
        request(code, block, sizeof block, true, [&] {
            if (textRequired)
                result = Value::string(copyText(block.object));
            else if (code == kNVIJDMGetPresetDatas)
                result = copyDictionary(block.object);
            else
                result = copyArray(block.object);
        });
        outObject = result;
    });
}

// The choice is required: an option for which the library returns no text gives an error and not
// an empty string.
OSStatus CDRXV2NVIJDataManager::getData(std::string_view key, std::string& outChoice)
{
    return drxStatus([&] {
        auto keyText = Value::string(std::string(key));
        NVIJDMKeyObjectBlock block {};
        block.key = lend(keyText);
        std::string result;
        request(kNVIJDMGetData, block, sizeof block, true, [&] { result = copyText(block.object); });
        outChoice = result;
    });
}

OSStatus CDRXV2NVIJDataManager::getDefaultData(std::string_view key, std::string& outChoice)
{
    return drxStatus([&] {
        auto keyText = Value::string(std::string(key));
        NVIJDMKeyObjectBlock block {};
        block.key = lend(keyText);
        std::string result;
        request(kNVIJDMGetDefaultData, block, sizeof block, true, [&] { result = copyText(block.object); });
        outChoice = result;
    });
}

OSStatus CDRXV2NVIJDataManager::getPrinterStatusData(const Value& statusValues, Value& outChoice)
{
    return drxStatus([&] {
        NVIJDMKeyObjectBlock block {};
        // The status values travel in the field that holds the key in other requests.
        block.key = lend(statusValues);
        Value result;
        request(kNVIJDMGetPrinterStatusData, block, sizeof block, true, [&] { result = copyArray(block.object); });
        outChoice = result;
    });
}

OSStatus CDRXV2NVIJDataManager::loadGlobalData()
{
    return headerOnly(kNVIJDMLoadGlobalData);
}

OSStatus CDRXV2NVIJDataManager::saveGlobalData()
{
    return headerOnly(kNVIJDMSaveGlobalData);
}

OSStatus CDRXV2NVIJDataManager::loadDriverPrefData()
{
    return headerOnly(kNVIJDMLoadDriverPrefData);
}

// The type is checked before anything is sent. The release message follows although nothing is
// read back.
OSStatus CDRXV2NVIJDataManager::setPrintingData(const Value& data)
{
    return drxStatus([&] {
        DRX_REQUIRE(data.isDictionary(), kDRXParamErr);
        NVIJDMObjectBlock block {};
        block.object = lend(data);
        request(kNVIJDMSetPrintingData, block, sizeof block, true);
    });
}

OSStatus CDRXV2NVIJDataManager::setData(std::string_view key, std::string_view choice)
{
    return drxStatus([&] {
        // Both texts have to last beyond the release message, since the block still points to them
        // then.
        auto keyText = Value::string(std::string(key));
        auto choiceText = Value::string(std::string(choice));
        NVIJDMKeyObjectBlock block {};
        block.key = lend(keyText);
        block.object = lend(choiceText);
        request(kNVIJDMSetData, block, sizeof block, true);
    });
}

OSStatus CDRXV2NVIJDataManager::getChangedOptions(Value& outOptions)
{
    return drxStatus([&] {
        NVIJDMObjectBlock block {};
        Value result;
        request(kNVIJDMGetChangedOptions, block, sizeof block, true, [&] { result = copyArray(block.object); });
        outOptions = result;
    });
}

// The code decides the expected type: the two range codes answer with an array, the others sent
// through here with a dictionary. A new code that returns an array has to be added to this
// condition, or its answer is refused.
OSStatus CDRXV2NVIJDataManager::keyRange(std::uint32_t code, std::string_view key, Value& outRange)
{
    return drxStatus([&] {
        auto keyText = Value::string(std::string(key));
        NVIJDMKeyObjectBlock block {};
        block.key = lend(keyText);
        Value result;
        request(code, block, sizeof block, true, [&] {
            result = code == kNVIJDMGetDataRange || code == kNVIJDMGetAllDataRange ? copyArray(block.object)
                                                                                  : copyDictionary(block.object);
        });
        outRange = result;
    });
}

OSStatus CDRXV2NVIJDataManager::getDataRange(std::string_view key, Value& outChoiceRange)
{
    return keyRange(kNVIJDMGetDataRange, key, outChoiceRange);
}

OSStatus CDRXV2NVIJDataManager::getAllDataRange(std::string_view key, Value& outChoiceRange)
{
    return keyRange(kNVIJDMGetAllDataRange, key, outChoiceRange);
}

OSStatus CDRXV2NVIJDataManager::getLocalizeString(std::string_view key, Value& outCaptionData)
{
    return keyRange(kNVIJDMGetLocalizeString, key, outCaptionData);
}

OSStatus CDRXV2NVIJDataManager::getHierarchizedMenuInfo(std::string_view key, Value& outMenuInfo)
{
    return keyRange(kNVIJDMGetHierarchizedMenuInfo, key, outMenuInfo);
}

// Does not go through keyRange, which would expect a dictionary for this code; the answer is an
// array.
OSStatus CDRXV2NVIJDataManager::getPresetKeywordOptions(std::string_view presetKey, Value& outKeywordOptions)
{
    return drxStatus([&] {
        auto keyText = Value::string(std::string(presetKey));
        NVIJDMKeyObjectBlock block {};
        block.key = lend(keyText);
        Value result;
        request(kNVIJDMGetPresetKeywordOptions, block, sizeof block, true,
            [&] { result = copyArray(block.object); });
        outKeywordOptions = result;
    });
}

// The media choice goes along as the argument, and the answer is an array of choices.
OSStatus CDRXV2NVIJDataManager::getMediaSpecRange(
    std::string_view key, std::string_view mediaChoice, Value& outChoiceRange)
{
    return keyArgumentObject(
        kNVIJDMGetMediaSpecRange, key, Value::string(std::string(mediaChoice)), outChoiceRange, false);
}

OSStatus CDRXV2NVIJDataManager::getPageSizeSpecRange(
    std::string_view key, std::string_view pageSizeChoice, Value& outChoiceRange)
{
    return keyArgumentObject(
        kNVIJDMGetPageSizeSpecRange, key, Value::string(std::string(pageSizeChoice)), outChoiceRange, false);
}

// The conditions are passed on unchecked. The answer is a dictionary, which keyArgumentObject
// chooses by the code.
OSStatus CDRXV2NVIJDataManager::getPresetDatas(
    std::string_view presetKey, const Value& conditions, Value& outPresetDatas)
{
    return keyArgumentObject(kNVIJDMGetPresetDatas, presetKey, conditions, outPresetDatas, false);
}

OSStatus CDRXV2NVIJDataManager::getDataValueCodeOption(
    std::string_view key, std::string_view choice, std::string& outCode)
{
    return drxStatus([&] {
        Value code;
        // Asks for a required text, so the result is known to be a string when asString is called.
        DRX_CHECK(keyArgumentObject(kNVIJDMGetDataValueCode, key, Value::string(std::string(choice)), code, true));
        outCode = code.asString();
    });
}

OSStatus CDRXV2NVIJDataManager::getFloat64ValueRange(std::string_view key, double& outMinValue, double& outMaxValue)
{
    return drxStatus([&] {
        auto keyText = Value::string(std::string(key));
        NVIJDMFloatRangeBlock block {};
        block.key = lend(keyText);
        request(kNVIJDMGetFloat64ValueRange, block, sizeof block, true);
        // The bounds are numbers in our own block and not lent objects, so they can be read after
        // the release. Both are written together, and only on success.
        outMinValue = block.minValue;
        outMaxValue = block.maxValue;
    });
}

OSStatus CDRXV2NVIJDataManager::getLocalizeInfo(
    std::string_view key, const std::string* choice, std::string* outControlCaption, std::string* outToolHintCaption)
{
    // A null Value stands for no condition.
    return getLocalizeInfoWithCondition(key, choice, Value(), outControlCaption, outToolHintCaption);
}

// A caption that is missing or no string is no error: the output keeps what the caller had in it.
// A caller that wants to notice this has to pass in an empty string. Either output may be null,
// and a null choice is sent as a null Value.
OSStatus CDRXV2NVIJDataManager::getLocalizeInfoWithCondition(std::string_view key, const std::string* choice,
    const Value& conditionInfo, std::string* outControlCaption, std::string* outToolHintCaption)
{
    return drxStatus([&] {
        auto keyText = Value::string(std::string(key));
        auto choiceText = choice ? Value::string(*choice) : Value();
        NVIJDMLocalizeInfoBlock block {};
        block.key = lend(keyText);
        block.choice = lend(choiceText);
        block.conditionInfo = lend(conditionInfo);
        Value control;
        Value hint;
        // The captions are held as Values and read only after the request. Their type is checked
        // then, so a wrong one is skipped, where copyText would fail the request.
        request(kNVIJDMGetLocalizeInfo, block, sizeof block, true, [&] {
            control = lent(block.controlCaption);
            hint = lent(block.toolHintCaption);
        });
        if (outControlCaption && control.isString())
            *outControlCaption = control.asString();
        if (outToolHintCaption && hint.isString())
            *outToolHintCaption = hint.asString();
    });
}

OSStatus CDRXV2NVIJDataManager::getConditionInfoOption(std::string_view key, std::int32_t dataType, Value& outCaptionData)
{
    return drxStatus([&] {
        // Only the data types 2 and 3 are accepted; others fail before a message is sent.
        DRX_REQUIRE(dataType == 2 || dataType == 3, kDRXParamErr);
        auto keyText = Value::string(std::string(key));
        NVIJDMConditionInfoBlock block {};
        block.key = lend(keyText);
        block.dataType = dataType;
        Value result;
        request(kNVIJDMGetConditionInfoOption, block, sizeof block, true, [&] { result = copyArray(block.object); });
        outCaptionData = result;
    });
}

OSStatus CDRXV2NVIJDataManager::getDefiniteOptionDataInfo(std::string_view key, Value& outCaptionData)
{
    return drxStatus([&] {
        auto keyText = Value::string(std::string(key));
        NVIJDMDefiniteInfoBlock block {};
        block.key = lend(keyText);
        Value result;
        request(kNVIJDMGetDefiniteOptionDataInfo, block, sizeof block, true,
            [&] { result = copyDictionary(block.object); });
        outCaptionData = result;
    });
}

OSStatus CDRXV2NVIJDataManager::getPaperSizeInfo(
    std::string_view paperName, const PMResolution& resolution, PMRect& outPaperRect, PMRect& outPageRect)
{
    return drxStatus([&] {
        auto name = Value::string(std::string(paperName));
        NVIJDMPaperSizeBlock block {};
        block.paperName = lend(name);
        block.resolution = { resolution.hRes, resolution.vRes };
        // The size ends where extra begins, so the library is told of the common part of the block
        // only.
        request(kNVIJDMGetPaperSizeInfo, block, offsetof(NVIJDMPaperSizeBlock, extra), true);
        outPageRect = fromBlock(block.pageRect);
        outPaperRect = fromBlock(block.paperRect);
    });
}

// Shared by the three requests that send both rectangles. The code decides what tail is: the lent
// paper name for kNVIJDMSetPaperSizeInfoV2, a pointer to a bool for the answer for
// kNVIJDMIsCustomPaper, and unused otherwise. Code, size and tail have to fit together, as the
// compiler cannot check the void pointer.
OSStatus CDRXV2NVIJDataManager::paperSize(std::uint32_t code, std::uint32_t size, std::string_view paperName,
    const PMResolution& resolution, const PMRect& paperRect, const PMRect& pageRect, void* tail)
{
    return drxStatus([&] {
        auto name = Value::string(std::string(paperName));
        NVIJDMPaperSizeBlock block {};
        block.paperName = lend(name);
        block.resolution = { resolution.hRes, resolution.vRes };
        block.pageRect = toBlock(pageRect);
        block.paperRect = toBlock(paperRect);
        if (code == kNVIJDMSetPaperSizeInfoV2)
            block.extra.recommendPaperName = tail;
        request(code, block, size, true);
        // Reached only after a successful request, so the caller's bool is not touched by a failed
        // one.
        if (code == kNVIJDMIsCustomPaper)
            *static_cast<bool*>(tail) = block.extra.custom.result != 0;
    });
}

OSStatus CDRXV2NVIJDataManager::setPaperSizeInfo(
    std::string_view paperName, const PMResolution& resolution, const PMRect& paperRect, const PMRect& pageRect)
{
    return paperSize(kNVIJDMSetPaperSizeInfo, offsetof(NVIJDMPaperSizeBlock, extra), paperName, resolution,
        paperRect, pageRect, nullptr);
}

OSStatus CDRXV2NVIJDataManager::isCustomPaper(std::string_view paperName, const PMResolution& resolution,
    const PMRect& paperRect, const PMRect& pageRect, bool& outResult)
{
    // A local takes the answer, so outResult changes only when the status is kDRXNoErr.
    bool result = false;
    const auto status = paperSize(
        kNVIJDMIsCustomPaper, sizeof(NVIJDMPaperSizeBlock), paperName, resolution, paperRect, pageRect, &result);
    if (status == kDRXNoErr)
        outResult = result;
    return status;
}

OSStatus CDRXV2NVIJDataManager::setPaperSizeInfoWithUpdateRecommendPaperSourceV2(std::string_view paperName,
    const PMResolution& resolution, const PMRect& paperRect, const PMRect& pageRect,
    std::string_view recommendPaperName)
{
    // Kept in a local because paperSize receives only the bare pointer and uses it until its
    // request is over.
    auto recommend = Value::string(std::string(recommendPaperName));
    return paperSize(kNVIJDMSetPaperSizeInfoV2, sizeof(NVIJDMPaperSizeBlock), paperName, resolution, paperRect,
        pageRect, lend(recommend));
}

// Both arguments are lent as they are, without a check of their type; the factor is a plain number
// in the block.
OSStatus CDRXV2NVIJDataManager::getScalingFactor(const Value& paper, const Value& expansion, double& outFactor)
{
    return drxStatus([&] {
        NVIJDMScalingFactorBlock block {};
        block.paper = lend(paper);
        block.expansion = lend(expansion);
        request(kNVIJDMGetScalingFactor, block, sizeof block, true);
        outFactor = block.scalingFactor;
    });
}

OSStatus CDRXV2NVIJDataManager::getPhysicalPaperRect(
    std::string_view paperName, const PMResolution& resolution, PMRect& outPhysicalPaperRect)
{
    return drxStatus([&] {
        auto name = Value::string(std::string(paperName));
        NVIJDMPhysicalPaperBlock block {};
        block.paperName = lend(name);
        block.resolution = { resolution.hRes, resolution.vRes };
        // Sent without a release message. The answer is a rectangle inside the block, and the only
        // object in it is the name that we lent.
        request(kNVIJDMGetPhysicalPaperRect, block, sizeof block, false);
        outPhysicalPaperRect = fromBlock(block.physicalPaperRect);
    });
}

// The selector travels in the kind field of the block, and a missing answer gives an empty
// dictionary.
OSStatus CDRXV2NVIJDataManager::getOSPaperNameInfo(std::uint32_t selector, Value& outPaperNameInfo)
{
    return drxStatus([&] {
        NVIJDMKindObjectBlock block {};
        block.kind = selector;
        Value result;
        request(kNVIJDMGetOSPaperNameInfo, block, sizeof block, true, [&] { result = copyDictionary(block.object); });
        outPaperNameInfo = result;
    });
}

OSStatus CDRXV2NVIJDataManager::getOutputPaperSizeInfo(
    bool& outFlag, double& outZoom, PMRect& outPaperRect, PMRect& outPageRect, Value& outPaperName)
{
    return drxStatus([&] {
        // The zoom and rectangles the library leaves alone keep the caller's values; the flag is the
        // library's answer, off unless it sets it.
        NVIJDMOutputPaperBlock block {};
        // The outputs are read here as well, so the caller has to set the zoom and both rectangles
        // before the call.
        block.zoom = outZoom;
        block.paperRect = toBlock(outPaperRect);
        block.pageRect = toBlock(outPageRect);
        Value name;
        request(kNVIJDMGetOutputPaperSizeInfo, block, sizeof block, true, [&] {
            auto value = lent(block.paperName);
            // A missing name does not fail the request but gives a null Value. The text is copied
            // because the library's own is released next.
            name = value.isString() ? Value::string(value.asString()) : Value();
        });
        outFlag = block.flag != 0;
        outZoom = block.zoom;
        outPaperRect = fromBlock(block.paperRect);
        outPageRect = fromBlock(block.pageRect);
        outPaperName = name;
    });
}

// The text is lent, and the answer is a 64-bit number in the block, written to outValue only on
// success.
OSStatus CDRXV2NVIJDataManager::getPaperIntoReverse(std::string_view text, std::uint64_t& outValue)
{
    return drxStatus([&] {
        auto value = Value::string(std::string(text));
        NVIJDMPaperIntoReverseBlock block {};
        block.text = lend(value);
        request(kNVIJDMGetPaperIntoReverse, block, sizeof block, true);
        outValue = block.value;
    });
}

// The status data is lent without a check of its type, unlike in setPrintingData.
OSStatus CDRXV2NVIJDataManager::setPrinterStatusData(std::uint32_t kind, const Value& statusData)
{
    return drxStatus([&] {
        NVIJDMKindObjectBlock block {};
        block.kind = kind;
        block.object = lend(statusData);
        request(kNVIJDMSetPrinterStatusData, block, sizeof block, true);
    });
}
