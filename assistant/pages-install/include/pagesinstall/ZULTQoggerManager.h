// The data-collection client as the system check asks it: whether the model is invited to the
// programme. Only the one question the pages need lives here; tests and the finishing steps install the
// working client with setSharedManager().
#pragma once

#include <functional>
#include <memory>

class ZULTQoggerManager {
public:
    virtual ~ZULTQoggerManager() = default;

    static std::shared_ptr<ZULTQoggerManager> sharedManager();
    static void setSharedManager(std::shared_ptr<ZULTQoggerManager> manager);

    // `success` gets the server's answer when there is one; `completion` comes last in every case, also
    // when the server cannot be reached. The base reaches no server: it posts only the completion.
    virtual void confirmInviteTrialWithCompletionHandler(std::function<void()> completion, std::function<void(bool)> success);
};
