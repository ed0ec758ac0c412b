// The scanner-software launchers.
#include <netsetup/front/KLPagewickHelper.h>

#include <netsetup/facade/CKLHBK.h>
#include <netsetup/managers/CKLHBKNIFInfo.h>

#include <platform/core/Bundle.h>
#include <platform/core/File.h>
#include <platform/core/PropertyList.h>
#include <platform/core/SystemRoot.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <sstream>

#include <sys/stat.h>
#include <unistd.h>

using platform::Value;
using namespace std::chrono_literals;

namespace {

std::string utf8(const CKLString& text)
{
    const char* bytes = static_cast<const char*>(text);
    return bytes ? bytes : "";
}

std::filesystem::path hostPath(const char* systemPath)
{
    return platform::SystemRoot::tryResolve(systemPath).value_or(std::filesystem::path());
}

bool isExecutable(const std::filesystem::path& path)
{
    struct stat info {};
    return !path.empty() && ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

bool isHex(const std::string& text)
{
    return std::all_of(text.begin(), text.end(), [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); });
}

} // namespace

// Pagewick helper.

KLPagewickHelper* KLPagewickHelper::SharedPagewickHelper()
{
    static KLPagewickHelper* helper = new KLPagewickHelper();
    return helper;
}

const std::vector<KLPagewickHelper::ExitRule>& KLPagewickHelper::ExitRules()
{
    // The settings application counts its status 1 as success, and a printer without a scanner (or
    // a dummy device) always succeeds there; the utility succeeds with 0 and hands over with 10.
    static const std::vector<ExitRule> rules = {
        {Program::Utility, 0, false, 0},
        {Program::Utility, 10, false, 10},
        {Program::Utility, kAnyStatus, false, 1},
        {Program::Settings, kAnyStatus, true, 0},
        {Program::Settings, 1, false, 0},
        {Program::Settings, kAnyStatus, false, 1},
    };
    return rules;
}

int KLPagewickHelper::ResultOf(Program program, std::optional<int> status, bool noScannerOrDummy, bool skip)
{
    if (skip)
        return 0;
    // A program that never ran counts as 1 for the utility and 0 for the settings application.
    int effective = status ? *status : program == Program::Utility ? 1 : 0;
    if (program == Program::None)
        program = Program::Settings;
    for (const ExitRule& rule : ExitRules()) {
        if (rule.program != program || (rule.noScannerOrDummy && !noScannerOrDummy))
            continue;
        if (rule.status == kAnyStatus || rule.status == effective || (rule.status == kNeverRan && !status))
            return rule.result;
    }
    return 1;
}

int KLPagewickHelper::IsCompareVersion(const std::string& a, const std::string& b)
{
    auto parts = [](const std::string& text) {
        long long part[3] = {0, 0, 0};
        std::size_t at = 0;
        for (int index = 0; index < 3 && at <= text.size(); ++index) {
            long long value = 0;
            std::size_t digits = 0;
            while (at < text.size() && std::isdigit(static_cast<unsigned char>(text[at])) && digits < 9) {
                value = value * 10 + (text[at] - '0');
                ++at;
                ++digits;
            }
            part[index] = value;
            while (at < text.size() && text[at] != '.')
                ++at;
            ++at;
        }
        return std::vector<long long>{part[0], part[1], part[2]};
    };
    auto left = parts(a), right = parts(b);
    for (int index = 0; index < 3; ++index)
        if (left[index] != right[index])
            return left[index] > right[index] ? 1 : -1;
    return 0;
}

std::optional<std::string> KLPagewickHelper::SettingsArgument(const std::string& modelName, const std::string& macAddress)
{
    if (modelName.empty() || macAddress.size() != 12 || !isHex(macAddress))
        return std::nullopt;
    for (unsigned char c : modelName)
        if (c < 0x20 || c == 0x7F || c == '"' || c == '\\')
            return std::nullopt;
    return "-KLPC:\"" + modelName + "\",MAC:" + macAddress;
}

bool KLPagewickHelper::SaveMACAddres_TG(const std::string& macAddress)
{
    if (macAddress.empty())
        return false;
    std::filesystem::path path = hostPath(KLTargetMACAddressFile);
    if (path.empty())
        return false;
    // Another user's file (or anything but a regular file or a link) is left alone; a link is
    // replaced by the rename, never followed.
    struct stat info {};
    if (::lstat(path.c_str(), &info) == 0 && !S_ISLNK(info.st_mode) &&
        (!S_ISREG(info.st_mode) || info.st_uid != ::geteuid()))
        return false;
    auto text = platform::PropertyList::write(Value::dictionary({{"TargetMACAddress", macAddress}}),
                                              platform::PropertyListFormat::Xml);
    if (!text)
        return false;
    return static_cast<bool>(platform::File::writeAtomically(path, *text, 0600));
}

