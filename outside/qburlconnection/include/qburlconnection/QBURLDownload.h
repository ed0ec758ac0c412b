// Fetching one URL into a file of a given folder.
//
// The file is named after the URL's last path component (a name that is empty, "." or ".." becomes
// "download"); when that name is taken, " 2", " 3" ... go before the extension. The bytes are written to
// a hidden temporary file that is renamed once complete, so a failed download leaves nothing behind.
// Exactly one handler runs, once, on the framework's worker thread.
#pragma once

#include <platform/core/Error.h>
#include <platform/core/URL.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

class QBURLDownloadDelegate {
public:
    virtual ~QBURLDownloadDelegate() = default;
    // Once, before the first piece: the length the answer announces, -1 when it announces none.
    virtual void didReceiveResponse(std::int64_t /*expectedLength*/) { }
    // Each piece received, for progress display; called on the worker thread.
    virtual void didReceiveDataOfLength(std::size_t length) = 0;
};

class QBURLDownload : public std::enable_shared_from_this<QBURLDownload> {
public:
    using Completion = std::function<void(const std::string& path)>;
    using Failure = std::function<void(const platform::Error& error)>;
    // Downloads larger than this are refused.
    static constexpr std::uintmax_t maxDownloadSize = 4ull << 30;

    QBURLDownload(platform::URL url, std::filesystem::path downloadPath);

    void setDelegate(std::weak_ptr<QBURLDownloadDelegate> delegate) { m_delegate = std::move(delegate); }
    // The download keeps itself alive until a handler has run.
    void downloadWithCompletionHandler(Completion completion, Failure failure);

    // The name the file gets in `folder` for `url` (exposed for tests).
    static std::filesystem::path destinationFor(const platform::URL& url, const std::filesystem::path& folder);

private:
    std::optional<platform::Error> run(std::filesystem::path& stored);

    platform::URL m_url;
    std::filesystem::path m_folder;
    std::weak_ptr<QBURLDownloadDelegate> m_delegate;
};
