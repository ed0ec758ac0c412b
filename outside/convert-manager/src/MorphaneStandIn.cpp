// The convert-manager stand-in: answers the filter's messages from the fixture beside the library.
#include <convert-manager/MorphaneMessages.h>

#include <platform/core/PropertyList.h>
#include <platform/core/Value.h>
#include <platform/print/RasterPageHeader.h>

#include <algorithm>
#include <cstring>
#include <vector>
#include <filesystem>
#include <string>

#include <dlfcn.h>

namespace {

// Answers convert-manager messages through one exported function, drawing the answers from a
// property list. Initialise allocates a State and leaves it in the block's handle, and later
// messages find it there. The convert-data messages record the job's options text, so they have to
// come before the requests whose answers depend on it. A returned dictionary is held in the State,
// and the caller's pointer to it lasts until the release message, the next dictionary request or
// terminate.
struct State {
    platform::Value fixture;
    std::string options;
    platform::Value returned;
};

// Asks the loader for the path of the binary holding this very function, then goes two levels up:
// "X/Lib/name" leads to "X/Resources/Morphane.plist". When the path or a dictionary can't be had,
// the result is an empty dictionary, so initialise still succeeds.
platform::Value LoadFixture()
{
    Dl_info info{};
    if (!dladdr(reinterpret_cast<void*>(&LoadFixture), &info) || !info.dli_fname)
        return platform::Value::dictionary();
    auto file = std::filesystem::path(info.dli_fname).parent_path().parent_path() / "Resources" / "Morphane.plist";
    auto value = platform::PropertyList::readFile(file);
    return value && value->isDictionary() ? *value : platform::Value::dictionary();
}

// Splits at spaces alone, with no quoting or escapes, and at the first equals sign of an item:
// "a=1 b c=x=y" gives a "1", b "true" and c "x=y".
platform::Value OptionsOf(const std::string& text)
{
    platform::Value options = platform::Value::dictionary();
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && text[i] == ' ')
            ++i;
        std::size_t end = text.find(' ', i);
        std::string item = text.substr(i, end == std::string::npos ? std::string::npos : end - i);
        i = end == std::string::npos ? text.size() : end;
        // Only trailing spaces lead here: i then equals text.size(), where substr is still valid
        // and yields an empty item.
        if (item.empty())
            continue;
        std::size_t equals = item.find('=');
        if (equals == std::string::npos)
            options.set(item, "true");
        else
            options.set(item.substr(0, equals), item.substr(equals + 1));
    }
    return options;
}

// The fixture's "FilterParameter", with the job's options that "OptionSettings" maps (option name to
// setting key) set as text settings, as the real convert manager turns a job's options into settings.
platform::Value FilterParameterOf(const platform::Value& fixture, const std::string& optionText)
{
    platform::Value parameter = fixture.get("FilterParameter");
    const platform::Value mapping = fixture.get("OptionSettings");
    if (!parameter.isDictionary() || !mapping.isDictionary())
        return parameter;
    // The settings go into a copy, so that the fixture held in the State stays as loaded for later
    // requests.
    parameter = parameter.deepCopy();
    const platform::Value options = OptionsOf(optionText);
    for (const auto& [option, key] : mapping.asDictionary()) {
        const platform::Value value = options.get(option);
        if (value.isString() && key.isString())
            parameter.set(key.asString(), value);
    }
    return parameter;
}

// The fixture's section ("FilterParameter" or "PageHeader") for this job: `base`, then, for
// every entry "name=value ..." of the fixture's "Options" whose choices the job's options all hold, that
// entry's section over it: entries of fewer choices first, so the more particular ones win.
platform::Value SectionFor(const State& state, const char* name, const platform::Value& base)
{
    // Base and overrides are laid into a fresh dictionary key by key; a nested value is replaced
    // whole, not merged.
    platform::Value section = platform::Value::dictionary();
    for (const auto& key : base.keys())
        section.set(key, base.get(key));
    const platform::Value jobOptions = OptionsOf(state.options);
    const platform::Value overrides = state.fixture.get("Options");
    std::vector<std::string> entries = overrides.keys();
    // The rank is the number of equals signs, so "a=1" is applied before "a=1 b=2", and a bare
    // name adds nothing to it. The stable sort leaves entries of equal rank in the order keys()
    // gave.
    std::stable_sort(entries.begin(), entries.end(), [](const std::string& a, const std::string& b) {
        return std::count(a.begin(), a.end(), '=') < std::count(b.begin(), b.end(), '=');
    });
    for (const auto& choices : entries) {
        const platform::Value wanted = OptionsOf(choices);
        // An entry without choices must not match: the loop below would have nothing to disprove
        // and would leave it held for every job.
        bool held = !wanted.empty();
        for (const auto& option : wanted.keys())
            held = held && jobOptions.contains(option) && jobOptions.get(option).toString() == wanted.get(option).toString();
        if (!held)
            continue;
        const platform::Value over = overrides.get(choices).get(name);
        for (const auto& key : over.keys())
            section.set(key, over.get(key));
    }
    return section;
}

// A missing or non-numeric entry counts as 0, so a fixture without "FailMessage" fails none of the
// named messages.
std::uint32_t NumberOf(const platform::Value& dictionary, const char* key)
{
    platform::Value value = dictionary.get(key);
    return value.isNumber() ? std::uint32_t(value.toInteger()) : 0;
}

} // namespace

