// A prepared HTTP request: URL, method, body, header fields, time-out and cache policy.
#pragma once

#include <platform/core/URL.h>

#include <chrono>
#include <map>
#include <string>

// A plain value with no checks of its own: an unsupported scheme or a header with a line break is
// accepted here and refused only when the transfer runs. Copies are independent, so background
// work can keep its own.
class QBURLRequest {
public:
    // Cache policies as the callers pass them; 1 ignores locally cached data (this framework keeps no cache).
    enum CachePolicy : unsigned { UseProtocolCachePolicy = 0, ReloadIgnoringLocalCacheData = 1 };

    QBURLRequest() = default;
    explicit QBURLRequest(platform::URL url) : m_url(std::move(url)) { }

    const platform::URL& url() const { return m_url; }
    void setURL(platform::URL url) { m_url = std::move(url); }
    const std::string& httpMethod() const { return m_method; }
    void setHTTPMethod(std::string method) { m_method = std::move(method); }
    const std::string& httpBody() const { return m_body; }
    void setHTTPBody(std::string body) { m_body = std::move(body); }
    const std::map<std::string, std::string>& allHTTPHeaderFields() const { return m_headers; }
    // A second value for the same field replaces the first. Field names compare by exact case, so
    // "Accept" and "accept" are two entries.
    void setValue(const std::string& value, const std::string& headerField) { m_headers[headerField] = value; }
    std::chrono::milliseconds timeoutInterval() const { return m_timeout; }
    void setTimeoutInterval(std::chrono::milliseconds timeout) { m_timeout = timeout; }
    unsigned cachePolicy() const { return m_cachePolicy; }
    void setCachePolicy(unsigned policy) { m_cachePolicy = policy; }

private:
    platform::URL m_url;
    std::string m_method = "GET";
    std::string m_body;
    std::map<std::string, std::string> m_headers;
    // One minute by default; with zero or a negative value the transfer sets no time limit.
    std::chrono::milliseconds m_timeout { 60000 };
    unsigned m_cachePolicy = ReloadIgnoringLocalCacheData;
};
