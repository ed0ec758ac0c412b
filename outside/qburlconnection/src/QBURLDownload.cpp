/*
 * Streams one URL into a hidden temporary file and renames it into place once the transfer has
 * succeeded. The work runs on the connections' worker queue, where the sink counts, writes and
 * reports each piece. The final name is chosen only after the transfer, because redirects may
 * change it. Each failure after the temporary file is opened passes through a removal of that file
 * before the failure handler hears of it.
 */
#include <qburlconnection/QBURLDownload.h>

#include <qburlconnection/QBURLConnectionCore.h>

#include "QBCurlTransfer.h"

#include <platform/core/UUID.h>

#include <cstdio>
#include <fstream>
#include <system_error>

namespace fs = std::filesystem;

QBURLDownload::QBURLDownload(platform::URL url, fs::path downloadPath)
    : m_url(std::move(url))
    , m_folder(std::move(downloadPath))
{
}

fs::path QBURLDownload::destinationFor(const platform::URL& url, const fs::path& folder)
{
    std::string name = url.lastPathComponent();
    // A decoded name may hold a slash or zero byte; replacing it keeps the result directly inside
    // the folder.
    if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos
        || name.find('\0') != std::string::npos || name == "/")
        name = "download";
    fs::path candidate = folder / name;
    std::error_code error;
    if (!fs::exists(candidate, error))
        return candidate;
    // Only the last extension is split off: "final.txt" becomes "final 2.txt", and "a.tar.gz"
    // becomes "a.tar 2.gz".
    fs::path stem = fs::path(name).stem();
    fs::path extension = fs::path(name).extension();
    for (unsigned n = 2; n < 10000; ++n) {
        candidate = folder / (stem.string() + " " + std::to_string(n) + extension.string());
        if (!fs::exists(candidate, error))
            return candidate;
    }
    // Reached when the plain name and the numbers 2 to 9999 are all taken.
    return folder / (platform::UUID::generate().toString() + extension.string());
}

std::optional<platform::Error> QBURLDownload::run(fs::path& stored)
{
    std::error_code error;
    if (!fs::is_directory(m_folder, error))
        return qburl_detail::makeError(QBURLResponse::FileFailed, "no folder to download into: " + m_folder.string());
    // Placed in the target folder itself so that the later rename stays within one directory and
    // need not copy data.
    fs::path temporary = m_folder / ("." + platform::UUID::generate().toString() + ".download");
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    if (!out)
        return qburl_detail::makeError(QBURLResponse::FileFailed, "cannot write into " + m_folder.string());
    std::uintmax_t received = 0;
    bool writeFailed = false;
    auto delegate = m_delegate;
    auto sink = [&](std::string_view piece) {
        // Counted before writing, so the piece that crosses the limit never reaches the file.
        received += piece.size();
        if (received > maxDownloadSize)
            return false;
        out.write(piece.data(), static_cast<std::streamsize>(piece.size()));
        if (!out) {
            writeFailed = true;
            return false;
        }
        // The delegate is held weakly: once its owner lets go, progress reports stop but the
        // download continues.
        if (auto observer = delegate.lock())
            observer->didReceiveDataOfLength(piece.size());
        return true;
    };
    QBURLRequest request(m_url);
    auto announce = [&](std::int64_t expected) {
        if (auto observer = delegate.lock())
            observer->didReceiveResponse(expected);
    };
    auto result = qburl_detail::transfer(request, sink,
        qburl_detail::makeError(QBURLResponse::TooLarge, "the download is larger than the framework takes"), announce);
    // Closing flushes what is still buffered, so a full disk may show only here. The stream must
    // therefore be tested after this call.
    out.close();
    // The transfer reports any refusal by the sink as TooLarge, so a failed write has to replace
    // that error.
    if (writeFailed)
        result.error = qburl_detail::makeError(QBURLResponse::FileFailed, "writing the download failed");
    else if (!result.error && !out)
        result.error = qburl_detail::makeError(QBURLResponse::FileFailed, "writing the download failed");
    if (result.error) {
        fs::remove(temporary, error);
        return result.error;
    }
    // The name comes from the final URL, where redirects led.
    platform::URL named = result.response ? result.response->URL : m_url;
    // The response's URL is empty when the effective address could not be parsed; the requested
    // one then supplies the name.
    if (named.empty())
        named = m_url;
    stored = destinationFor(named, m_folder);
    fs::rename(temporary, stored, error);
    if (error) {
        fs::remove(temporary, error);
        return qburl_detail::makeError(QBURLResponse::FileFailed, "the download could not be stored");
    }
    return std::nullopt;
}

void QBURLDownload::downloadWithCompletionHandler(Completion completion, Failure failure)
{
    // Requires that a shared_ptr already owns the object; otherwise this throws std::bad_weak_ptr.
    // The captured copy keeps the download alive until the work is done.
    auto self = shared_from_this();
    QBURLConnectionCore::runInBackground([self, completion = std::move(completion), failure = std::move(failure)] {
        fs::path stored;
        if (auto error = self->run(stored)) {
            if (failure)
                failure(*error);
        } else if (completion) {
            completion(stored.string());
        }
    });
}
