// The printer-status model as the panes use it: asks the printer for its loaded paper through the print
// queue, polls for the reply and keeps the outcome.
//
// This is its first form: the request and the decoding of the queue's reply come with the printer-status
// subsystem, which derives its variants from this class. Until then no queue can be asked, so a request
// answers 2 (the status cannot be requested now) and nothing is ever received. Made by the settings model
// through a replaceable factory; main thread only.
#pragma once

#include <calderin/CDRXV2Exception.h>

#include <platform/core/Object.h>

#include <cstdint>
#include <functional>
#include <string>

class CDRXV2CocoaPDESystem;

// Outcomes of a request or a poll.
enum : std::int32_t {
    kDRXStatusReplyNone = 0,
    kDRXStatusReplyReceived = 1,
    kDRXStatusReplyQueueStopped = 2,
    kDRXStatusReplyTimedOut = 3,
    kDRXStatusReplyOffline = 4,
};

class CDRXV2PrinterStatusDataManager : public platform::Object {
public:
    using Factory = std::function<platform::Ref<CDRXV2PrinterStatusDataManager>()>;

    // The factory the settings model makes its printer-status model with; none restores the plain one.
    static void setFactory(Factory factory);
    static platform::Ref<CDRXV2PrinterStatusDataManager> create();

    // Keeps the pane system (not owned); none fails.
    virtual OSStatus onInitialize(CDRXV2CocoaPDESystem* system);

    // Saves the current paper source, roll width and media for a later comparison.
    virtual OSStatus backupOriginalDataValue() { return kDRXNoErr; }
    // Yes when the last reply holds paper values.
    virtual bool hasAnyStatusReplies() { return false; }
    // The outcome of the last request or poll.
    virtual std::int32_t getStatusReplyErrCondition() { return mStatusReplyErrCondition; }
    // Asks the printer; 2 when the queue cannot be asked now, anything else when the request went out.
    virtual std::int32_t sendReplyPritnerStatusMessage();
    // Looks for the reply: one of the outcomes above.
    virtual std::int32_t sendGetPritnerStatusMessage();
    // Lets the last reply re-evaluate an option that just changed; nothing to do without a reply.
    virtual OSStatus updateDataValueWithChangedOption(const std::string&) { return kDRXNoErr; }

    CDRXV2CocoaPDESystem* getPDESystem() const { return mPDESystemP; }

protected:
    std::int32_t mStatusReplyErrCondition = kDRXStatusReplyNone;

private:
    CDRXV2CocoaPDESystem* mPDESystemP = nullptr;
};

// The large-format paper-setting kind: hands the paper settings of a finished poll to the settings model.
class CDRXV2LFPPaperSettingInfoPrinterStatusDataManager : public CDRXV2PrinterStatusDataManager {
public:
    virtual OSStatus stopGetPritnerStatusMessage() { return kDRXNoErr; }
};
