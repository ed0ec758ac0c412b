/*
 * Turns requests into response objects, either on the calling thread or on a shared worker queue.
 * The GET and POST forms only build a QBURLRequest; the work itself happens in perform, which
 * collects the body in memory through the transfer's sink. The background forms run that same
 * perform on a worker and then pick one handler by whether the response carries an error.
 */
#include <qburlconnection/QBURLConnectionCore.h>

#include "QBCurlTransfer.h"

#include <platform/core/Dispatch.h>

#include <vector>

using platform::URL;
using platform::Value;

void QBURLConnectionCore::runInBackground(std::function<void()> work)
{
    // Wide, because callers block worker threads on each other's answers. The transfer library is set up
    // before the queue is made, so that at exit the queue's workers end (and free what the TLS library
    // keeps per thread) before that library's own clean-up runs.
    static auto queue = [] {
        qburl_detail::initialise();
        return platform::DispatchQueue::createConcurrent("QBURLConnection", 64);
    }();
    queue->async(std::move(work));
}

std::shared_ptr<QBURLResponse> QBURLConnectionCore::perform(const QBURLRequest& request)
{
    auto response = std::make_shared<QBURLResponse>();
    std::string body;
    auto sink = [&body](std::string_view piece) {
        // Tested before appending, so the buffer never exceeds the limit; a body of exactly 64 MiB
        // (67108864 bytes) still passes.
        if (body.size() + piece.size() > maxResponseSize)
            return false;
        body.append(piece);
        return true;
    };
    auto result = qburl_detail::transfer(request, sink,
        qburl_detail::makeError(QBURLResponse::TooLarge, "the answer is larger than the framework takes"));
    response->setResponse(result.response);
    response->setError(result.error);
    // A partial body or an error page is dropped, while the status and final URL set above remain
    // available.
    if (!result.error)
        response->setResponseData(std::move(body));
    return response;
}

QBURLRequest QBURLConnectionCore::getRequest(const URL& url, const Value& parameters, unsigned cachePolicy)
{
    URL target = url;
    if (parameters.isDictionary() && !parameters.empty()) {
        // Items already in the URL stay in front and duplicates are not merged: "?a=1" with a
        // parameter a=2 gives both. Without parameters the URL is left untouched.
        auto items = target.queryItems();
        for (const auto& [name, value] : parameters.asDictionary())
            items.push_back({ name, value.toString() });
        target.setQueryItems(items);
    }
    QBURLRequest request(target);
    request.setCachePolicy(cachePolicy);
    return request;
}

void QBURLConnectionCore::connectionWithGet(const URL& url, const Value& parameters, unsigned cachePolicy,
    Handler success, Handler failure)
{
    connectionWithRequest(getRequest(url, parameters, cachePolicy), std::move(success), std::move(failure));
}

std::shared_ptr<QBURLResponse> QBURLConnectionCore::synchronousConnectionWithGet(const URL& url,
    const Value& parameters, unsigned cachePolicy)
{
    return perform(getRequest(url, parameters, cachePolicy));
}

void QBURLConnectionCore::connectionWithRequest(const QBURLRequest& request, Handler success, Handler failure)
{
    // Captures copies of the request and handlers but not this, so the work does not depend on the
    // connection object's lifetime.
    runInBackground([request, success = std::move(success), failure = std::move(failure)] {
        auto response = perform(request);
        const Handler& handler = response->succeeded() ? success : failure;
        // An empty handler is allowed; the outcome is then dropped silently.
        if (handler)
            handler(response);
    });
}

void QBURLConnectionCore::connectionWithPost(const URL& url, std::string data, Handler success, Handler failure)
{
    QBURLRequest request(url);
    request.setHTTPMethod("POST");
    request.setHTTPBody(std::move(data));
    request.setValue("application/x-www-form-urlencoded", "Content-Type");
    connectionWithRequest(request, std::move(success), std::move(failure));
}

std::shared_ptr<QBURLResponse> QBURLConnectionCore::synchronousConnectionWithRequest(const QBURLRequest& request)
{
    return perform(request);
}
