// Stand-in for the maker's driver data manager: answers the numbered messages from the driver data of the
// printer's model or a test's fixture dictionary (see README.md) and keeps what it handed out until the
// release message comes back for the block.
#include <nvijdm/NVIJDataManagerStandIn.h>

#include <platform/core/PropertyList.h>
#include <platform/core/SystemRoot.h>
#include <platform/print/PpdFile.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <mutex>
#include <set>
#include <vector>

namespace {

using platform::Value;

constexpr std::int32_t kFailed = -1;

struct Context {
    Value fixture;
    // The choice in force of each option of the queue's PPD (its defaults, the queue's saved options).
    std::map<std::string, std::string> ppdChoices;
};

struct State {
    std::mutex mutex;
    Value fixture;
    std::vector<std::uint32_t> messages;
    std::set<Context*> contexts;
    // What each block was handed, alive until its release message.
    std::map<void*, std::vector<Value>> lent;
};

State& state()
{
    static State* instance = new State;
    return *instance;
}

Value text(NVIJDMObjectRef object)
{
    auto value = Value::retained(static_cast<platform::Object*>(object));
    return value.isString() ? value : Value();
}

std::string textOf(NVIJDMObjectRef object)
{
    auto value = text(object);
    return value.isString() ? value.asString() : std::string();
}

class Answer {
public:
    Answer(State& state, void* block)
        : m_state(state)
        , m_block(block)
    {
    }
    // Lends `value` to the caller until the block is released.
    NVIJDMObjectRef lend(Value value)
    {
        if (value.isNull())
            return nullptr;
        m_state.lent[m_block].push_back(value);
        return value.object();
    }

private:
    State& m_state;
    void* m_block;
};

Value section(const Value& fixture, const char* name)
{
    auto value = fixture.get(name);
    return value.isDictionary() ? value : Value();
}

// One driver-data dictionary per printer entry, in their order: for each table of the conversion fixture
// ("Media", "PaperSize", "PaperPath" ...), the entry under the printer entry's value of that key ("PaperPath"
// reads "PaperPath_m1.PaperPath_m2") is merged in; a media or paper size without entry reads as
// "InvalidDataValue".
Value convertStatusEntries(const Value& tables, const Value& entries)
{
    auto converted = Value::array();
    for (const auto& entry : entries.asArray()) {
        auto driver = Value::dictionary({ { "NVIJ_Medi", "InvalidDataValue" }, { "NVIJ_Size", "InvalidDataValue" } });
        if (entry.isDictionary() && tables.isDictionary()) {
            for (const auto& [name, table] : tables.asDictionary()) {
                const std::string value = name == "PaperPath"
                    ? entry.get("PaperPath_m1").toString() + "." + entry.get("PaperPath_m2").toString()
                    : entry.get(name).toString();
                const Value found = table.get(value);
                if (found.isDictionary())
                    for (const auto& [key, item] : found.asDictionary())
                        driver.set(key, item.deepCopy());
            }
        }
        converted.append(driver);
    }
    return converted;
}

// Whether the driver allows `choice` for `key` at all; an option without a list allows anything.
bool isEverAllowed(const Context& context, const std::string& key, const std::string& choice)
{
    auto range = section(context.fixture, "AllRanges").get(key);
    if (!range.isArray())
        range = section(context.fixture, "Ranges").get(key);
    if (!range.isArray())
        return true;
    for (const auto& allowed : range.asArray())
        if (allowed.toString() == choice)
            return true;
    return false;
}

// Whether the choices that setting `linked` brings (a "Links" entry) agree with the PPD's; `touches` tells
// whether any of them is an option of the PPD.
bool agreesWithPpd(const Context& context, const Value& linked, bool& touches)
{
    touches = false;
    if (!linked.isDictionary())
        return true;
    bool agrees = true;
    for (const auto& [other, otherChoice] : linked.asDictionary()) {
        const auto found = context.ppdChoices.find(other);
        if (found == context.ppdChoices.end())
            continue;
        touches = true;
        agrees = agrees && found->second == otherChoice.toString();
    }
    return agrees;
}

// The driver's defaults for the queue: the model's, with the choice in force of each option the queue's PPD
// offers laid over them (what "lpadmin -o" and saved options set), where the driver allows it. An option
// the PPD does not offer, whose default links choices of the PPD's that disagree, takes the first choice
// whose links agree (a print quality of "High" in the PPD is the driver's quality that links "High").
Value defaults(const Context& context)
{
    auto model = section(context.fixture, "Defaults");
    if (model.isNull() || context.ppdChoices.empty())
        return model;
    auto merged = model.deepCopy();
    for (const auto& [key, choice] : context.ppdChoices)
        if (!merged.get(key).isNull() && isEverAllowed(context, key, choice))
            merged.set(key, choice);
    auto links = section(context.fixture, "Links");
    if (links.isNull())
        return merged;
    for (const auto& [key, byChoice] : links.asDictionary()) {
        if (context.ppdChoices.count(key) || merged.get(key).isNull() || !byChoice.isDictionary())
            continue;
        bool touches = false;
        if (agreesWithPpd(context, byChoice.get(merged.get(key).toString()), touches))
            continue;
        for (const auto& [choice, linked] : byChoice.asDictionary())
            if (agreesWithPpd(context, linked, touches) && touches) {
                merged.set(key, choice);
                break;
            }
    }
    return merged;
}

Value settings(Context& context)
{
    auto value = context.fixture.get("Settings");
    if (!value.isDictionary()) {
        value = Value::dictionary();
        context.fixture.set("Settings", value);
    }
    return value;
}

// A setting's current choice: as written, else its default.
Value currentChoice(Context& context, const std::string& key)
{
    auto choice = settings(context).get(key);
    return choice.isNull() ? defaults(context).get(key) : choice;
}

// The allowed choices of a setting now: those its fixture lists for the current choice of the option
// they depend on ("RangesByChoice"), else its fixed ones ("Ranges").
Value allowedChoices(Context& context, const std::string& key)
{
    auto byChoice = section(context.fixture, "RangesByChoice").get(key);
    if (byChoice.isDictionary()) {
        auto choice = currentChoice(context, byChoice.get("Option").toString());
        auto range = choice.isString() ? byChoice.get("Choices").get(choice.asString()) : Value();
        if (range.isArray())
            return range;
    }
    return section(context.fixture, "Ranges").get(key);
}

void noteChanged(Value& changed, const std::string& key)
{
    for (const auto& entry : changed.asArray())
        if (entry.toString() == key)
            return;
    changed.append(Value::string(key));
}

// Writes one choice, follows the fixture's links, and records which other options changed: those the
// links set and those whose allowed choices follow the written option.
void setChoice(Context& context, const std::string& key, const Value& choice, Value& changed, int depth = 0)
{
    auto current = settings(context);
    if (current.get(key) == choice)
        return;
    current.set(key, choice);
    if (depth > 0)
        noteChanged(changed, key);
    if (auto dependent = section(context.fixture, "RangesByChoice"); dependent.isDictionary())
        for (const auto& [other, byChoice] : dependent.asDictionary())
            if (other != key && byChoice.get("Option").toString() == key)
                noteChanged(changed, other);
    if (depth > 8)
        return;
    auto links = section(context.fixture, "Links").get(key).get(choice.toString());
    if (links.isDictionary())
        for (const auto& [other, otherChoice] : links.asDictionary())
            setChoice(context, other, otherChoice, changed, depth + 1);
}

void resetToDefaults(Context& context, Value& changed)
{
    auto initial = defaults(context);
    if (initial.isNull())
        return;
    auto current = settings(context);
    for (const auto& [key, choice] : initial.asDictionary())
        if (current.get(key) != choice) {
            current.set(key, choice);
            changed.append(Value::string(key));
        }
}

void writeRect(NVIJDMRect& rect, const Value& edges)
{
    if (!edges.isArray() || edges.size() != 4)
        return;
    rect = { edges.at(0).toReal(), edges.at(1).toReal(), edges.at(2).toReal(), edges.at(3).toReal() };
}

Value rectValue(const NVIJDMRect& rect)
{
    return Value::array({ Value::real(rect.top), Value::real(rect.left), Value::real(rect.bottom),
        Value::real(rect.right) });
}

constexpr const char* kDriverDataFile = "Contents/Resources/DriverData.plist";

// Where the driver data of the queue's model lies: its machine bundle in the driver folder, both named by
// the queue's PPD. The system path, or why there is none.
platform::Expected<std::string> driverDataPath(const platform::print::PpdFile& ppd)
{
    auto base = ppd.findAttribute("NVIJDriverBasePath");
    auto machine = ppd.findAttribute("NVIJMachineBundleName");
    if (!base || !*base->value || !machine || !*machine->value)
        return platform::Error("NVIJDataManager", 1,
            "its PPD names no driver folder and machine bundle (*NVIJDriverBasePath, *NVIJMachineBundleName)");
    return std::string(base->value) + "/Machine/" + machine->value + "/" + kDriverDataFile;
}

// The model's driver data for the printer that message 1000 opens; what went wrong is said on standard
// error, since the caller only learns that the context did not open.
Value readDriverData(const NVIJDMInitializeBlock& block)
{
    const std::string printer = textOf(block.printerID);
    auto report = [&](const std::string& why) {
        const std::string whose = printer.empty() ? "the printer" : "printer \"" + printer + "\"";
        std::fprintf(stderr, "NVIJDataManager: no driver data for %s: %s\n", whose.c_str(), why.c_str());
        return Value();
    };
    auto ppd = Value::retained(const_cast<platform::Object*>(static_cast<const platform::Object*>(block.ppd)))
                   .opaqueAs<platform::print::OpenPpd>();
    if (!ppd)
        return report("the print dialog handed over no PPD");
    auto path = driverDataPath(ppd->file());
    if (!path)
        return report(path.error().message());
    auto hostPath = platform::SystemRoot::tryResolve(*path);
    if (!hostPath)
        return report("its PPD names a driver data file outside the system root: " + *path);
    const std::string where = *path + (hostPath->string() == *path ? "" : " (" + hostPath->string() + ")");
    std::error_code error;
    if (!std::filesystem::is_regular_file(*hostPath, error))
        return report("there is no " + where);
    auto read = platform::PropertyList::readFile(*hostPath);
    if (!read.hasValue())
        return report("cannot read " + where + ": " + read.error().message());
    if (!read.value().isDictionary())
        return report(where + " holds no dictionary");
    return read.value().deepCopy();
}

// A fixture file; one naming "BasedOn" (a fixture file beside it) is that fixture with its own entries
// laid over it, a dictionary's entries one by one. Chains end after a few steps, so a loop reads nothing.
Value readFixtureFile(const std::filesystem::path& path, int depth = 0)
{
    auto read = platform::PropertyList::readFile(path);
    if (!read.hasValue() || !read.value().isDictionary() || depth > 4)
        return Value();
    Value own = read.value().deepCopy();
    Value basedOn = own.get("BasedOn");
    if (!basedOn.isString())
        return own;
    Value merged = readFixtureFile(path.parent_path() / basedOn.asString(), depth + 1);
    if (!merged.isDictionary())
        return Value();
    for (const auto& [key, value] : own.asDictionary()) {
        if (key == "BasedOn")
            continue;
        Value base = merged.get(key);
        if (!value.isDictionary() || !base.isDictionary()) {
            merged.set(key, value);
            continue;
        }
        for (const auto& [entry, entryValue] : value.asDictionary())
            base.set(entry, entryValue);
    }
    return merged;
}

// The choice in force of every option of the PPD the dialog handed over; none without one.
std::map<std::string, std::string> ppdChoicesOf(const NVIJDMInitializeBlock& block)
{
    std::map<std::string, std::string> choices;
    auto ppd = Value::retained(const_cast<platform::Object*>(static_cast<const platform::Object*>(block.ppd)))
                   .opaqueAs<platform::print::OpenPpd>();
    if (ppd)
        for (const auto& option : ppd->file().options())
            if (!option.chosen.empty())
                choices[option.keyword] = option.chosen;
    return choices;
}

// A test's fixture, else the property list the environment names (a test's override), else the driver
// data of the printer's model.
Value loadFixture(const NVIJDMInitializeBlock& block)
{
    if (!state().fixture.isNull())
        return state().fixture;
    const char* path = std::getenv("NVIJ_DATAMANAGER_FIXTURE");
    if (!path || !*path)
        return readDriverData(block);
    return readFixtureFile(path);
}

bool failing(const Value& fixture, std::uint32_t code)
{
    auto codes = fixture.get("FailingMessages");
    if (codes.isArray())
        for (const auto& entry : codes.asArray())
            if (entry.isInteger() && entry.asInteger() == static_cast<std::int64_t>(code))
                return true;
    return false;
}

std::int32_t answer(State& s, Context& context, std::uint32_t code, void* block)
{
    Answer out(s, block);
    auto& fixture = context.fixture;
    switch (code) {
    case kNVIJDMTerminate:
        s.contexts.erase(&context);
        delete &context;
        return 0;
    case kNVIJDMGetMachineAttribute: {
        auto* b = static_cast<NVIJDMAttributeBlock*>(block);
        b->value = out.lend(section(fixture, "MachineAttributes").get(textOf(b->key)));
        return 0;
    }
    case kNVIJDMGetAvailableOptions: {
        auto* b = static_cast<NVIJDMKindObjectBlock*>(block);
        auto list = section(fixture, "Options").get(std::to_string(b->kind));
        if (!list.isArray())
            return kFailed;
        b->object = out.lend(list.deepCopy());
        return 0;
    }
    case kNVIJDMGetPrintingData:
        static_cast<NVIJDMObjectBlock*>(block)->object = out.lend(settings(context).deepCopy());
        return 0;
    case kNVIJDMGetDefaultPrintingData: {
        auto initial = defaults(context);
        static_cast<NVIJDMObjectBlock*>(block)->object
            = out.lend(initial.isNull() ? Value::dictionary() : initial.deepCopy());
        return 0;
    }
    case kNVIJDMGetData:
    case kNVIJDMGetDefaultData: {
        auto* b = static_cast<NVIJDMKeyObjectBlock*>(block);
        // A setting never written has its default.
        const auto key = textOf(b->key);
        auto choice = code == kNVIJDMGetData ? settings(context).get(key) : Value();
        if (choice.isNull())
            choice = defaults(context).get(key);
        if (!choice.isString())
            return kFailed;
        b->object = out.lend(choice);
        return 0;
    }
    case kNVIJDMGetPrinterStatusData: {
        auto* b = static_cast<NVIJDMKeyObjectBlock*>(block);
        auto entries = Value::retained(static_cast<platform::Object*>(b->key));
        if (!entries.isArray())
            return kFailed;
        b->object = out.lend(convertStatusEntries(section(fixture, "StatusConversion"), entries));
        return 0;
    }
    case kNVIJDMLoadGlobalData:
    case kNVIJDMSaveGlobalData:
    case kNVIJDMLoadDriverPrefData:
        return 0;
    case kNVIJDMSetPrintingData: {
        auto data = Value::retained(static_cast<platform::Object*>(static_cast<NVIJDMObjectBlock*>(block)->object));
        if (!data.isDictionary())
            return kFailed;
        auto changed = Value::array();
        for (const auto& [key, choice] : data.asDictionary())
            if (choice.isString())
                setChoice(context, key, choice, changed, 1);
        fixture.set("ChangedOptions", changed);
        return 0;
    }
    case kNVIJDMSetData: {
        auto* b = static_cast<NVIJDMKeyObjectBlock*>(block);
        const auto key = textOf(b->key);
        auto choice = text(b->object);
        if (key.empty() || !choice.isString())
            return kFailed;
        auto changed = Value::array();
        if (key == "NVIJ_Deft" || key == "NVIJ_ABDf")
            resetToDefaults(context, changed);
        else
            setChoice(context, key, choice, changed);
        fixture.set("ChangedOptions", changed);
        return 0;
    }
    case kNVIJDMGetChangedOptions: {
        auto changed = fixture.get("ChangedOptions");
        static_cast<NVIJDMObjectBlock*>(block)->object
            = out.lend(changed.isArray() ? changed.deepCopy() : Value::array());
        return 0;
    }
    case kNVIJDMGetDataRange:
    case kNVIJDMGetAllDataRange: {
        auto* b = static_cast<NVIJDMKeyObjectBlock*>(block);
        const auto key = textOf(b->key);
        auto range = code == kNVIJDMGetAllDataRange ? section(fixture, "AllRanges").get(key) : Value();
        if (!range.isArray())
            range = code == kNVIJDMGetAllDataRange ? section(fixture, "Ranges").get(key) : allowedChoices(context, key);
        b->object = out.lend(range.isArray() ? range.deepCopy() : Value());
        return 0;
    }
    case kNVIJDMGetMediaSpecRange:
    case kNVIJDMGetPageSizeSpecRange: {
        auto* b = static_cast<NVIJDMKeyArgumentObjectBlock*>(block);
        const auto key = textOf(b->key);
        auto range = section(fixture, "PageSizeRanges").get(key).get(textOf(b->argument));
        if (!range.isArray())
            range = section(fixture, "Ranges").get(key);
        b->object = out.lend(range.isArray() ? range.deepCopy() : Value());
        return 0;
    }
    case kNVIJDMGetFloat64ValueRange: {
        auto* b = static_cast<NVIJDMFloatRangeBlock*>(block);
        auto range = section(fixture, "FloatRanges").get(textOf(b->key));
        if (!range.isArray() || range.size() != 2)
            return kFailed;
        b->minValue = range.at(0).toReal();
        b->maxValue = range.at(1).toReal();
        return 0;
    }
    case kNVIJDMGetLocalizeInfo: {
        auto* b = static_cast<NVIJDMLocalizeInfoBlock*>(block);
        auto captions = section(fixture, "Captions").get(textOf(b->key)).get(textOf(b->choice));
        if (!captions.isArray() || captions.size() != 2)
            return kFailed;
        b->controlCaption = out.lend(captions.at(0));
        b->toolHintCaption = out.lend(captions.at(1));
        return 0;
    }
    case kNVIJDMGetLocalizeString:
    case kNVIJDMGetHierarchizedMenuInfo:
    case kNVIJDMGetPresetKeywordOptions: {
        auto* b = static_cast<NVIJDMKeyObjectBlock*>(block);
        const char* name = code == kNVIJDMGetLocalizeString ? "LocalizeStrings"
            : code == kNVIJDMGetHierarchizedMenuInfo        ? "MenuInfo"
                                                            : "PresetKeywordOptions";
        auto entry = section(fixture, name).get(textOf(b->key));
        if (entry.isNull())
            return kFailed;
        b->object = out.lend(entry.deepCopy());
        return 0;
    }
    case kNVIJDMGetConditionInfoOption:
        static_cast<NVIJDMConditionInfoBlock*>(block)->object = out.lend(Value::array());
        return 0;
    case kNVIJDMGetDefiniteOptionDataInfo:
        static_cast<NVIJDMDefiniteInfoBlock*>(block)->object = out.lend(Value::dictionary());
        return 0;
    case kNVIJDMGetPaperSizeInfo:
    case kNVIJDMGetPhysicalPaperRect: {
        const auto name = textOf(static_cast<NVIJDMPaperSizeBlock*>(block)->paperName);
        auto paper = section(fixture, "PaperSizes").get(name);
        if (!paper.isDictionary())
            return kFailed;
        if (code == kNVIJDMGetPhysicalPaperRect) {
            writeRect(static_cast<NVIJDMPhysicalPaperBlock*>(block)->physicalPaperRect, paper.get("Paper"));
            return 0;
        }
        auto* b = static_cast<NVIJDMPaperSizeBlock*>(block);
        writeRect(b->pageRect, paper.get("Page"));
        writeRect(b->paperRect, paper.get("Paper"));
        return 0;
    }
    case kNVIJDMSetPaperSizeInfo:
    case kNVIJDMSetPaperSizeInfoV2:
    case kNVIJDMIsCustomPaper: {
        auto* b = static_cast<NVIJDMPaperSizeBlock*>(block);
        const auto name = textOf(b->paperName);
        if (code == kNVIJDMIsCustomPaper) {
            b->extra.custom.result = section(fixture, "PaperSizes").get(name).isNull() ? 1 : 0;
            return 0;
        }
        auto applied = Value::dictionary({ { "Name", name }, { "Page", rectValue(b->pageRect) },
            { "Paper", rectValue(b->paperRect) } });
        if (code == kNVIJDMSetPaperSizeInfoV2)
            applied.set("RecommendPaperName", textOf(b->extra.recommendPaperName));
        fixture.set("AppliedPaperSize", applied);
        return 0;
    }
    case kNVIJDMGetScalingFactor:
        static_cast<NVIJDMScalingFactorBlock*>(block)->scalingFactor = 1.0;
        return 0;
    case kNVIJDMGetOSPaperNameInfo:
        static_cast<NVIJDMKindObjectBlock*>(block)->object = out.lend(Value::dictionary());
        return 0;
    case kNVIJDMGetOutputPaperSizeInfo: {
        auto* b = static_cast<NVIJDMOutputPaperBlock*>(block);
        auto output = fixture.get("OutputPaper");
        if (!output.isDictionary())
            return 0;
        b->flag = output.get("Flag").toBoolean(true) ? 1 : 0;
        b->zoom = output.get("Zoom").toReal(100.0);
        writeRect(b->paperRect, output.get("Paper"));
        writeRect(b->pageRect, output.get("Page"));
        b->paperName = out.lend(output.get("Name"));
        return 0;
    }
    case kNVIJDMGetPaperIntoReverse:
        static_cast<NVIJDMPaperIntoReverseBlock*>(block)->value = 0;
        return 0;
    case kNVIJDMGetPresetDatas: {
        auto* b = static_cast<NVIJDMKeyArgumentObjectBlock*>(block);
        const auto key = textOf(b->key);
        auto entry = section(fixture, "PresetDatas").get(key);
        // A preset per choice of one option of the conditions (the purpose, say).
        if (auto byChoice = section(fixture, "PresetDatasByChoice").get(key); byChoice.isDictionary()) {
            auto conditions = Value::retained(static_cast<platform::Object*>(b->argument));
            auto choice = conditions.isDictionary() ? conditions.get(byChoice.get("Option").toString()) : Value();
            entry = choice.isString() ? byChoice.get("Choices").get(choice.asString()) : Value();
        }
        if (!entry.isDictionary())
            return kFailed;
        b->object = out.lend(entry.deepCopy());
        return 0;
    }
    case kNVIJDMGetDataValueCode: {
        auto* b = static_cast<NVIJDMKeyArgumentObjectBlock*>(block);
        auto codeText = section(fixture, "ValueCodes").get(textOf(b->key)).get(textOf(b->argument));
        if (!codeText.isString())
            return kFailed;
        b->object = out.lend(codeText);
        return 0;
    }
    case kNVIJDMSetPrinterStatusData: {
        auto* b = static_cast<NVIJDMKindObjectBlock*>(block);
        auto status = Value::retained(static_cast<platform::Object*>(b->object));
        fixture.set("PrinterStatus" + std::to_string(b->kind), status.isNull() ? Value() : status.deepCopy());
        return 0;
    }
    default:
        return kFailed;
    }
}

std::int32_t sendMessage(std::uint32_t code, void* block)
{
    if (!block)
        return kFailed;
    auto& s = state();
    std::lock_guard lock(s.mutex);
    s.messages.push_back(code);
    auto* header = static_cast<NVIJDMHeader*>(block);
    if (header->version != kNVIJDMBlockVersion || header->size < sizeof(NVIJDMHeader))
        return kFailed;
    if (code & kNVIJDMReleaseBit) {
        s.lent.erase(block);
        return 0;
    }
    if (code == kNVIJDMInitialize) {
        if (header->size != sizeof(NVIJDMInitializeBlock))
            return kFailed;
        auto* b = static_cast<NVIJDMInitializeBlock*>(block);
        auto fixture = loadFixture(*b);
        if (!fixture.isDictionary() || failing(fixture, code))
            return kFailed;
        auto* context = new Context { fixture, ppdChoicesOf(*b) };
        s.contexts.insert(context);
        header->context = context;
        // What the dialog said of itself, for the tests to read.
        fixture.set("OpenedPlugInVersion", Value::integer(b->plugInVersion));
        b->systemVersion = 0x00010000;
        b->systemGestalt = 0;
        return 0;
    }
    auto* context = static_cast<Context*>(header->context);
    if (!s.contexts.count(context) || failing(context->fixture, code))
        return kFailed;
    return answer(s, *context, code, block);
}


} // namespace

