#include <updraft/QBCenFWUpdateHeader.h>

#include <updraft/QBRCXDataModel.h>

#include <qburlconnection/QBURLConnectionCore.h>
#include <qburlconnection/QBURLDownload.h>
#include <tessel/QBFileManager.h>
#include <tessel/QBTaskController.h>

#include <platform/core/File.h>
#include <platform/core/SystemRoot.h>
#include <platform/core/UUID.h>

#include <algorithm>
#include <future>

namespace fs = std::filesystem;

namespace {

bool hasRCXExtension(const fs::path& path)
{
    std::string extension = path.extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(), [](unsigned char c) { return std::tolower(c); });
    return extension == ".rcx";
}

// The RCX file unpacked beside the archive: the one named like it, else the first in the folder.
int compareWithUnpacked(const fs::path& archive, const std::string& deviceVersion, const std::optional<std::string>& target)
{
    fs::path chosen;
    fs::path sameName = fs::path(archive).replace_extension(".rcx");
    std::error_code error;
    if (fs::is_regular_file(sameName, error)) {
        chosen = sameName;
    } else {
        QBFileManager::enumerateContentsOfDirectoryAtPath(archive.parent_path(), [&](const fs::path& entry, bool& stop) {
            std::error_code entryError;
            if (hasRCXExtension(entry) && fs::is_regular_file(entry, entryError)) {
                chosen = entry;
                stop = true;
            }
        });
    }
    if (chosen.empty())
        return 0;
    auto bytes = platform::File::read(chosen, QBRCXParser::maxFileSize);
    if (!bytes)
        return 0;
    auto model = QBRCXDataModel::initWithRCXData(*bytes);
    if (!model)
        return 0;
    return target ? model->compareVersion(deviceVersion, *target) : model->compareVersion(deviceVersion);
}

} // namespace

fs::path QBCenFWUpdateHeader::temporaryParent()
{
    return platform::SystemRoot::temporaryFolder() / "Norvo";
}

void QBCenFWUpdateHeader::check(const std::string& deviceVersion, std::optional<std::string> target,
    const std::string& modelName, Result result) const
{
    auto finish = [result](int value) {
        if (result)
            result(value);
    };
    auto record = modelForName(modelName);
    if (!record || !record->downloadURL()) {
        QBURLConnectionCore::runInBackground([finish] { finish(0); });
        return;
    }
    fs::path folder = temporaryParent() / platform::UUID::generate().toString();
    std::error_code error;
    fs::create_directories(folder, error);
    if (error) {
        QBURLConnectionCore::runInBackground([finish] { finish(0); });
        return;
    }
    auto download = std::make_shared<QBURLDownload>(*record->downloadURL(), folder);
    download->downloadWithCompletionHandler(
        [folder, deviceVersion, target, finish](const std::string& path) {
            int value = 0;
            QBTaskController::unzipFileWithPath(path,
                [&] { value = compareWithUnpacked(path, deviceVersion, target); },
                [](const std::string&) { });
            std::error_code removeError;
            fs::remove_all(folder, removeError);
            finish(value);
        },
        [folder, finish](const platform::Error&) {
            std::error_code removeError;
            fs::remove_all(folder, removeError);
            finish(0);
        });
}

void QBCenFWUpdateHeader::compareFWVersion(const std::string& deviceVersion, const std::string& targetVersion,
    const std::string& modelName, Result result) const
{
    check(deviceVersion, targetVersion, modelName, std::move(result));
}

int QBCenFWUpdateHeader::compareFWVersion(const std::string& deviceVersion, const std::string& modelName) const
{
    auto answer = std::make_shared<std::promise<int>>();
    auto future = answer->get_future();
    check(deviceVersion, std::nullopt, modelName, [answer](int value) { answer->set_value(value); });
    return future.get();
}