void KLPagewickHelper::GetParameter(CKLHBK* facade, std::string* modelName, std::string* macAddress,
                                    bool* scannerSupport, bool* dummy) const
{
    if (modelName)
        modelName->clear();
    if (macAddress)
        macAddress->clear();
    if (scannerSupport)
        *scannerSupport = false;
    if (dummy)
        *dummy = false;
    CKLHBKNIFInfo* target = facade ? facade->GetTargetNIFInfo() : nullptr;
    if (!target)
        return;
    if (modelName)
        *modelName = utf8(target->GetModelname());
    if (macAddress)
        *macAddress = utf8(target->GetMACAddress());
    if (scannerSupport)
        *scannerSupport = target->IsScannerSupport();
    if (dummy)
        *dummy = target->IsDummyNIFInfo();
}

bool KLPagewickHelper::IsRunning() const
{
    return (m_task && !m_task->hasTerminated()) || m_timer.isActive() || m_handingOver;
}

namespace {

// Cancels the pending busy answers of `delegate` and drops them with those already delivered.
template <typename Delegate>
void forgetBusyAnswers(std::vector<std::pair<Delegate*, platform::TimerHandle>>& answers, Delegate* delegate)
{
    std::erase_if(answers, [delegate](auto& answer) {
        if (answer.first == delegate)
            answer.second.cancel();
        return !answer.second.isActive();
    });
}

template <typename Delegate>
void dropDeliveredAnswers(std::vector<std::pair<Delegate*, platform::TimerHandle>>& answers)
{
    std::erase_if(answers, [](auto& answer) { return !answer.second.isActive(); });
}

} // namespace

void KLPagewickHelper::ForgetDelegate(KLPagewickHelperDelegate* delegate)
{
    if (m_delegate == delegate) {
        m_delegate = nullptr;
        // A report nobody waits for would keep the helper busy for the next run; a program still
        // running (or handing over) keeps it busy until its end.
        if (!(m_task && !m_task->hasTerminated()) && !m_handingOver) {
            m_timer.cancel();
            m_timer = {};
        }
    }
    forgetBusyAnswers(m_busyAnswers, delegate);
}

void KLPagewickHelper::answerBusy(KLPagewickHelperDelegate* delegate)
{
    dropDeliveredAnswers(m_busyAnswers);
    m_busyAnswers.emplace_back(delegate, platform::RunLoop::main().addSingleShotTimer(0ms, [delegate] {
        if (delegate)
            delegate->DoPagewickSettingsComplete(1);
    }));
}

void KLPagewickHelper::DoPagewickSettings(KLPagewickHelperDelegate* delegate, bool skip, const std::string* modelName,
                                          const std::string* macAddress, bool scannerSupport, bool dummy)
{
    // Taking this caller's delegate and flags now would leave the running caller without its end.
    if (IsRunning()) {
        answerBusy(delegate);
        return;
    }
    m_delegate = delegate;
    m_skip = skip;
    m_scannerSupport = scannerSupport;
    m_dummy = dummy;
    if (skip) {
        finish(Program::None, std::nullopt);
        return;
    }
    if (!modelName || !macAddress) {
        report(1, true);
        return;
    }
    m_modelName = *modelName;
    // The MAC address as the scanner software takes it: twelve digits, colons dropped.
    m_macAddress = *macAddress;
    m_macAddress.erase(std::remove(m_macAddress.begin(), m_macAddress.end(), ':'), m_macAddress.end());
    RunPagewickSettings(true);
}

void KLPagewickHelper::RunPagewickSettings(bool allowUtility)
{
    if (IsRunning()) {
        report(1, true);
        return;
    }
    m_skip = false;
    if (!m_scannerSupport || m_dummy) {
        finish(Program::Settings, std::nullopt);
        return;
    }
    Program program = Program::None;
    std::vector<std::string> arguments;
    std::filesystem::path executable;
    std::filesystem::path utility = hostPath(KLPagewick2UtilityPath);
    std::filesystem::path settings = hostPath(KLPagewickSettingsPath);
    if (allowUtility && isExecutable(utility)) {
        program = Program::Utility;
        executable = utility;
        arguments = {"-ADD", "NAME", m_modelName, "MAC", m_macAddress};
    } else if (isExecutable(settings)) {
        auto bundle = platform::Bundle::open(hostPath(KLPagewickSettingsBundlePath));
        std::string version = bundle ? (*bundle)->infoValue("CFBundleVersion").toString() : std::string();
        std::optional<std::string> argument = SettingsArgument(m_modelName, m_macAddress);
        if (!version.empty() && IsCompareVersion(version, "3.7.0") >= 0 && argument) {
            program = Program::Settings;
            executable = settings;
            arguments = {*argument};
        }
    }
    if (program == Program::None) {
        finish(Program::Settings, std::nullopt);
        return;
    }
    m_task = std::make_unique<platform::Task>();
    m_task->setExecutablePath(executable.string());
    m_task->setArguments(arguments);
    m_task->setStandardInput(platform::Task::Stream::Null);
    m_task->setStandardOutput(platform::Task::Stream::Null);
    m_task->setStandardError(platform::Task::Stream::Null);
    m_task->setTerminationHandler([this, program](const platform::Task& task) {
        std::optional<int> status;
        if (!task.terminatedBySignal())
            status = task.exitStatus();
        finish(program, status);
    });
    if (!m_task->launch(platform::RunLoop::main()))
        finish(program, std::nullopt);
}

