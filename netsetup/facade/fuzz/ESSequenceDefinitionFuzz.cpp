// Reads arbitrary bytes as a sequence definition: builds the base sequence, connects and
// disconnects setup sequences, and walks a few events. A failed build or connect must leave no
// current screen outside the screen table; every procedure name starting with a known prefix binds,
// so the authored definitions of the corpus load whole.
#include <netsetup/core/CKLMemoryStream.h>
#include <netsetup/managers/CESSequence.h>
#include <netsetup/managers/IESManagerIF.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

// Drives CESSequence through build, connect, reset, events and disconnect on whatever the input
// describes, and aborts when a result code or the current screen breaks a rule. The manager stub
// hands the input over as a stream, and the provider stub picks procedures by name prefix, so the
// input itself decides which enter procedures and condition outcomes take part. One sequence
// object goes through all the steps, so each family is connected on the state the previous one
// left.
struct FuzzManager : IESManagerIF {
    const uint8_t* data = nullptr;
    size_t size = 0;
    IKLStream* CreateSequenceInfoStream(const std::map<CKLString, CKLString>&) override
    {
        auto* stream = new CKLMemoryStream();
        stream->Open(KL_OPEN_MODE_WRITE);
        stream->Write(data, static_cast<int>(size));
        stream->Close();
        return stream;
    }
};

bool yes(const IESManagerIF&) { return true; }
bool no(const IESManagerIF&) { return false; }
int passOn(IESManagerIF&, int, int, int event) { return event; }
int stop(IESManagerIF&, int, int, int) { return ES_INVALID_ID; }
void leave(IESManagerIF&, int, int, int, bool) {}
void proc(IESManagerIF&, int, int, int, const CKLString&) {}

bool starts(const char* name, const char* prefix) { return std::strncmp(name, prefix, std::strlen(prefix)) == 0; }

struct FuzzProvider : IESProcProviderIF {
    PESOnEnterScreenProc GetOnEnterScreenProc(const char* name, const IESManagerIF*, const InfoMap&) const override
    {
        // The longer prefix has to be tested first: "OnEnterAutoSkipX" also starts with "OnEnter",
        // so in the other order passOn would never be chosen.
        return starts(name, "OnEnterAutoSkip") ? passOn : starts(name, "OnEnter") ? stop : nullptr;
    }
    PESOnLeaveScreenProc GetOnLeaveScreenProc(const char* name, const IESManagerIF*, const InfoMap&) const override
    {
        return starts(name, "OnLeave") ? leave : nullptr;
    }
    PESOnScreenTransitionProc GetOnScreenTransitionProc(const char* name, const IESManagerIF*,
                                                        const InfoMap&) const override
    {
        // The comparison is case-sensitive and anchored at the start, so "ResetX" does not match
        // "Set" and needs its own entry.
        for (const char* prefix : {"Set", "Cancel", "Reset", "Clear"})
            if (starts(name, prefix))
                return proc;
        return nullptr;
    }
    PESConditionJudgmentProc GetConditionJudgmentProc(const char* name, const IESManagerIF*,
                                                      const InfoMap&) const override
    {
        // Two fixed answers let a definition reach both outcomes of a condition by its choice of
        // name; an unknown prefix gives null, which exercises the unbound case.
        return starts(name, "Is") ? yes : starts(name, "Not") ? no : nullptr;
    }
};

// Having no current screen passes. Otherwise looking up its ID must return the very same object,
// so a stale pointer or a second screen with the same ID aborts.
void check(const CESSequence& sequence)
{
    const IESScreenInfoIF* current = sequence.GetCurrentScreenInfo();
    if (current && sequence.GetScreenInfo(current->GetScreenID()) != current)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzManager manager;
    manager.data = data;
    manager.size = size;
    FuzzProvider provider;
    CESSequence sequence;
    sequence.SetSequenceManager(&manager);
    sequence.SetProcProvider(&provider);
    const _ES_RESULT built = sequence.CreateBaseSequence();
    if (built != ES_RESULT_SUCCESS && built != ES_RESULT_FAILED)
        std::abort();
    // A failed build is held to a stricter rule than check applies: there must be no current
    // screen at all.
    if (built != ES_RESULT_SUCCESS && sequence.GetCurrentScreenInfo())
        std::abort();
    check(sequence);
    // The loop runs even after a failed build, so connecting and walking are also tried on a
    // sequence that has no base.
    for (const char* family : {"WiredLAN", "WirelessLAN", "default"}) {
        const _ES_RESULT connected = sequence.ConnectSetupSequence(family);
        if (connected != ES_RESULT_SUCCESS && connected != ES_RESULT_FAILED)
            std::abort();
        check(sequence);
        sequence.ResetSequence();
        // The comma keeps check inside the loop body, so the current screen is verified after each
        // event and not just after the last.
        for (int event : {0, 0, 1, 0, 4})
            sequence.ExecuteScreenTransition(event), check(sequence);
        sequence.GetNextScreenID(0, false);
    }
    sequence.DisconnectSetupSequence();
    check(sequence);
    return 0;
}