extern "C" {

std::int32_t SendMessageToCoreDataManager(std::uint32_t code, void* block, std::uintptr_t)
{
    return sendMessage(code, block);
}

std::int32_t SendMessageToDataManager(std::uint32_t code, void* block, std::uintptr_t)
{
    return sendMessage(code, block);
}

void NVIJDMStandIn_SetFixture(NVIJDMObjectRef dictionary)
{
    auto& s = state();
    std::lock_guard lock(s.mutex);
    s.fixture = Value::retained(static_cast<platform::Object*>(dictionary));
}

std::size_t NVIJDMStandIn_Messages(std::uint32_t* codes, std::size_t capacity)
{
    auto& s = state();
    std::lock_guard lock(s.mutex);
    for (std::size_t i = 0; i < capacity && i < s.messages.size(); ++i)
        codes[i] = s.messages[i];
    return s.messages.size();
}

void NVIJDMStandIn_ClearMessages(void)
{
    auto& s = state();
    std::lock_guard lock(s.mutex);
    s.messages.clear();
}

std::size_t NVIJDMStandIn_LentBlocks(void)
{
    auto& s = state();
    std::lock_guard lock(s.mutex);
    return s.lent.size();
}

std::size_t NVIJDMStandIn_OpenContexts(void)
{
    auto& s = state();
    std::lock_guard lock(s.mutex);
    return s.contexts.size();
}

} // extern "C"
