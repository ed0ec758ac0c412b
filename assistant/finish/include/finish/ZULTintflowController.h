// The address of the ink-subscription banner of a model: the maker's redirect service names the
// programme's page for the model (category 105), and the banner adds the printer's serial number to it.
//
// redirectURL() blocks while it follows the service's redirect; call it off the main thread.
#pragma once

#include <platform/core/URL.h>

#include <memory>
#include <optional>
#include <string>

class ZULTintflowController {
public:
    static constexpr unsigned long redirectCategory = 105;

    static std::shared_ptr<ZULTintflowController> initWithModelName(std::string modelName);
    static std::shared_ptr<ZULTintflowController> initWithModelName(std::string modelName, std::string serialID);

    const std::string& modelName() const { return m_modelName; }
    const std::string& serialID() const { return m_serialID; }

    // Nothing when the service has no page for the model (it leads to the home page) or cannot be reached.
    virtual std::optional<platform::URL> redirectURL();
    // The redirect address with "?sn=" and the serial number in Base64; without a serial number (none, or
    // one the user did not agree to share) the redirect address alone.
    std::optional<platform::URL> bannerURL();
    std::optional<platform::URL> bannerURLWithSerialID(std::string serialID);

    virtual ~ZULTintflowController() = default;

protected:
    ZULTintflowController(std::string modelName, std::string serialID)
        : m_modelName(std::move(modelName)), m_serialID(std::move(serialID))
    {
    }

private:
    std::string m_modelName;
    std::string m_serialID;
    std::optional<std::optional<platform::URL>> m_redirectURL;
};

// Where the final check gets the controller of a model: the object the caller put in the sequencer's
// services (ZULServices), else ZULRedirectTintflowSource, the maker's redirect service.
class ZULTintflowSource {
public:
    virtual ~ZULTintflowSource() = default;
    // The source of this run's pages, taken on the main thread.
    static std::shared_ptr<ZULTintflowSource> current();
    // Callable off the main thread.
    virtual std::shared_ptr<ZULTintflowController> controllerForModel(const std::string& modelName) = 0;
};

class ZULRedirectTintflowSource : public ZULTintflowSource {
public:
    std::shared_ptr<ZULTintflowController> controllerForModel(const std::string& modelName) override
    {
        return ZULTintflowController::initWithModelName(modelName);
    }
};
