// The principal object's scanner tasks: 10004 registers a set-up printer's scanner through the
// scanner-settings launcher, 10005 to 10007 run the scanning application. Each answers 0 at once and
// goes on 0.01 s later on the main run loop; its end is the final reply {type, 100, 2, result}.
#pragma once

#include <netsetup/front/CWispelImpl.h>
#include <netsetup/front/KLPagewickHelper.h>

#include <platform/core/RunLoop.h>

#include <string>
#include <vector>

class CWispelScannerTasks final : public WispelScannerTasks,
                                  public KLPagewickHelperDelegate,
                                  public KLTLYCHelperDelegate {
public:
    explicit CWispelScannerTasks(CWispelImpl& owner) : m_owner(owner) {}
    ~CWispelScannerTasks() override;

    int transport_Pagewick(const platform::Value& request) override;
    int transport_TLYC(const platform::Value& request) override;

    void DoPagewickSettingsComplete(int result) override;
    void DoTLYCComplete(int result, int exitStatus) override;

private:
    void later(std::function<void()> call);

    CWispelImpl& m_owner;
    // The request's values, kept here rather than in the private dictionary, which the end of
    // another run may clear meanwhile.
    std::string m_modelName;
    std::string m_macAddress;
    platform::Value m_tlycOption;
    std::vector<platform::TimerHandle> m_pending;
};
