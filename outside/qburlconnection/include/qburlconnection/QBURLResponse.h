// What one request brought back: the body, the final URL and status, or the error that ended it.
#pragma once

#include <platform/core/Error.h>
#include <platform/core/URL.h>

#include <optional>
#include <string>
#include <string_view>

// The HTTP answer as the platform describes it: the URL it finally came from, after redirects.
struct QBHTTPURLResponse {
    platform::URL URL;
    long statusCode = 0;
};

class QBURLResponse {
public:
    static constexpr const char* errorDomain = "com.norvo.error.qburlconnection";
    // Error codes of the framework's own domain: transport failures carry the negated code of the
    // HTTP library; an answer with status 400 or above carries the status.
    enum ErrorCode : long { BadRequest = -1000, TooLarge = -1001, FileFailed = -1002 };

    QBURLResponse() = default;

    // The body bytes; empty on failure.
    const std::string& responseData() const { return m_data; }
    // The answer's URL and status, when the server answered at all.
    const std::optional<QBHTTPURLResponse>& response() const { return m_response; }
    // Why the request failed; none on success.
    const std::optional<platform::Error>& error() const { return m_error; }
    bool succeeded() const { return !m_error.has_value(); }
    // The body as UTF-8 text; nothing when it is not valid UTF-8.
    std::optional<std::string> responseString() const;
    static bool isValidUTF8(std::string_view bytes);

    void setResponseData(std::string data) { m_data = std::move(data); }
    void setResponse(std::optional<QBHTTPURLResponse> response) { m_response = std::move(response); }
    void setError(std::optional<platform::Error> error) { m_error = std::move(error); }

private:
    std::string m_data;
    std::optional<QBHTTPURLResponse> m_response;
    std::optional<platform::Error> m_error;
};
