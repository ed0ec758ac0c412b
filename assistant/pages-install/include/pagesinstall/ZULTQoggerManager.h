// The data-collection client as the system check asks it: whether the model is invited to the
// programme, asked of the data-collection server through Beaconry with the model's device ID (or the
// test-mode "TQDeviceID"). Tests and the finishing steps may install another client with
// setSharedManager().
#pragma once

#include <functional>
#include <memory>

class ZULTQoggerManager {
public:
    virtual ~ZULTQoggerManager() = default;

    static std::shared_ptr<ZULTQoggerManager> sharedManager();
    static void setSharedManager(std::shared_ptr<ZULTQoggerManager> manager);

    // `success` gets the server's answer when there is one; `completion` comes last in every case, also
    // when the server cannot be reached ("accessInviteTrial failure" is logged then). Without a device
    // ID nothing is asked and only the completion comes.
    virtual void confirmInviteTrialWithCompletionHandler(std::function<void()> completion, std::function<void(bool)> success);
};
