/*
 * Runs one HTTP request through libcurl on the calling thread. The transfer checks the scheme,
 * configures a handle of its own and lets libcurl push the body through writeBody into the
 * caller's sink, which may stop it at any piece. Afterwards the status, the final URL and at most
 * one error are gathered into the result. Transfers share the one-time set-up in initialise, but
 * each has its own handle and context, so several can run at once on different threads.
 */
#include "QBCurlTransfer.h"

#include <platform/core/SystemRoot.h>
#include <platform/core/UserDefaults.h>

#include <curl/curl.h>

#include <memory>
#include <mutex>
#include <string>

namespace qburl_detail {

namespace {

// Lives on the stack of transfer and is reached by writeBody through a raw pointer, so it must
// stay in place until curl_easy_perform returns.
struct Context {
    const Sink* sink;
    CURL* handle = nullptr;
    const Announce* announce = nullptr;
    bool announced = false;
    bool aborted = false;
};

// Returning anything but the given length makes libcurl end the transfer with a write error; the
// aborted flag records that the sink was the cause.
size_t writeBody(char* data, size_t size, size_t count, void* user)
{
    auto* context = static_cast<Context*>(user);
    size_t length = size * count;
    if (!context->announced) {
        context->announced = true;
        if (context->announce && *context->announce) {
            // Stays -1 when the length is unknown, as with a chunked answer.
            curl_off_t expected = -1;
            if (curl_easy_getinfo(context->handle, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &expected) != CURLE_OK)
                expected = -1;
            (*context->announce)(static_cast<std::int64_t>(expected));
        }
    }
    if (!(*context->sink)(std::string_view(data, length))) {
        context->aborted = true;
        return 0;
    }
    return length;
}


struct EasyDeleter {
    void operator()(CURL* handle) const { curl_easy_cleanup(handle); }
};
struct ListDeleter {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};

} // namespace

platform::Error makeError(long code, std::string message)
{
    return platform::Error(QBURLResponse::errorDomain, code, std::move(message));
}

TransferResult transfer(const QBURLRequest& request, const Sink& sink, const platform::Error& abortError, const Announce& announce)
{
    TransferResult result;
    const auto& url = request.url();
    if (url.scheme() != "http" && url.scheme() != "https") {
        result.error = makeError(QBURLResponse::BadRequest, "only http and https URLs can be fetched: " + url.toString());
        return result;
    }
    initialise();
    std::unique_ptr<CURL, EasyDeleter> easy(curl_easy_init());
    if (!easy) {
        result.error = makeError(QBURLResponse::BadRequest, "the HTTP client could not be set up");
        return result;
    }
    CURL* handle = easy.get();
    Context context { &sink, handle, &announce };
    std::string text = url.toString();
    curl_easy_setopt(handle, CURLOPT_URL, text.c_str());
    // Keeps libcurl from using signals for time-outs; signals are process-wide, and transfers run
    // on several threads.
    curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(handle, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(handle, CURLOPT_MAXREDIRS, 10L);
    curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "http,https");
    // The scheme check above sees only the first URL; this one holds for each redirect target.
    curl_easy_setopt(handle, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, writeBody);
    curl_easy_setopt(handle, CURLOPT_WRITEDATA, &context);
    std::string authorities = platform::UserDefaults(settingsDomain).string(certificateAuthoritiesKey);
    if (!authorities.empty()) {
        auto resolved = platform::SystemRoot::tryResolve(authorities);
        authorities = resolved ? resolved->string() : std::string();
        curl_easy_setopt(handle, CURLOPT_CAINFO, authorities.c_str());
        // Clears the certificate directory, which could otherwise be consulted beside the named
        // file.
        curl_easy_setopt(handle, CURLOPT_CAPATH, static_cast<char*>(nullptr));
    }
    // This limit covers the whole transfer, body included, not the gap between two pieces.
    auto timeout = request.timeoutInterval().count();
    if (timeout > 0)
        curl_easy_setopt(handle, CURLOPT_TIMEOUT_MS, static_cast<long>(timeout));
    if (request.httpMethod() == "POST") {
        curl_easy_setopt(handle, CURLOPT_POST, 1L);
        // libcurl keeps this pointer without copying the bytes, so the request must outlive
        // curl_easy_perform. The explicit size lets a body contain zero bytes.
        curl_easy_setopt(handle, CURLOPT_POSTFIELDS, request.httpBody().data());
        curl_easy_setopt(handle, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.httpBody().size()));
    } else if (request.httpMethod() != "GET") {
        curl_easy_setopt(handle, CURLOPT_CUSTOMREQUEST, request.httpMethod().c_str());
    }
    std::unique_ptr<curl_slist, ListDeleter> headers;
    for (const auto& [field, value] : request.allHTTPHeaderFields()) {
        if (field.find_first_of(":\r\n") != std::string::npos || value.find_first_of("\r\n") != std::string::npos) {
            result.error = makeError(QBURLResponse::BadRequest, "a header field holds a line break or colon");
            return result;
        }
        curl_slist* grown = curl_slist_append(headers.get(), (field + ": " + value).c_str());
        if (!grown) {
            result.error = makeError(QBURLResponse::BadRequest, "the header fields could not be set");
            return result;
        }
        // The grown list already contains the old one, usually with the same head. Resetting
        // without this release would free the list just extended.
        headers.release();
        headers.reset(grown);
    }
    if (request.cachePolicy() == QBURLRequest::ReloadIgnoringLocalCacheData) {
        curl_slist* grown = curl_slist_append(headers.get(), "Cache-Control: no-cache");
        // Unlike the fields above, a failed append here is tolerated: the request goes out without
        // this header.
        if (grown) {
            headers.release();
            headers.reset(grown);
        }
    }
    if (headers)
        curl_easy_setopt(handle, CURLOPT_HTTPHEADER, headers.get());

    CURLcode code = curl_easy_perform(handle);
    // Stays 0 when no answer arrived, and the result then has no response. A transfer that breaks
    // off after the status line reports both a response and an error.
    long status = 0;
    curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &status);
    char* effective = nullptr;
    curl_easy_getinfo(handle, CURLINFO_EFFECTIVE_URL, &effective);
    if (status > 0) {
        QBHTTPURLResponse response;
        if (auto parsed = effective ? platform::URL::parse(effective) : std::nullopt)
            response.URL = *parsed;
        response.statusCode = status;
        result.response = response;
    }
    // The order matters: a refused piece also leaves a write error in code, and the caller's
    // abortError must win over it. The status is judged last, once the transfer itself has
    // succeeded. No option stops libcurl at 400 or above, so the sink has by then received the
    // error page's body too.
    if (context.aborted) {
        result.error = abortError;
    } else if (code != CURLE_OK) {
        result.error = makeError(-static_cast<long>(code), curl_easy_strerror(code));
    } else if (status >= 400) {
        result.error = makeError(status, "the server answered with status " + std::to_string(status));
    }
    return result;
}

} // namespace qburl_detail

void qburl_detail::initialise()
{
    // Transfers may start on several threads at once; the flag lets one of them do the set-up
    // while the others wait for it.
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}