extern "C" __attribute__((visibility("default"))) int32_t SendMessageToConvertManager(uint32_t code, void* block, void* extra)
{
    (void)extra;
    if (!block)
        return -50;
    bool release = (code & 0x80000000u) != 0;
    uint32_t message = code & 0x7FFFFFFFu;
    auto* header = static_cast<SMorphaneRequest*>(block);
    // The handle sits at the same offset in every block type, so it can be read before the message
    // is known.
    auto* state = static_cast<State*>(header->handle);
    // Release is handled before any dispatch; otherwise releasing an initialise would allocate a
    // second State. It drops only the returned dictionary, and a null handle, as terminate leaves
    // it, is accepted.
    if (release) {
        if (state)
            state->returned = platform::Value();
        return 0;
    }
    if (message == kMorphaneInitialize || message == kMorphanePrefilterInitialize) {
        auto* init = static_cast<SMorphaneInitialize*>(block);
        auto* prefilter = static_cast<SMorphanePrefilterInitialize*>(block);
        // One check serves both initialise blocks, as each is 64 bytes.
        if (init->size != sizeof(SMorphaneInitialize))
            return -50;
        auto* created = new State{LoadFixture(), {}, {}};
        // The fixture names 1004 to make either initialise message fail; the handle is then left
        // as it came.
        if (NumberOf(created->fixture, "FailMessage") == kMorphaneInitialize) {
            int32_t status = int32_t(created->fixture.get("FailStatus").toInteger());
            delete created;
            return status;
        }
        init->handle = created;
        // The blocks differ past the flag: firstValue is at offset 32 in one and 40 in the other,
        // so each must be written through its own type.
        if (message == kMorphanePrefilterInitialize) {
            prefilter->firstValue = 1;
            prefilter->secondValue = 2;
        } else {
            init->firstValue = 1;
            init->secondValue = 2;
        }
        return 0;
    }
    if (!state)
        return -108;
    // A configured failure comes before the block checks and changes nothing in the State. Here
    // the prefilter's 3001 and the filter's 3004 are distinct codes.
    if (NumberOf(state->fixture, "FailMessage") == message)
        return int32_t(state->fixture.get("FailStatus").toInteger());
    switch (message) {
    case kMorphaneConvertData: {
        auto* convert = static_cast<SMorphaneConvertData*>(block);
        if (convert->size != sizeof(SMorphaneConvertData))
            return -50;
        // CUPS passes a filter its options as argument 5, so at least six arguments are needed.
        // With fewer, the options recorded earlier stay in force.
        if (convert->argumentCount > 5 && convert->argumentVector && convert->argumentVector[5])
            state->options = convert->argumentVector[5];
        return 0;
    }
    case kMorphanePrefilterConvertData: {
        auto* convert = static_cast<SMorphanePrefilterConvertData*>(block);
        if (convert->size != sizeof(SMorphanePrefilterConvertData) || !convert->pageHeader)
            return -50;
        if (convert->argumentCount > 5 && convert->argumentVector && convert->argumentVector[5])
            state->options = convert->argumentVector[5];
        return 0;
    }
    case kMorphaneGetFilterParameter:
    case kMorphaneGetCUPSOption: {
        // The prefilter asks for the filter parameters with its own, smaller block.
        bool prefilter = message == kMorphaneGetFilterParameter && header->size == sizeof(SMorphanePrefilterRequest);
        // Message 3100 comes with either a 40-byte or a 32-byte block, told apart by size; 3103
        // takes the 40-byte one only.
        if (header->size != sizeof(SMorphaneRequest) && !prefilter)
            return -50;
        // Settings mapped from job options are part of the base, so a matching "Options" entry
        // overrides them.
        state->returned = message == kMorphaneGetCUPSOption
            ? OptionsOf(state->options)
            : SectionFor(*state, "FilterParameter", FilterParameterOf(state->fixture, state->options));
        if (!state->returned.isDictionary())
            state->returned = platform::Value::dictionary();
        // The pointer borrows from state->returned; a local value would be gone once this call
        // returns.
        void* value = const_cast<void*>(static_cast<const void*>(state->returned.object()));
        if (prefilter)
            static_cast<SMorphanePrefilterRequest*>(block)->value = value;
        else
            header->value = value;
        return 0;
    }
    case kMorphaneGetCUPSPageHeader: {
        // Here value is an input: the caller supplies the record to fill.
        if (header->size != sizeof(SMorphaneRequest) || !header->value)
            return -50;
        platform::Value page = SectionFor(*state, "PageHeader", state->fixture.get("PageHeader"));
        auto* record = static_cast<platform::print::RasterPageHeader*>(header->value);
        // Just these six fields are written, with 0 for a missing key; the rest of the record
        // keeps the caller's contents.
        record->cupsWidth = NumberOf(page, "cupsWidth");
        record->cupsHeight = NumberOf(page, "cupsHeight");
        record->cupsBitsPerColor = NumberOf(page, "cupsBitsPerColor");
        record->cupsBitsPerPixel = NumberOf(page, "cupsBitsPerPixel");
        record->cupsColorOrder = static_cast<cups_order_t>(NumberOf(page, "cupsColorOrder"));
        record->cupsColorSpace = static_cast<cups_cspace_t>(NumberOf(page, "cupsColorSpace"));
        return 0;
    }
    case kMorphaneTerminate:
        delete state;
        // With the handle cleared, a second terminate on the same block gets -108 instead of
        // deleting the State twice.
        header->handle = nullptr;
        return 0;
    default:
        return -50;
    }
}
