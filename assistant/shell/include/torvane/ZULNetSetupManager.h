// The assistant's only door to the network-setup bundle: it loads "Wispel.bundle", becomes the delegate of
// the bundle's CWispel, turns the pages' wishes into request and control dictionaries, and turns every
// reply into at most one call on its own delegate, the page or sheet talking to the bundle at the time.
// It also answers a few questions about the computer's network by asking the bundle at once.
//
// Without the bundle every request is dropped and every query answers nothing. Main thread only; a caller
// that runs the pages over another client puts it in the sequencer's services.
#pragma once

#include <netsetup/interface/CWispel.h>

#include <platform/core/Object.h>
#include <platform/core/Value.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class ZULNetworkAvailability;
class ZULNetworkSetting;
class ZULPrinter;
class ZULSSIDList;

using ZULPrinterList = std::vector<std::shared_ptr<ZULPrinter>>;

// The replies the client passes on; each is optional, a delegate overrides what it listens to.
class ZULNetSetupManagerDelegate {
public:
    virtual ~ZULNetSetupManagerDelegate() = default;
    virtual void printerDidProbed(const ZULPrinterList&) { }
    virtual void networkInfoDidReceived(const ZULNetworkAvailability&) { }
    virtual void ipAddressDidReceived(const std::shared_ptr<ZULNetworkSetting>& /*current*/,
        const std::shared_ptr<ZULNetworkSetting>& /*defaultSetting*/, bool /*canDoBack*/)
    {
    }
    virtual void storageDidReceived(std::int64_t /*attribute*/, bool /*canDoBack*/) { }
    virtual void adminPasswordDidRecieved() { }
    // Progress stage 1 to 4.
    virtual void infoTaskDidRecieved(int /*stage*/) { }
    // Outcome 0 success, 1 failure, 2 the codes -98 and -99, 3 no printer found; the printers reported.
    virtual void completeDidRecieved(int /*outcome*/, const ZULPrinterList&) { }
    // The reply's "RefconForApp" when it is a number.
    virtual void endTaskDidRecieved(std::optional<std::int64_t> /*refcon*/) { }
    virtual void rejectTaskDidRecieved(const platform::Value& /*reply*/) { }
    virtual void ssidListDidRecive(const std::shared_ptr<ZULSSIDList>&) { }
};

class ZULNetSetupManager : public CWispelDelegate, public std::enable_shared_from_this<ZULNetSetupManager> {
public:
    enum Outcome : int { Success = 0, Failure = 1, CablelessEnd = 2, NoPrinter = 3 };

    virtual ~ZULNetSetupManager() = default;

    // The client put in the sequencer's services; without one, the process's client made on first use
    // over the bundle of wispelBundlePath(), initialized.
    static std::shared_ptr<ZULNetSetupManager> sharedManager();
    // The main bundle's "PlugIns/Wispel.bundle"; in test mode the "WispelPath" setting when it exists.
    static std::string wispelBundlePath();
    // A client over the bundle at `path`: its CWispel made, the client its delegate, the initialize
    // request sent. A path that holds no loadable CWispel gives a client without a bundle.
    static std::shared_ptr<ZULNetSetupManager> initWithBundlePath(const std::filesystem::path& path);

    // Frees the bundle's object while the process still stands: the bundle's objects leave the
    // notification centre and the run loop they joined, which static destruction would already have
    // freed. The client then drops every request, as one without a bundle. The shared clients' bundles,
    // when they were loaded, go with releaseSharedBundle() (at application termination).
    void releaseBundle();
    static void releaseSharedBundle();

    void setDelegate(std::weak_ptr<ZULNetSetupManagerDelegate> delegate) { m_delegate = std::move(delegate); }
    std::shared_ptr<ZULNetSetupManagerDelegate> delegate() const { return m_delegate.lock(); }
    const platform::Ref<CWispel>& wispel() const { return m_wispel; }

