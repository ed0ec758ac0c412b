#include <updraft/QBCenUpdateController.h>

#include <updraft/QBCenExtension.h>
#include <updraft/QBCenServerAccess.h>

using Names = QBCenUpdateController::Names;

QBCenUpdateController::QBCenUpdateController(Names modelNames, unsigned urlMode)
    : m_modelNames(std::move(modelNames))
    , m_urlMode(QBCenExtension::isStagingAccess() ? 1 : urlMode)
{
}

template <class List, class Make>
void QBCenUpdateController::request(unsigned cti, Make make, Success<List> success, Failure failure)
{
    QBCenServerAccess(m_urlMode, cti).access(
        [make, success](const std::optional<std::string>& text) {
            auto list = make(text);
            if (success)
                success(list);
        },
        [failure](const platform::Error& error) {
            if (failure)
                failure(error);
        });
}

void QBCenUpdateController::requestProductSoftwareInfo(const Names& names, Success<QBCenProductSoftwareInfo> success, Failure failure)
{
    request<QBCenProductSoftwareInfo>(60, [names](const auto& text) { return std::make_shared<QBCenProductSoftwareInfo>(text, names); },
        std::move(success), std::move(failure));
}

void QBCenUpdateController::requestBundleSoftware(Success<QBCenBundleSoftware> success, Failure failure)
{
    request<QBCenBundleSoftware>(61, [](const auto& text) { return std::make_shared<QBCenBundleSoftware>(text); },
        std::move(success), std::move(failure));
}

void QBCenUpdateController::requestPrinterDriver(const Names& names, Success<QBCenPrinterDriver> success, Failure failure)
{
    request<QBCenPrinterDriver>(4, [names](const auto& text) { return std::make_shared<QBCenPrinterDriver>(text, names); },
        std::move(success), std::move(failure));
}

void QBCenUpdateController::requestPSDriver(const Names& names, Success<QBCenPSDriver> success, Failure failure)
{
    request<QBCenPSDriver>(45, [names](const auto& text) { return std::make_shared<QBCenPSDriver>(text, names); },
        std::move(success), std::move(failure));
}

void QBCenUpdateController::requestScannerDriver2(const Names& names, Success<QBCenScannerDriver2> success, Failure failure)
{
    request<QBCenScannerDriver2>(98, [names](const auto& text) { return std::make_shared<QBCenScannerDriver2>(text, names); },
        std::move(success), std::move(failure));
}

void QBCenUpdateController::requestScannerDriver(const Names& names, Success<QBCenScannerDriver> success, Failure failure)
{
    request<QBCenScannerDriver>(15, [names](const auto& text) { return std::make_shared<QBCenScannerDriver>(text, names); },
        std::move(success), std::move(failure));
}

void QBCenUpdateController::requestUsersManual(const Names& names, Success<QBCenUsersManual> success, Failure failure)
{
    request<QBCenUsersManual>(81, [names](const auto& text) { return std::make_shared<QBCenUsersManual>(text, names); },
        std::move(success), std::move(failure));
}

void QBCenUpdateController::requestLinkmereSoftware(Success<QBCenLinkmereSoftware> success, Failure failure)
{
    request<QBCenLinkmereSoftware>(58, [](const auto& text) { return std::make_shared<QBCenLinkmereSoftware>(text); },
        std::move(success), std::move(failure));
}

void QBCenUpdateController::requestFWUpdateHeader(const Names& names, Success<QBCenFWUpdateHeader> success, Failure failure)
{
    std::optional<Names> filter;
    if (!names.empty()) {
        filter.emplace();
        for (const auto& name : names) {
            filter->push_back(name);
            filter->push_back(name + "_NWFW");
        }
    }
    request<QBCenFWUpdateHeader>(64, [filter](const auto& text) { return std::make_shared<QBCenFWUpdateHeader>(text, filter); },
        std::move(success), std::move(failure));
}

void QBCenUpdateController::requestFWUpdateBody(Success<QBCenFWUpdateBody> success, Failure failure)
{
    request<QBCenFWUpdateBody>(63, [](const auto& text) { return std::make_shared<QBCenFWUpdateBody>(text); },
        std::move(success), std::move(failure));
}

void QBCenUpdateController::startAccess(std::function<void()> success, Failure failure)
{
    runStep(1, std::move(success), std::move(failure));
}

