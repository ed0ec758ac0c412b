// An address of the maker's redirect service, and where it leads.
//
// Each value is percent-encoded once, as it is appended; the built text is never decoded afterwards, so
// a value holding "&", "=" or "%" stays one value. A redirect that ends on the maker's home page is a bad
// link: the service had no page for the parameters.
#pragma once

#include <platform/core/URL.h>

#include <mutex>
#include <optional>
#include <string>
#include <string_view>

class QBGoNorvoServerURL {
public:
    QBGoNorvoServerURL();

    const std::string& urlString() const { return m_urlString; }

    // Appends "&name=value"; nothing when either is absent or empty.
    void appendValue(std::optional<std::string_view> value, std::optional<std::string_view> param);
    void appendLG2(std::optional<std::string_view> value) { appendValue(value, "LG2"); }
    void appendPreferredLG2() { appendValue(lg2(), "LG2"); }
    void appendCN2(std::optional<std::string_view> value) { appendValue(value, "CN2"); }
    void appendPreferredCN2() { appendValue(cn2(), "CN2"); }
    void appendOSV(std::optional<std::string_view> value) { appendValue(value, "OSV"); }
    void appendPreferredOSV() { appendValue(osv(), "OSV"); }
    void appendCTI(unsigned long value) { appendValue(std::to_string(value), "CTI"); }
    // Blanks of the model name become "_".
    void appendPRN(std::optional<std::string_view> modelName);
    void appendWSI(unsigned long value) { appendValue(std::to_string(value), "WSI"); }
    void appendLVL(unsigned long value) { appendValue(std::to_string(value), "LVL"); }
    void appendOSC(std::optional<std::string_view> value) { appendValue(value, "OSC"); }
    void appendPreferredOSC() { appendValue(osc(), "OSC"); }
    void appendSID(std::optional<std::string_view> value) { appendValue(value, "SID"); }
    void appendPSI4(std::optional<std::string_view> value) { appendValue(value, "PSI4"); }

    static std::optional<std::string> lg2();
    static std::optional<std::string> cn2();
    static std::optional<std::string> osv();
    static std::string osc() { return "MI"; }

    // The built text as a URL; nothing when it is no valid URL.
    std::optional<platform::URL> url() const;
    // The final address after the service's redirects, fetched once (blocking) and cached; a failed fetch
    // is not cached.
    std::optional<platform::URL> redirectURL();
    void setRedirectURL(std::optional<platform::URL> url);
    bool isBadLink();

private:
    std::string m_urlString;
    std::mutex m_mutex;
    std::optional<platform::URL> m_redirectURL;
};
