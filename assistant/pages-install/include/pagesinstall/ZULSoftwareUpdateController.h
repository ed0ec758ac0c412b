// One update of the assistant's own updater page: downloads one entry, then installs the package inside
// the downloaded disk image (install kind 1) or copies the application inside it into the software's
// install folder (kind 2), all as root. Lives for one entry of one pass.
#pragma once

#include <install/ZULPrivilegedAuthorizationManager.h>
#include <install/ZULSoftwareUpdateModel.h>

#include <qburlconnection/QBURLDownload.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class ZULSoftwareUpdateControllerDelegate {
public:
    virtual ~ZULSoftwareUpdateControllerDelegate() = default;
    virtual void willDownloadSoftware(const ZULSoftwareUpdateModel&) { }
    virtual void willInstallSoftware(const ZULSoftwareUpdateModel&) { }
    virtual void didReceiveDataOfLength(std::uint64_t) { }
    virtual void willCopyDataOfLength(std::uint64_t) { }
};

class ZULSoftwareUpdateController : public QBURLDownloadDelegate,
                                    public ZULAuthorizationManagerDelegate,
                                    public std::enable_shared_from_this<ZULSoftwareUpdateController> {
public:
    enum Result : int { Updated = 0, DownloadFailed = 1, NotMounted = 2 };
    static constexpr const char* downloadRoot = "/private/tmp/Norvo/ZUL";

    explicit ZULSoftwareUpdateController(std::shared_ptr<ZULSoftwareUpdateModel> model)
        : m_model(std::move(model))
    {
    }
    static std::shared_ptr<ZULSoftwareUpdateController> initWithSoftwareUpdateModel(std::shared_ptr<ZULSoftwareUpdateModel> model)
    {
        return std::make_shared<ZULSoftwareUpdateController>(std::move(model));
    }

    // Not retained.
    void setDelegate(ZULSoftwareUpdateControllerDelegate* delegate) { m_delegate = delegate; }
    const std::shared_ptr<ZULSoftwareUpdateModel>& model() const { return m_model; }

    // Blocks the calling thread. A file that cannot be installed (no disk image, or an install kind
    // other than 1 and 2) reports NotMounted, so that a pass counting one code per entry still ends.
    void executeUpdate(const std::function<void(int code)>& completion);
    void installSoftwareAtPath(const std::string& path, const std::function<void(int code)>& completion);
    void copySoftwareAtPath(const std::string& path, const std::function<void(int code)>& completion);

    void didReceiveDataOfLength(std::size_t length) override;
    // Percent of the privileged install turned into bytes of the entry's size.
    void didReceiveProgress(double percent) override;

private:
    bool mountAndRun(const std::string& path, const std::string& extension,
        const std::function<std::string(const std::string& item)>& run);

    ZULSoftwareUpdateControllerDelegate* m_delegate = nullptr;
    std::shared_ptr<ZULSoftwareUpdateModel> m_model;
    double m_previousInstallProgress = 0;
};