void QBCenUpdateController::runStep(unsigned step, std::function<void()> success, Failure failure)
{
    auto self = shared_from_this();
    // Stores a list and goes on with the next step.
    auto next = [self, step, success, failure](auto store) {
        return [self, step, success, failure, store](auto list) {
            store(*self, list);
            if (step == 10) {
                if (success)
                    success();
            } else {
                self->runStep(step + 1, success, failure);
            }
        };
    };
    auto fail = [self, failure](const platform::Error& error) {
        if (failure)
            failure(error);
    };
    switch (step) {
    case 1:
        requestProductSoftwareInfo(m_modelNames, next([](auto& c, auto list) { c.setProductSoftwareInfo(list); }), fail);
        break;
    case 2:
        requestBundleSoftware(next([](auto& c, auto list) { c.setBundleSoftware(list); }), fail);
        break;
    case 3:
        requestPrinterDriver(m_modelNames, next([](auto& c, auto list) { c.setPrinterDriver(list); }), fail);
        break;
    case 4:
        requestPSDriver(m_modelNames, next([](auto& c, auto list) { c.setPsDriver(list); }), fail);
        break;
    case 5:
    case 6: {
        Names names;
        if (auto drivers = printerDriver())
            names = drivers->scanerDrivers();
        names.insert(names.end(), m_modelNames.begin(), m_modelNames.end());
        if (step == 5)
            requestScannerDriver2(names, next([](auto& c, auto list) { c.setScannerDriver2(list); }), fail);
        else
            requestScannerDriver(names, next([](auto& c, auto list) { c.setScannerDriver(list); }), fail);
        break;
    }
    case 7:
        requestUsersManual(m_modelNames, next([](auto& c, auto list) { c.setUsersManual(list); }), fail);
        break;
    case 8:
        requestLinkmereSoftware(next([](auto& c, auto list) { c.setLinkmereSoftware(list); }), fail);
        break;
    case 9:
        requestFWUpdateHeader(m_modelNames, next([](auto& c, auto list) { c.setFwUpdateHeader(list); }), fail);
        break;
    default:
        requestFWUpdateBody(next([](auto& c, auto list) { c.setFwUpdateBody(list); }), fail);
        break;
    }
}

std::vector<std::string> QBCenUpdateController::targetSoftwareNames() const
{
    auto info = productSoftwareInfo();
    return info ? info->targetSoftwareNames() : std::vector<std::string>();
}

namespace {

// "name:58" -> ("name", 58); a name without ":" -> (name, 0); another number than 58 -> nothing.
std::optional<std::pair<std::string, unsigned>> splitSoftwareName(std::string_view name)
{
    auto colon = name.rfind(':');
    if (colon == std::string_view::npos)
        return std::make_pair(std::string(name), 0u);
    std::string_view number = name.substr(colon + 1);
    // The number as its integer value reads: leading blanks, digits.
    while (!number.empty() && number.front() == ' ')
        number.remove_prefix(1);
    unsigned long value = 0;
    for (std::size_t i = 0; i < number.size() && number[i] >= '0' && number[i] <= '9' && value < 1000; ++i)
        value = value * 10 + static_cast<unsigned>(number[i] - '0');
    if (value != 58)
        return std::nullopt;
    return std::make_pair(std::string(name.substr(0, colon)), 58u);
}

} // namespace

std::shared_ptr<QBCenUpdateModel> QBCenUpdateController::softwareModelForName(std::string_view name) const
{
    auto parts = splitSoftwareName(name);
    if (!parts)
        return nullptr;
    if (parts->second == 58) {
        auto list = linkmereSoftware();
        return list ? list->modelInfoForName(parts->first) : nullptr;
    }
    auto list = bundleSoftware();
    return list ? list->modelInfoForName(parts->first) : nullptr;
}

std::shared_ptr<QBCenSoftwareInfo> QBCenUpdateController::softwareInfoForName(std::string_view name) const
{
    auto parts = splitSoftwareName(name);
    if (!parts)
        return nullptr;
    if (parts->second == 58) {
        auto list = linkmereSoftware();
        return list ? list->softwareInfoForName(parts->first) : nullptr;
    }
    auto list = bundleSoftware();
    return list ? list->softwareInfoForName(parts->first) : nullptr;
}
