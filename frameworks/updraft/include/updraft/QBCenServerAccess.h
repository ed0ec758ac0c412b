// One request to the update server, answered as text.
#pragma once

#include <platform/core/Error.h>
#include <platform/core/URL.h>

#include <functional>
#include <optional>
#include <string>

class QBCenServerAccess {
public:
    // The text is absent when the body is not valid UTF-8.
    using Success = std::function<void(const std::optional<std::string>& text)>;
    using Failure = std::function<void(const platform::Error& error)>;

    explicit QBCenServerAccess(std::optional<platform::URL> url);
    // The URL of the mode and category, with the framework's language and the category's product classes.
    QBCenServerAccess(unsigned urlMode, unsigned ctiCategory);

    const std::optional<platform::URL>& url() const { return m_url; }

    // One GET; exactly one handler runs, once, on the connection framework's thread. Without a usable URL
    // the failure handler gets an error of the connection domain.
    void access(Success success, Failure failure) const;

private:
    std::optional<platform::URL> m_url;
};
