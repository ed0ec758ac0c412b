/*
 * Builds an address of the redirect service one query item at a time and finds out where it leads.
 * The append methods extend m_urlString, url() parses it, and redirectURL() sends the request and
 * keeps the address it ended at. The mutex guards that kept address and not the query text, so
 * append all items before asking for the redirect. isBadLink() judges the kept address.
 */
#include <updraft/QBGoNorvoServerURL.h>

#include <updraft/QBCenServerSettings.h>

#include <hostprobe/QBSystemPreferenceManager.h>
#include <qburlconnection/QBURLConnectionCore.h>

#include <cctype>

namespace {

// Passes an absent text through, so callers need no test of their own.
std::optional<std::string> upper(std::optional<std::string> text)
{
    if (text)
        for (char& c : *text)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

} // namespace

QBGoNorvoServerURL::QBGoNorvoServerURL()
    : m_urlString(QBCenServerSettings::redirectServer() + "/redirect?")
{
}

// An item with a missing or empty name or value is left out. The constructor's text ends in "?"
// and each item brings its own "&", so a query starts with "?&".
void QBGoNorvoServerURL::appendValue(std::optional<std::string_view> value, std::optional<std::string_view> param)
{
    if (!value || !param || value->empty() || param->empty())
        return;
    using platform::URL;
    m_urlString += "&" + URL::percentEncode(*param, URL::Component::QueryItem) + "="
        + URL::percentEncode(*value, URL::Component::QueryItem);
}

// Blanks become underscores before the encoding, or they would be percent-encoded: "XP 4100
// Series" is sent as XP_4100_Series.
void QBGoNorvoServerURL::appendPRN(std::optional<std::string_view> modelName)
{
    if (!modelName)
        return;
    std::string name(*modelName);
    for (char& c : name)
        if (c == ' ')
            c = '_';
    appendValue(name, "PRN");
}

std::optional<std::string> QBGoNorvoServerURL::lg2()
{
    auto manager = QBSystemPreferenceManager::sharedManager();
    return manager ? upper(manager->languageCode()) : std::nullopt;
}

std::optional<std::string> QBGoNorvoServerURL::cn2()
{
    auto manager = QBSystemPreferenceManager::sharedManager();
    return manager ? upper(manager->countryCode()) : std::nullopt;
}

std::optional<std::string> QBGoNorvoServerURL::osv()
{
    auto manager = QBSystemPreferenceManager::sharedManager();
    if (!manager)
        return std::nullopt;
    return "MACINTEL_" + manager->osVersion();
}

// A text that parses but has no scheme is no usable address either.
std::optional<platform::URL> QBGoNorvoServerURL::url() const
{
    auto parsed = platform::URL::parse(m_urlString);
    if (!parsed || parsed->scheme().empty())
        return std::nullopt;
    return parsed;
}

// The first call without a kept address blocks on the network. A failed request is not kept, so
// the next call tries again.
std::optional<platform::URL> QBGoNorvoServerURL::redirectURL()
{
    {
        // The lock is released before the request, so a slow server does not hold up
        // setRedirectURL() or other readers.
        std::lock_guard lock(m_mutex);
        if (m_redirectURL)
            return m_redirectURL;
    }
    auto address = url();
    if (!address)
        return std::nullopt;
    auto response = QBURLConnectionCore().synchronousConnectionWithGet(*address, platform::Value(),
        QBURLRequest::ReloadIgnoringLocalCacheData);
    if (!response->response() || response->response()->URL.empty())
        return std::nullopt;
    // Another thread may have stored an address during the request; the one stored first stays,
    // and all callers get the same.
    std::lock_guard lock(m_mutex);
    if (!m_redirectURL)
        m_redirectURL = response->response()->URL;
    return m_redirectURL;
}

void QBGoNorvoServerURL::setRedirectURL(std::optional<platform::URL> url)
{
    std::lock_guard lock(m_mutex);
    m_redirectURL = std::move(url);
}

bool QBGoNorvoServerURL::isBadLink()
{
    auto final = redirectURL();
    if (!final)
        return false;
    std::string text = final->toString();
    std::string domain = QBCenServerSettings::webDomain();
    for (const char* scheme : { "http://", "https://" })
        for (const char* www : { "", "www." })
            for (const char* slash : { "", "/" })
                if (text == std::string(scheme) + www + domain + slash)
                    return true;
    return false;
}