    const std::string& currentConnectionTypeString() const { return m_currentConnectionType; }
    // The "TaskResult" and "ErrorString" of the last connection's final reply; nothing before one came
    // (a connection request clears them), so a run the bundle refused or left silent has none.
    std::optional<std::int64_t> lastTaskResult() const { return m_lastTaskResult; }
    const std::string& lastErrorString() const { return m_lastErrorString; }
    // The assistant cancelled the last connection (cancel() since its request): a final reply then ends
    // the person's own cancel, not a failure.
    bool connectionWasCancelled() const { return m_cancelSent; }
    const std::string& lastRequestTaskID() const { return m_lastRequestTaskID; }
    std::string ssid;
    std::string password;
    bool useSamePassword = false;

    // Requests.
    void initializeWispel();
    // True when the bundle took the search: its lists of printers found follow until it is stopped.
    bool probePrinter();
    void requestNetworkInfo();
    void startConnectionWithSequence(unsigned sequence);
    // The external caller's request; in the external-caller mode a request with "SSID" gets the caller's
    // password (see externalCallerPassword()), or "UsbKeychainPassword" YES without one.
    virtual void startConnectionWithDictionary(platform::Value request);
    void setupPagewick(const ZULPrinter& printer);
    void getSSIDList();

    // Control messages.
    void stopProbePrinter();
    void stopProbePrinterWithCode(std::int64_t code);
    void stopNetworkInfo();
    void stopSSIDList();
    void selectPrinter(const ZULPrinter& printer);
    void cancel();
    void back();
    void confirmIPAddress(const ZULNetworkSetting& setting);
    void confirmStorage(std::optional<std::int64_t> attribute);
    void confirmPassword(const std::string& password);

    // Questions answered at once.
    virtual std::optional<platform::Value> getCurrentNWInfo();
    std::optional<std::string> getCurrentSSIDName();
    virtual std::optional<std::string> getCurrentSSIDPassword();
    bool isCurrentSSID5GHz();
    bool checkExistWAC2Network();
    std::optional<std::string> getKeychainPassword(const std::string& ssid);

    // The reply entry.
    void messageFromWispel(const platform::Value& message) override;

    // Hands a request to the bundle's transport; the result (-1 without a bundle). Tests replace it.
    virtual int transport(const platform::Value& request);
    virtual void messageToWispel(const platform::Value& message);
    // The transport's result: 0 when the bundle took the request.
    int transportToWispel(const platform::Value& request);

    // The TaskResult folded to the outcome code.
    static int outcomeForTaskResult(std::int64_t taskResult);
    // The external caller's Wi-Fi password: the request file's "Password", else the text read once from
    // the descriptor of "-pwdfd", else "-pwd" (logged as a warning: every user sees the process list).
    static std::optional<std::string> externalCallerPassword(const platform::Value& request);
    // The text of a message for the log: the value under "Password" never appears.
    static std::string loggableDescription(const platform::Value& message);

protected:
    void loadBundle(const std::filesystem::path& path);

private:
    void sendControl(std::string connectionType, std::string taskID, std::string taskState, platform::Value extra);
    bool handleConnection(const platform::Value& reply, int taskID, int taskState, std::int64_t taskResult);
    bool handleProbe(const platform::Value& reply, int taskState);
    bool handleNetworkInfo(const platform::Value& reply, int taskState);
    bool handleSSIDList(const platform::Value& reply);
    void deliverEnd(const platform::Value& reply);
    void deliverPrinters(const platform::Value& reply);
    void deliverCompletion(const platform::Value& reply, std::int64_t taskResult);

    std::weak_ptr<ZULNetSetupManagerDelegate> m_delegate;
    std::string m_currentConnectionType;
    std::string m_lastRequestTaskID;
    std::optional<std::int64_t> m_lastTaskResult;
    std::string m_lastErrorString;
    bool m_cancelSent = false;
    platform::Ref<CWispel> m_wispel;
};
