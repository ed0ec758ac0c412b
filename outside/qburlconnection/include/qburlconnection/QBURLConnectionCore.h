// One HTTP request, blocking or in the background.
//
// Redirects are followed (at most 10, http and https only) and the final URL is reported in the response.
// An answer with status 400 or above is a failure. Bodies above maxResponseSize are refused. The
// asynchronous forms run the request on the framework's own worker threads and call exactly one of the
// two handlers, once, on such a thread (never on the caller's), so a caller may block its own thread on
// a semaphore until a handler has run. The object may be released before its handlers run.
#pragma once

#include <qburlconnection/QBURLRequest.h>
#include <qburlconnection/QBURLResponse.h>

#include <platform/core/URL.h>
#include <platform/core/Value.h>

#include <cstddef>
#include <functional>
#include <memory>

class QBURLConnectionCore {
public:
    using Handler = std::function<void(std::shared_ptr<QBURLResponse>)>;
    static constexpr std::size_t maxResponseSize = 64u << 20;

    QBURLConnectionCore() = default;
    virtual ~QBURLConnectionCore() = default;

    // One GET of `url`; `parameters`, when a dictionary, are added to the query (callers pass none).
    void connectionWithGet(const platform::URL& url, const platform::Value& parameters, unsigned cachePolicy,
        Handler success, Handler failure);
    std::shared_ptr<QBURLResponse> synchronousConnectionWithGet(const platform::URL& url,
        const platform::Value& parameters, unsigned cachePolicy);
    void connectionWithRequest(const QBURLRequest& request, Handler success, Handler failure);
    // One POST of `data` as a form body ("application/x-www-form-urlencoded") in the background.
    void connectionWithPost(const platform::URL& url, std::string data, Handler success, Handler failure);
    std::shared_ptr<QBURLResponse> synchronousConnectionWithRequest(const QBURLRequest& request);

    // Runs `request` on the calling thread. Shared with the downloads.
    static std::shared_ptr<QBURLResponse> perform(const QBURLRequest& request);
    // Runs `work` on one of the framework's worker threads.
    static void runInBackground(std::function<void()> work);

private:
    static QBURLRequest getRequest(const platform::URL& url, const platform::Value& parameters, unsigned cachePolicy);
};
