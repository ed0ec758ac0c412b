#include <finish/ZULTintflowController.h>

#include <torvane/ZULSequenceManager.h>

#include <updraft/QBGoNorvoServerURL.h>

#include <tessel/QBLog.h>
#include <tessel/QBString.h>

namespace {
struct Made : ZULTintflowController {
    Made(std::string modelName, std::string serialID)
        : ZULTintflowController(std::move(modelName), std::move(serialID))
    {
    }
};
}

std::shared_ptr<ZULTintflowController> ZULTintflowController::initWithModelName(std::string modelName)
{
    return std::make_shared<Made>(std::move(modelName), std::string());
}

std::shared_ptr<ZULTintflowController> ZULTintflowController::initWithModelName(std::string modelName, std::string serialID)
{
    return std::make_shared<Made>(std::move(modelName), std::move(serialID));
}

std::optional<platform::URL> ZULTintflowController::redirectURL()
{
    if (m_redirectURL)
        return *m_redirectURL;
    QBGoNorvoServerURL request;
    request.appendCTI(redirectCategory);
    request.appendPreferredLG2();
    request.appendPreferredCN2();
    request.appendPreferredOSV();
    request.appendPRN(m_modelName);
    auto found = request.redirectURL();
    if (!found) // unreachable: asked again next time
        return std::nullopt;
    m_redirectURL = request.isBadLink() ? std::nullopt : found;
    return *m_redirectURL;
}

std::optional<platform::URL> ZULTintflowController::bannerURL()
{
    auto redirect = redirectURL();
    if (!redirect) {
        QBLog::sharedObject()->writeLog("I:Tintflow not applicable models");
        return std::nullopt;
    }
    auto text = redirect->toString();
    if (!m_serialID.empty())
        text += "?sn=" + QBString::base64EncodedString(m_serialID);
    auto url = platform::URL::parse(text);
    if (url)
        QBLog::sharedObject()->writeLog("I:Tintflow Banner URL : %@", url->toString());
    return url;
}

std::optional<platform::URL> ZULTintflowController::bannerURLWithSerialID(std::string serialID)
{
    m_serialID = std::move(serialID);
    return bannerURL();
}

std::shared_ptr<ZULTintflowSource> ZULTintflowSource::current()
{
    if (auto injected = ZULSequenceManager::sharedManager()->services().get<ZULTintflowSource>())
        return injected;
    return std::make_shared<ZULRedirectTintflowSource>();
}
