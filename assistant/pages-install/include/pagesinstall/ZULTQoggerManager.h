// The client of the maker's opt-in data-collection programme, one per process: whether a model or a
// printer is invited (asked of the data-collection server through Beaconry), the printer's registration,
// and the exchange with the data-collection agent over distributed notifications (was this printer's
// survey answered, how did the survey end). A caller that runs the pages over another client puts it in
// the sequencer's services.
//
// The registration's handlers run on the main run loop; its blocking server requests run on a
// background queue, so the window never waits on the server. The agent's answer is believed only while a
// question is outstanding, only once per question, and only from the process that runs the agent's
// executable.
#pragma once

#include <platform/core/NotificationCenter.h>
#include <platform/core/Value.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

class ZULTQoggerManager : public std::enable_shared_from_this<ZULTQoggerManager> {
public:
    static constexpr const char* agentPath = "/Applications/Norvo Software/Norvo Utilities/Tidecount.app";
    static constexpr const char* inquireNotification = "com.norvo.qmra.InqureAlreadyAnswered";
    static constexpr const char* resultNotification = "com.norvo.qmra.ResultAlreadyAnswered";
    static constexpr const char* finishNotification = "com.norvo.qmra.FinishQuestionnaire";
    enum ReturnCode { Answered = 0, AskLater = 1, AlreadyAnswered = 3 };

    ZULTQoggerManager();
    virtual ~ZULTQoggerManager();

    // The client put in the sequencer's services; without one, the process's own.
    static std::shared_ptr<ZULTQoggerManager> sharedManager();

    // `success` gets the server's answer when there is one; `completion` comes last in every case, also
    // when the server cannot be reached ("accessInviteTrial failure" is logged then). Without a device
    // ID nothing is asked and only the completion comes.
    virtual void confirmInviteTrialWithCompletionHandler(std::function<void()> completion, std::function<void(bool)> success);

    // Registers the printer: exactly one of the handlers runs, `success` with whether the survey of this
    // printer was already answered (the caller shows the survey for NO), `completion` when the printer is
    // not invited, not registered, the agent is missing or cannot be asked.
    virtual void registWithSerialID(const std::string& serialID, std::function<void()> completion, std::function<void(bool)> success);
    // Stops listening for the agent's answer.
    virtual void notifyTimeoutRegist();
    // Tell the agent how the survey ended; the handler runs in every case.
    virtual void notifyTQoggerEnqueteFinishWithAnswerDictionary(const platform::Value& answers, std::function<void()> completion);
    virtual void notifyTQoggerEnqueteFinishWithAskLaterWithCompletionHandler(std::function<void()> completion);
    virtual void notifyTQoggerEnqueteFinishWithAlreadyAnsweredWithCompletionHandler(std::function<void()> completion);

    // The agent's answer: "IsAlreadyAnswered" as YES/NO, 1/0 or true/false text (or a Boolean); nothing
    // for a missing or other value.
    static std::optional<bool> alreadyAnsweredOf(const platform::Value& userInfo);
    // The survey's results as they travel to the agent: "SurveyResults" as text (JSON for a container);
    // nothing when the answers hold none.
    static std::optional<std::string> surveyResultsText(const platform::Value& answers);
    // "CIJ", "BIJ", "CISS", "SCN", "LP", "SIDM", "LFP" for the groups 1 to 7; nothing otherwise.
    static std::optional<std::string> productGenreForGroup(std::int64_t group);
    const std::optional<std::string>& productGenre() const { return m_productGenre; }
    // Whether the process is the agent: its executable lies inside the agent's application.
    static bool isAgentProcess(int pid);

private:
    void confirmShowTQoggerEnquete(std::function<void()> completion, std::function<void(bool)> success);
    void removeResultAlreadyAnsweredNotification();
    bool postInqureAlreadyAnsweredNotification();
    void postEnqueteFinishNotification(int returnCode, const platform::Value* answers, const char* logName);
    bool canTalkToAgent() const;
    std::string modelDeviceID() const;

    mutable std::mutex m_mutex;
    std::string m_serialID;
    std::string m_deviceID;
    std::optional<std::string> m_productGenre;
    platform::ObserverToken m_agentNotifyObserver;
    std::uint64_t m_question = 0;
};