void KLPagewickHelper::finish(Program program, std::optional<int> status)
{
    int result = ResultOf(program, status, !m_scannerSupport || m_dummy, m_skip);
    if (result == 10) {
        // The utility hands over to the settings application, without the pause of a report.
        // The utility's task goes outside its own handler; until then the run is still under way.
        m_handingOver = true;
        platform::RunLoop::main().post([this] {
            m_handingOver = false;
            m_task.reset();
            RunPagewickSettings(false);
        });
        return;
    }
    report(result, false);
}

void KLPagewickHelper::report(int result, bool now)
{
    if (!m_delegate) {
        m_timer = {};
        return;
    }
    auto deliver = [this, result] {
        m_task.reset();
        m_timer = {};
        KLPagewickHelperDelegate* delegate = m_delegate;
        m_delegate = nullptr;
        if (delegate)
            delegate->DoPagewickSettingsComplete(result);
    };
    // The scanner software takes a moment to settle after its program ends.
    m_timer = platform::RunLoop::main().addSingleShotTimer(now ? 0ms : 3100ms, deliver);
}

// Tallyscan helper.

KLTLYCHelper* KLTLYCHelper::SharedHelper()
{
    static KLTLYCHelper* helper = new KLTLYCHelper();
    return helper;
}

void KLTLYCHelper::ForgetDelegate(KLTLYCHelperDelegate* delegate)
{
    if (m_delegate == delegate)
        m_delegate = nullptr;
    forgetBusyAnswers(m_busyAnswers, delegate);
}

void KLTLYCHelper::answerBusy(KLTLYCHelperDelegate* delegate)
{
    dropDeliveredAnswers(m_busyAnswers);
    m_busyAnswers.emplace_back(delegate, platform::RunLoop::main().addSingleShotTimer(0ms, [delegate] {
        if (delegate)
            delegate->DoTLYCComplete(-1, 0);
    }));
}

std::optional<std::vector<std::string>> KLTLYCHelper::Arguments(int mode, const Value& option)
{
    auto text = [&](const char* key) { return option.get(key).isString() ? option.get(key).asString() : std::string(); };
    std::vector<std::string> arguments;
    auto byID = [&](const char* otherKey, const char* otherName) {
        if (!text("ModelID").empty()) {
            arguments.insert(arguments.end(), {"ID", text("ModelID")});
            return true;
        }
        if (!text(otherKey).empty()) {
            arguments.insert(arguments.end(), {otherName, text(otherKey)});
            return true;
        }
        return false;
    };
    auto address = [&]() {
        std::string value = text("AddrValue");
        if (value.size() != 8 || !isHex(value))
            return false;
        arguments.insert(arguments.end(), {"IP", value});
        return true;
    };
    switch (mode) {
    case 10005:
        arguments.push_back("-ADD");
        if (!byID("KLPCModelName", "NAME") || !address())
            return std::nullopt;
        // The request names these two by the switches they become, dash included.
        for (const char* flag : {"-Silent", "-NoPairing"})
            if (option.contains(flag))
                arguments.push_back(flag);
        return arguments;
    case 10006:
        arguments.push_back("-RESETPREFDEV");
        if (!byID("DisplayName", "DNAME"))
            return std::nullopt;
        return arguments;
    case 10007:
        arguments.push_back("-CHKPAIRNG");
        if (!byID("KLPCModelName", "NAME") || !address())
            return std::nullopt;
        return arguments;
    default:
        return std::nullopt;
    }
}

void KLTLYCHelper::Run(KLTLYCHelperDelegate* delegate, int mode, const Value& option)
{
    if ((m_task && !m_task->hasTerminated()) || m_timer.isActive()) {
        answerBusy(delegate);
        return;
    }
    m_delegate = delegate;
    std::filesystem::path executable = hostPath(KLTallyscanPath);
    std::optional<std::vector<std::string>> arguments = Arguments(mode, option);
    if (!isExecutable(executable) || !arguments) {
        report(-1, 0);
        return;
    }
    m_task = std::make_unique<platform::Task>();
    m_task->setExecutablePath(executable.string());
    m_task->setArguments(*arguments);
    m_task->setStandardInput(platform::Task::Stream::Null);
    m_task->setStandardOutput(platform::Task::Stream::Null);
    m_task->setStandardError(platform::Task::Stream::Null);
    m_task->setTerminationHandler([this](const platform::Task& task) {
        if (task.terminatedBySignal())
            report(-1, 0);
        else
            report(0, task.exitStatus());
    });
    if (!m_task->launch(platform::RunLoop::main()))
        report(-1, 0);
}

void KLTLYCHelper::report(int result, int status)
{
    m_timer = platform::RunLoop::main().addSingleShotTimer(0ms, [this, result, status] {
        m_task.reset();
        m_timer = {};
        KLTLYCHelperDelegate* delegate = m_delegate;
        m_delegate = nullptr;
        if (delegate)
            delegate->DoTLYCComplete(result, status);
    });
}
