#include <pagesinstall/ZULTQoggerManager.h>

#include <pagesinstall/ZULSenderCheck.h>

#include <torvane/QBDebugObjectExtension.h>
#include <torvane/ZULCDResourceManager.h>
#include <torvane/ZULModelINIManager.h>
#include <torvane/ZULSequenceCaches.h>
#include <torvane/ZULSequenceManager.h>
#include <torvane/ZULSharedInstance.h>

#include <beaconry/Beaconry.h>
#include <tessel/QBLog.h>

#include <platform/core/Dispatch.h>
#include <platform/core/Json.h>
#include <platform/core/RunLoop.h>
#include <platform/core/SystemRoot.h>
#include <platform/system/DistributedNotificationCenter.h>

#include <filesystem>

namespace {
std::shared_ptr<QBLog> log() { return QBLog::sharedObject(); }
QBDebugObjectExtension settings() { return QBDebugObjectExtension::shared(); }
std::shared_ptr<ZULModelINIManager> model()
{
    auto resources = ZULCDResourceManager::sharedManager();
    return resources ? resources->modelManager() : nullptr;
}
bool isAcceptTQ()
{
    auto manager = ZULSequenceManager::sharedManager();
    return manager && manager->sequenceCaches().isAcceptTQ;
}
void onMain(std::function<void()> work)
{
    if (work)
        platform::RunLoop::main().post(std::move(work));
}
std::optional<std::string> testText(std::optional<std::string> text)
{
    return settings().isDebugMode() && text && !text->empty() ? text : std::nullopt;
}
std::optional<bool> flagText(const platform::Value& value)
{
    if (value.isBoolean())
        return value.asBoolean();
    if (!value.isString())
        return std::nullopt;
    const auto& text = value.asString();
    if (text == "YES" || text == "1" || text == "true")
        return true;
    if (text == "NO" || text == "0" || text == "false")
        return false;
    return std::nullopt;
}

}

ZULTQoggerManager::ZULTQoggerManager()
{
    auto manager = model();
    m_productGenre = productGenreForGroup(manager ? manager->flagTQGroup() : 0);
}

ZULTQoggerManager::~ZULTQoggerManager() { removeResultAlreadyAnsweredNotification(); }

std::shared_ptr<ZULTQoggerManager> ZULTQoggerManager::sharedManager()
{
    if (auto injected = ZULSequenceManager::sharedManager()->services().get<ZULTQoggerManager>())
        return injected;
    return ZULSharedInstance<ZULTQoggerManager>::get();
}

bool ZULTQoggerManager::isAgentProcess(int pid) { return ZULSenderCheck::isProcessInsideBundle(pid, agentPath); }

std::optional<bool> ZULTQoggerManager::alreadyAnsweredOf(const platform::Value& userInfo)
{
    return userInfo.isDictionary() ? flagText(userInfo.get("IsAlreadyAnswered")) : std::nullopt;
}

std::optional<std::string> ZULTQoggerManager::surveyResultsText(const platform::Value& answers)
{
    auto survey = answers.isDictionary() ? answers.get("SurveyResults") : platform::Value();
    if (survey.isNull())
        return std::nullopt;
    if (survey.isString())
        return survey.asString();
    auto text = platform::Json::write(survey);
    return text ? std::optional<std::string>(*text) : std::nullopt;
}

std::optional<std::string> ZULTQoggerManager::productGenreForGroup(std::int64_t group)
{
    static const char* const genres[] = { "CIJ", "BIJ", "CISS", "SCN", "LP", "SIDM", "LFP" };
    if (group < 1 || group > 7)
        return std::nullopt;
    return genres[group - 1];
}

std::string ZULTQoggerManager::modelDeviceID() const
{
    if (auto test = testText(settings().tqDeviceID()))
        return *test;
    auto manager = model();
    auto id = manager ? manager->deviceID() : std::nullopt;
    return id.value_or("");
}

