// The update lists of a printer's models, fetched from the update server in a fixed sequence of ten requests.
//
// Each request starts from the success of the one before and stores its list before the next starts; the
// first failure ends the sequence with the lists stored so far kept. Handlers run on the connection
// framework's thread. The lists are guarded, so they may be read while a sequence runs.
#pragma once

#include <updraft/QBCenBundleSoftware.h>
#include <updraft/QBCenFWUpdateBody.h>
#include <updraft/QBCenFWUpdateHeader.h>
#include <updraft/QBCenLinkmereSoftware.h>
#include <updraft/QBCenPSDriver.h>
#include <updraft/QBCenPrinterDriver.h>
#include <updraft/QBCenProductSoftwareInfo.h>
#include <updraft/QBCenScannerDriver.h>
#include <updraft/QBCenScannerDriver2.h>
#include <updraft/QBCenSoftwareInfo.h>
#include <updraft/QBCenUsersManual.h>

#include <platform/core/Error.h>

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

class QBCenUpdateController : public std::enable_shared_from_this<QBCenUpdateController> {
public:
    using Names = std::vector<std::string>;
    using Failure = std::function<void(const platform::Error& error)>;
    template <class List>
    using Success = std::function<void(std::shared_ptr<List> list)>;

    // URL mode 2; with the test-mode setting "StagingAccess" any mode becomes 1.
    explicit QBCenUpdateController(Names modelNames, unsigned urlMode = 2);
    static std::shared_ptr<QBCenUpdateController> create(Names modelNames, unsigned urlMode = 2)
    {
        return std::make_shared<QBCenUpdateController>(std::move(modelNames), urlMode);
    }

    const Names& modelNames() const { return m_modelNames; }
    unsigned urlMode() const { return m_urlMode; }

    // The ten requests in order; the controller stays alive until a handler has run.
    void startAccess(std::function<void()> success, Failure failure);

    void requestProductSoftwareInfo(const Names& names, Success<QBCenProductSoftwareInfo> success, Failure failure);
    void requestBundleSoftware(Success<QBCenBundleSoftware> success, Failure failure);
    void requestPrinterDriver(const Names& names, Success<QBCenPrinterDriver> success, Failure failure);
    void requestPSDriver(const Names& names, Success<QBCenPSDriver> success, Failure failure);
    void requestScannerDriver2(const Names& names, Success<QBCenScannerDriver2> success, Failure failure);
    void requestScannerDriver(const Names& names, Success<QBCenScannerDriver> success, Failure failure);
    void requestUsersManual(const Names& names, Success<QBCenUsersManual> success, Failure failure);
    void requestLinkmereSoftware(Success<QBCenLinkmereSoftware> success, Failure failure);
    // Asks for each name and the name with "_NWFW"; no filter without names.
    void requestFWUpdateHeader(const Names& names, Success<QBCenFWUpdateHeader> success, Failure failure);
    void requestFWUpdateBody(Success<QBCenFWUpdateBody> success, Failure failure);

    // The lists; nothing until their request succeeded.
#define QB_CEN_LIST(Type, getter, setter)                                                                              \
    std::shared_ptr<Type> getter() const                                                                               \
    {                                                                                                                  \
        std::lock_guard lock(m_mutex);                                                                                 \
        return m_##getter;                                                                                             \
    }                                                                                                                  \
    void setter(std::shared_ptr<Type> list)                                                                            \
    {                                                                                                                  \
        std::lock_guard lock(m_mutex);                                                                                 \
        m_##getter = std::move(list);                                                                                  \
    }
    QB_CEN_LIST(QBCenProductSoftwareInfo, productSoftwareInfo, setProductSoftwareInfo)
    QB_CEN_LIST(QBCenBundleSoftware, bundleSoftware, setBundleSoftware)
    QB_CEN_LIST(QBCenPrinterDriver, printerDriver, setPrinterDriver)
    QB_CEN_LIST(QBCenPSDriver, psDriver, setPsDriver)
    QB_CEN_LIST(QBCenScannerDriver2, scannerDriver2, setScannerDriver2)
    QB_CEN_LIST(QBCenScannerDriver, scannerDriver, setScannerDriver)
    QB_CEN_LIST(QBCenUsersManual, usersManual, setUsersManual)
    QB_CEN_LIST(QBCenLinkmereSoftware, linkmereSoftware, setLinkmereSoftware)
    QB_CEN_LIST(QBCenFWUpdateHeader, fwUpdateHeader, setFwUpdateHeader)
    QB_CEN_LIST(QBCenFWUpdateBody, fwUpdateBody, setFwUpdateBody)
#undef QB_CEN_LIST

    std::vector<std::string> targetSoftwareNames() const;
    // "name:58" looks in the network software, a name without ":" in the bundle software.
    std::shared_ptr<QBCenUpdateModel> softwareModelForName(std::string_view name) const;
    std::shared_ptr<QBCenSoftwareInfo> softwareInfoForName(std::string_view name) const;

private:
    template <class List, class Make>
    void request(unsigned cti, Make make, Success<List> success, Failure failure);
    void runStep(unsigned step, std::function<void()> success, Failure failure);

    Names m_modelNames;
    unsigned m_urlMode;
    mutable std::mutex m_mutex;
    std::shared_ptr<QBCenProductSoftwareInfo> m_productSoftwareInfo;
    std::shared_ptr<QBCenBundleSoftware> m_bundleSoftware;
    std::shared_ptr<QBCenPrinterDriver> m_printerDriver;
    std::shared_ptr<QBCenPSDriver> m_psDriver;
    std::shared_ptr<QBCenScannerDriver2> m_scannerDriver2;
    std::shared_ptr<QBCenScannerDriver> m_scannerDriver;
    std::shared_ptr<QBCenUsersManual> m_usersManual;
    std::shared_ptr<QBCenLinkmereSoftware> m_linkmereSoftware;
    std::shared_ptr<QBCenFWUpdateHeader> m_fwUpdateHeader;
    std::shared_ptr<QBCenFWUpdateBody> m_fwUpdateBody;
};
