// Where the maker's servers are: settings of the user defaults domain "com.norvo.Updraft".
//
// Each server setting holds scheme, host and, where needed, port ("https://update.norvo.com",
// "http://127.0.0.1:8080"), so tests can point the clients at a local server. A missing or empty
// setting gives the default. Read afresh at each call.
#pragma once

#include <string>

class QBCenServerSettings {
public:
    static constexpr const char* domain = "com.norvo.Updraft";

    // "UpdateServer": the update server of URL modes 1 to 4.
    static std::string updateServer();
    // "TestUpdateServer": the in-house test server of modes 5 and 6.
    static std::string testUpdateServer();
    // "UpdatePathToken": the 16-character path token of modes 1 and 3.
    static std::string updatePathToken();
    // "RedirectServer": the redirect service.
    static std::string redirectServer();
    // "WebDomain": the maker's web domain, without scheme or "www." (a port may follow the host).
    static std::string webDomain();

private:
    static std::string setting(const char* key, const char* fallback);
};