void ZULTQoggerManager::confirmInviteTrialWithCompletionHandler(std::function<void()> completion, std::function<void(bool)> success)
{
    auto deviceID = modelDeviceID();
    if (deviceID.empty()) {
        log()->writeLog("accessInviteTrial failure");
        onMain(std::move(completion));
        return;
    }
    // The client lives until one of its handlers has run.
    auto client = std::make_shared<Beaconry>();
    client->accessInviteTrialWithDeviceID(deviceID,
        [client, completion, success](bool answer) {
            log()->writeLog("accessInviteTrial success isInviteTrial : %@", answer ? "YES" : "NO");
            if (success)
                success(answer);
            if (completion)
                completion();
        },
        [client, completion](const std::optional<platform::Error>&) {
            log()->writeLog("accessInviteTrial failure");
            if (completion)
                completion();
        });
}

void ZULTQoggerManager::registWithSerialID(const std::string& serialID, std::function<void()> completion, std::function<void(bool)> success)
{
    std::error_code error;
    if (!std::filesystem::exists(platform::SystemRoot::resolve(agentPath), error)) {
        log()->writeLog("Tidecount.app is not exist.");
        onMain(std::move(completion));
        return;
    }
    if (serialID.empty()) {
        onMain(std::move(completion));
        return;
    }
    std::string serial = testText(settings().tqSerialID()).value_or(serialID);
    std::string deviceID = modelDeviceID();
    {
        std::lock_guard lock(m_mutex);
        m_serialID = serial;
        m_deviceID = deviceID;
    }
    if (settings().isDebugMode() && settings().showTQEnquete()) {
        onMain([success] {
            if (success)
                success(false);
        });
        return;
    }
    std::weak_ptr<ZULTQoggerManager> weak = shared_from_this();
    // The server requests block: they run on a background queue, the agent is asked from the main loop.
    platform::DispatchQueue::global()->async([weak, serial, deviceID, completion, success] {
        bool invited = Beaconry().synchronousAccessInviteWithSerialID(serial, deviceID);
        log()->writeLog("accessInvite success isInvite : %@", invited ? "YES" : "NO");
        if (!invited) {
            onMain(completion);
            return;
        }
        onMain([weak, serial, deviceID, completion, success] {
            auto self = weak.lock();
            if (!self) {
                if (completion)
                    completion();
                return;
            }
            self->confirmShowTQoggerEnquete(completion, [serial, deviceID, completion, success](bool alreadyAnswered) {
                platform::DispatchQueue::global()->async([serial, deviceID, completion, success, alreadyAnswered] {
                    bool registered = Beaconry().synchronousAccessRegistWithSerialID(serial, deviceID);
                    log()->writeLog("accessRegist success isRegist : %@", registered ? "YES" : "NO");
                    if (registered)
                        onMain([success, alreadyAnswered] {
                            if (success)
                                success(alreadyAnswered);
                        });
                    else
                        onMain(completion);
                });
            });
        });
    });
}

void ZULTQoggerManager::confirmShowTQoggerEnquete(std::function<void()> completion, std::function<void(bool)> success)
{
    if (!isAcceptTQ()) {
        onMain(std::move(completion));
        return;
    }
    removeResultAlreadyAnsweredNotification();
    std::uint64_t question;
    {
        std::lock_guard lock(m_mutex);
        question = ++m_question;
    }
    std::weak_ptr<ZULTQoggerManager> weak = shared_from_this();
    auto observer = platform::DistributedNotificationCenter::defaultCenter().addObserver(resultNotification, platform::RunLoop::main(),
        [weak, question, completion, success](const platform::Notification& notification, const std::string& sender) {
            auto self = weak.lock();
            if (!self)
                return;
            {
                std::lock_guard lock(self->m_mutex);
                if (self->m_question != question)
                    return;
            }
            // Anyone on the bus may post this name; only the agent's own process is believed.
            if (!ZULSenderCheck::isSenderInsideBundle(sender, agentPath)) {
                log()->writeLog("agentNotify from another sender ignored");
                return;
            }
            {
                std::lock_guard lock(self->m_mutex);
                self->m_question = 0;
            }
            self->removeResultAlreadyAnsweredNotification();
            auto flag = alreadyAnsweredOf(notification.userInfo);
            if (!flag) {
                if (completion)
                    completion();
                return;
            }
            log()->writeLog(*flag ? "agentNotify isAlreadyAnswered : YES" : "agentNotify isAlreadyAnswered : NO");
            if (success)
                success(*flag);
        });
    if (!observer) {
        log()->writeLog("agentNotify cannot be observed: %@", observer.error().message());
        onMain(std::move(completion));
        return;
    }
    {
        std::lock_guard lock(m_mutex);
        m_agentNotifyObserver = *observer;
    }
    if (!postInqureAlreadyAnsweredNotification()) {
        removeResultAlreadyAnsweredNotification();
        onMain(std::move(completion));
    }
}

