// Registers a set-up printer's scanner with the maker's scanner software by starting that software's
// own programs by absolute path (no shell) and waiting for their end: the scanner-settings
// application (3.7.0 or later) and the second-generation utility for the print-and-scan page and
// task 10004 (KLPagewickHelper), and the scanning application for tasks 10005 to 10007
// (KLTLYCHelper). Main thread only: a program's end arrives as an event of the main run loop, and
// each report to the delegate comes later on that loop, never inside the call that asked for it.
#pragma once

#include <platform/core/RunLoop.h>
#include <platform/core/Task.h>
#include <platform/core/Value.h>

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class CKLHBK;

inline constexpr const char* KLPagewickSettingsBundlePath = "/Applications/Norvo Software/Pagewick Settings.app";
inline constexpr const char* KLPagewickSettingsPath =
    "/Applications/Norvo Software/Pagewick Settings.app/Contents/MacOS/Pagewick Settings";
inline constexpr const char* KLPagewick2UtilityPath =
    "/Applications/Norvo Software/Pagewick 2 Utility.app/Contents/MacOS/Pagewick 2 Utility";
inline constexpr const char* KLTallyscanPath = "/Applications/Norvo Software/Tallyscan.app/Contents/MacOS/Tallyscan";
inline constexpr const char* KLTargetMACAddressFile = "/private/tmp/norvotempTG.plist";

class KLPagewickHelperDelegate {
public:
    virtual ~KLPagewickHelperDelegate() = default;
    virtual void DoPagewickSettingsComplete(int result) = 0;
};

class KLPagewickHelper {
public:
    // The helper of the process, made on first use.
    static KLPagewickHelper* SharedPagewickHelper();

    // Result 1 at once (later on the loop) when a text is missing without skip; with skip, 0 about
    // 3.1 s later; otherwise the programs run and the result follows their end. While a run is under
    // way another caller gets 1 at once, and the running one keeps its delegate and its program.
    void DoPagewickSettings(KLPagewickHelperDelegate* delegate, bool skip, const std::string* modelName,
                            const std::string* macAddress, bool scannerSupport, bool dummy);
    void GetParameter(CKLHBK* facade, std::string* modelName, std::string* macAddress, bool* scannerSupport,
                      bool* dummy) const;
    // A delegate that goes away is never called.
    void ForgetDelegate(KLPagewickHelperDelegate* delegate);
    // A program or the report after it is under way.
    bool IsRunning() const;
    // A program has been started and its end has not come yet.
    bool IsProgramRunning() const { return m_task && m_task->isRunning(); }

    // Writes {"TargetMACAddress": mac} with mode 0600 through a temporary file and a rename; never
    // through a link or over a file of another user. Nothing for an empty address. False on failure.
    static bool SaveMACAddres_TG(const std::string& macAddress);
    // 1, 0 or -1 by up to three "."-separated integers.
    static int IsCompareVersion(const std::string& a, const std::string& b);
    // The settings application's one argument; nullopt when the model name holds a quote, a
    // backslash or a control byte, or the MAC address is not 12 hexadecimal digits.
    static std::optional<std::string> SettingsArgument(const std::string& modelName, const std::string& macAddress);

    // Which program ran and how its status counts.
    enum class Program { None, Settings, Utility };
    static constexpr int kAnyStatus = -100000;
    static constexpr int kNeverRan = -100001;
    // Rows are read in order; the first that matches decides.
    struct ExitRule {
        Program program;
        int status;           // an exit status, kAnyStatus or kNeverRan
        bool noScannerOrDummy; // true: only for a printer without a scanner or a dummy device
        int result;           // 0 success, 1 failure, 10: run the settings application next
    };
    static const std::vector<ExitRule>& ExitRules();
    static int ResultOf(Program program, std::optional<int> status, bool noScannerOrDummy, bool skip);

private:
    KLPagewickHelper() = default;
    void RunPagewickSettings(bool allowUtility);
    void finish(Program program, std::optional<int> status);
    void report(int result, bool now);

    void answerBusy(KLPagewickHelperDelegate* delegate);

    KLPagewickHelperDelegate* m_delegate = nullptr;
    // Callers answered 1 while another run was under way, each until its answer is delivered.
    std::vector<std::pair<KLPagewickHelperDelegate*, platform::TimerHandle>> m_busyAnswers;
    bool m_skip = false;
    bool m_scannerSupport = false;
    bool m_dummy = false;
    std::string m_modelName;
    std::string m_macAddress;
    std::unique_ptr<platform::Task> m_task;
    platform::TimerHandle m_timer;
    bool m_handingOver = false;
};

class KLTLYCHelperDelegate {
public:
    virtual ~KLTLYCHelperDelegate() = default;
    virtual void DoTLYCComplete(int result, int exitStatus) = 0;
};

class KLTLYCHelper {
public:
    static KLTLYCHelper* SharedHelper();
    // Mode 10005 add, 10006 reset preferred device, 10007 check pairing; the result (0 ran, -1 not)
    // and the program's exit status come later on the main run loop. While a program runs another
    // caller gets -1 at once, and the running one keeps its delegate and its program.
    void Run(KLTLYCHelperDelegate* delegate, int mode, const platform::Value& option);
    void ForgetDelegate(KLTLYCHelperDelegate* delegate);
    bool IsProgramRunning() const { return m_task && m_task->isRunning(); }
    // The program's arguments; nullopt when the request cannot run ("AddrValue" must be 8
    // hexadecimal digits where it is used).
    static std::optional<std::vector<std::string>> Arguments(int mode, const platform::Value& option);

private:
    KLTLYCHelper() = default;
    void report(int result, int status);

    void answerBusy(KLTLYCHelperDelegate* delegate);

    KLTLYCHelperDelegate* m_delegate = nullptr;
    std::vector<std::pair<KLTLYCHelperDelegate*, platform::TimerHandle>> m_busyAnswers;
    std::unique_ptr<platform::Task> m_task;
    platform::TimerHandle m_timer;
};