void ZULTQoggerManager::removeResultAlreadyAnsweredNotification()
{
    platform::ObserverToken token;
    {
        std::lock_guard lock(m_mutex);
        token = std::exchange(m_agentNotifyObserver, {});
    }
    if (token)
        platform::DistributedNotificationCenter::defaultCenter().removeObserver(token);
}

bool ZULTQoggerManager::canTalkToAgent() const
{
    std::lock_guard lock(m_mutex);
    return isAcceptTQ() && m_productGenre && !m_productGenre->empty() && !m_deviceID.empty() && !m_serialID.empty();
}

bool ZULTQoggerManager::postInqureAlreadyAnsweredNotification()
{
    if (!canTalkToAgent())
        return false;
    platform::Value info;
    {
        std::lock_guard lock(m_mutex);
        info = platform::Value::dictionary({ { "Genre", *m_productGenre }, { "DeviceID", m_deviceID }, { "SerialID", m_serialID } });
    }
    auto posted = platform::DistributedNotificationCenter::defaultCenter().post(inquireNotification, {}, info);
    if (!posted)
        return false;
    log()->writeLog("postInqureAlreadyAnsweredNotification");
    return true;
}

void ZULTQoggerManager::notifyTimeoutRegist()
{
    {
        std::lock_guard lock(m_mutex);
        m_question = 0;
    }
    removeResultAlreadyAnsweredNotification();
}

void ZULTQoggerManager::postEnqueteFinishNotification(int returnCode, const platform::Value* answers, const char* logName)
{
    if (!canTalkToAgent())
        return;
    std::optional<std::string> results;
    if (answers) {
        results = surveyResultsText(*answers);
        if (!results)
            return;
    }
    if (returnCode != AlreadyAnswered && settings().isDebugMode() && settings().showTQEnquete())
        return;
    platform::Value info;
    {
        std::lock_guard lock(m_mutex);
        info = platform::Value::dictionary({ { "Genre", *m_productGenre }, { "ReturnCode", std::to_string(returnCode) },
            { "DeviceID", m_deviceID }, { "SerialID", m_serialID } });
    }
    if (results)
        info.set("SurveyResults", *results);
    if (platform::DistributedNotificationCenter::defaultCenter().post(finishNotification, {}, info))
        log()->writeLog(logName);
}

void ZULTQoggerManager::notifyTQoggerEnqueteFinishWithAnswerDictionary(const platform::Value& answers, std::function<void()> completion)
{
    postEnqueteFinishNotification(Answered, &answers, "postEnqueteFinishNotificationWithAnswerDictionary");
    onMain(std::move(completion));
}

void ZULTQoggerManager::notifyTQoggerEnqueteFinishWithAskLaterWithCompletionHandler(std::function<void()> completion)
{
    postEnqueteFinishNotification(AskLater, nullptr, "postEnqueteFinishNotificationWithAskLater");
    onMain(std::move(completion));
}

void ZULTQoggerManager::notifyTQoggerEnqueteFinishWithAlreadyAnsweredWithCompletionHandler(std::function<void()> completion)
{
    postEnqueteFinishNotification(AlreadyAnswered, nullptr, "postEnqueteFinishNotificationWithAlreadyAnswered");
    onMain(std::move(completion));
}
