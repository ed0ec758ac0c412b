// Parsing, building and resolving URLs.
#include <platform/core/URL.h>

#include <algorithm>
#include <cctype>
#include <system_error>

#include "HexDigit.h"

namespace platform {

namespace {

// The cast to unsigned char expected from callers matters, since std::isalnum is undefined for
// negative values other than EOF.
bool isUnreserved(unsigned char c) { return std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~'; }

// Characters a component keeps as they are, besides the unreserved ones.
std::string_view keptCharacters(URL::Component component)
{
    // Each set lists the delimiters that may stand raw in that component. A delimiter left out
    // gets escaped, so PathSegment drops '/' and turns "a/b" into "a%2Fb", while Path keeps the
    // slash. '%' is in none of the sets, so encoding escapes it too.
    switch (component) {
    case URL::Component::User:
    case URL::Component::Password:
    case URL::Component::Host:
        return "!$&'()*+,;=";
    case URL::Component::Path:
        return "!$&'()*+,;=:@/";
    case URL::Component::PathSegment:
        return "!$&'()*+,;=:@";
    case URL::Component::Query:
    case URL::Component::Fragment:
        return "!$&'()*+,;=:@/?";
    // '&', '=' and '+' are left out, so a name or value that contains them can't be mistaken for a
    // separator when the query is split again.
    case URL::Component::QueryItem:
        return "!$'()*,;:@/?";
    }
    // Reached for a value that matches no case; only unreserved characters are then kept.
    return {};
}

bool isKept(unsigned char c, URL::Component component)
{
    return isUnreserved(c) || keptCharacters(component).find(static_cast<char>(c)) != std::string_view::npos;
}

// A component read from text is acceptable when each character is allowed there or starts a valid escape.
bool isValidEncoded(std::string_view text, URL::Component component, std::string_view extra = {})
{
    // `extra` admits further raw characters for one call without widening the component's set.
    for (size_t i = 0; i < text.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == '%') {
            // Both hex digits must lie inside the text: with "%41", i + 2 is 2 and the size is 3,
            // so it passes, while "%4" fails.
            if (i + 2 >= text.size())
                return false;
            if (detail::hexDigitValue(text[i + 1]) < 0 || detail::hexDigitValue(text[i + 2]) < 0)
                return false;
            // Skips the two digits; the loop's own increment steps past the last of them.
            i += 2;
            continue;
        }
        if (!isKept(c, component) && extra.find(static_cast<char>(c)) == std::string_view::npos)
            return false;
    }
    return true;
}

bool isValidScheme(std::string_view scheme)
{
    // Testing for empty first keeps scheme[0] in range. The first character must be a letter, so
    // "1a:b" has no scheme and its colon stays in the path.
    if (scheme.empty() || !std::isalpha(static_cast<unsigned char>(scheme[0])))
        return false;
    return std::all_of(scheme.begin(), scheme.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '-' || c == '.';
    });
}

std::string lowercase(std::string_view text)
{
    std::string result(text);
    // The detour through unsigned char keeps std::tolower defined for bytes above 0x7F.
    for (auto& c : result)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return result;
}

std::optional<std::string> decodeOptional(const std::optional<std::string>& encoded)
{
    // A missing component stays missing, which differs from one that is present but empty. If an
    // escape can't be decoded, the encoded text is returned as it stands instead of an error.
    if (!encoded)
        return std::nullopt;
    return URL::percentDecode(*encoded).value_or(*encoded);
}

// RFC 3986, section 5.2.4.
std::string removeDotSegments(std::string_view input)
{
    // Moves segments from `in` to `out` until `in` is empty. For "/a/b/../c", `out` grows to
    // "/a/b", the ".." cuts it back to "/a", and "/c" is then added, giving "/a/c".
    std::string in(input);
    std::string out;
    while (!in.empty()) {
        if (in.starts_with("../")) {
            in.erase(0, 3);
        } else if (in.starts_with("./")) {
            in.erase(0, 2);
        } else if (in.starts_with("/./")) {
            // Only two of the three characters go, because the slash that remains starts the next
            // segment.
            in.erase(0, 2);
        } else if (in == "/.") {
            in = "/";
        } else if (in.starts_with("/../") || in == "/..") {
            in = in == "/.." ? "/" : in.substr(3);
            // Drops the last segment of `out` along with its slash. When `out` holds no slash it
            // is emptied, so extra ".." segments can't climb above the root: "/../x" becomes "/x".
            auto last = out.rfind('/');
            out.erase(last == std::string::npos ? 0 : last);
        } else if (in == "." || in == "..") {
            in.clear();
        } else {
            // The search starts after a leading slash so that the slash travels with its segment.
            // Starting at 0 would find that same slash, move nothing and never end the loop.
            size_t next = in.find('/', in[0] == '/' ? 1 : 0);
            if (next == std::string::npos)
                next = in.size();
            out += in.substr(0, next);
            in.erase(0, next);
        }
    }
    return out;
}

} // namespace

std::string URL::percentEncode(std::string_view text, Component component)
{
    // Treats the input as plain text, never as already encoded: "100%" becomes "100%25", and
    // encoding twice escapes twice. Works byte by byte, so a multi-byte character becomes several
    // escapes.
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string result;
    result.reserve(text.size());
    for (char ch : text) {
        unsigned char c = static_cast<unsigned char>(ch);
        if (isKept(c, component)) {
            result += ch;
        } else {
            result += '%';
            // The high four bits come first, then the low four: 0x20 gives "%20".
            result += digits[c >> 4];
            result += digits[c & 0xF];
        }
    }
    return result;
}

std::optional<std::string> URL::percentDecode(std::string_view text)
{
    // Strict decoding: one cut-off or non-hex escape fails the whole text rather than being copied
    // through. '+' is left as '+', not turned into a space.
    std::string result;
    result.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            result += text[i];
            continue;
        }
        if (i + 2 >= text.size())
            return std::nullopt;
        int high = detail::hexDigitValue(text[i + 1]);
        int low = detail::hexDigitValue(text[i + 2]);
        if (high < 0 || low < 0)
            return std::nullopt;
        // For "%41" this is 4 * 16 + 1 = 65, the letter 'A'.
        result += static_cast<char>(high * 16 + low);
        i += 2;
    }
    return result;
}

std::optional<URL> URL::parse(std::string_view text)
{
    // Spaces, control characters and bytes outside ASCII must arrive escaped, so everything below
    // works on printable ASCII. Empty text passes and yields a URL with an empty path.
    for (char ch : text) {
        unsigned char c = static_cast<unsigned char>(ch);
        if (c <= 0x20 || c >= 0x7F)
            return std::nullopt;
    }

    // Components are cut off in a fixed order: scheme, fragment, query, authority, and what is
    // left is the path. They are stored still encoded, apart from lowercasing the scheme and host.
    URL url;
    std::string_view rest = text;
    if (auto colon = rest.find(':'); colon != std::string_view::npos && isValidScheme(rest.substr(0, colon))
        && rest.substr(0, colon).find_first_of("/?#") == std::string_view::npos) {
        url.m_scheme = lowercase(rest.substr(0, colon));
        rest.remove_prefix(colon + 1);
    }
    // The fragment goes before the query because a '?' after '#' belongs to the fragment: in
    // "a?b#c?d" the query is "b" and the fragment "c?d".
    if (auto hash = rest.find('#'); hash != std::string_view::npos) {
        if (!isValidEncoded(rest.substr(hash + 1), Component::Fragment))
            return std::nullopt;
        url.m_fragment = std::string(rest.substr(hash + 1));
        rest = rest.substr(0, hash);
    }
    if (auto question = rest.find('?'); question != std::string_view::npos) {
        if (!isValidEncoded(rest.substr(question + 1), Component::Query))
            return std::nullopt;
        url.m_query = std::string(rest.substr(question + 1));
        rest = rest.substr(0, question);
    }
    if (rest.starts_with("//")) {
        rest.remove_prefix(2);
        // find returns npos, the largest size_t, when there is no slash; min then makes the
        // authority run to the end.
        size_t slash = std::min(rest.find('/'), rest.size());
        std::string_view authority = rest.substr(0, slash);
        rest.remove_prefix(slash);

        // Splits at the last '@'. An earlier raw '@' stays in the user or password and is refused
        // there, since neither allows it unescaped.
        if (auto at = authority.rfind('@'); at != std::string_view::npos) {
            std::string_view userInfo = authority.substr(0, at);
            authority.remove_prefix(at + 1);
            auto colon = userInfo.find(':');
            std::string_view user = userInfo.substr(0, colon);
            if (!isValidEncoded(user, Component::User))
                return std::nullopt;
            url.m_user = std::string(user);
            if (colon != std::string_view::npos) {
                std::string_view password = userInfo.substr(colon + 1);
                // The first colon ended the user name, so later raw colons are part of the
                // password and have to be let through explicitly.
                if (!isValidEncoded(password, Component::Password, ":"))
                    return std::nullopt;
                url.m_password = std::string(password);
            }
        }
        std::string_view hostText = authority;
        std::string_view portText;
        // Brackets are handled apart because the address itself holds colons, which would confuse
        // the port split. In "[::1]:80" the closing bracket is at 4, so the host is the 3
        // characters "::1" and the port text "80".
        if (authority.starts_with("[")) {
            auto close = authority.find(']');
            if (close == std::string_view::npos)
                return std::nullopt;
            hostText = authority.substr(1, close - 1);
            if (hostText.empty() || hostText.find_first_not_of("0123456789abcdefABCDEF:.") != std::string_view::npos)
                return std::nullopt;
            std::string_view after = authority.substr(close + 1);
            if (!after.empty() && after[0] != ':')
                return std::nullopt;
            if (!after.empty())
                portText = after.substr(1);
            url.m_host = lowercase(hostText);
        } else {
            // Only the last colon starts a port. With "a:b:80" the host would be "a:b", which
            // fails the check below because a host may not hold a raw colon.
            if (auto colon = authority.rfind(':'); colon != std::string_view::npos) {
                hostText = authority.substr(0, colon);
                portText = authority.substr(colon + 1);
            }
            if (!isValidEncoded(hostText, Component::Host))
                return std::nullopt;
            url.m_host = lowercase(hostText);
        }
        // A colon with nothing after it is accepted and leaves the port unset.
        if (!portText.empty()) {
            // At most five digits means std::stoul can neither throw nor overflow; values such as
            // 99999 are caught by the range check after it.
            if (portText.size() > 5 || portText.find_first_not_of("0123456789") != std::string_view::npos)
                return std::nullopt;
            unsigned long port = std::stoul(std::string(portText));
            if (port > 65535)
                return std::nullopt;
            url.m_port = static_cast<std::uint16_t>(port);
        }
    }
    if (!isValidEncoded(rest, Component::Path))
        return std::nullopt;
    url.m_path = std::string(rest);
    return url;
}

std::optional<URL> URL::parse(std::string_view text, const URL& base)
{
    // The base must have a scheme, otherwise the result could not be absolute.
    auto reference = parse(text);
    if (!reference || base.m_scheme.empty())
        return std::nullopt;
    return reference->resolvedAgainst(base);
}

URL URL::resolvedAgainst(const URL& base) const
{
    URL target;
    // A reference with its own scheme stands alone and takes nothing from the base but still has
    // its dot segments removed.
    if (!m_scheme.empty()) {
        target = *this;
        target.m_path = removeDotSegments(m_path);
        return target;
    }
    if (m_host) {
        target = *this;
        target.m_path = removeDotSegments(m_path);
    } else {
        target.m_user = base.m_user;
        target.m_password = base.m_password;
        target.m_host = base.m_host;
        target.m_port = base.m_port;
        if (m_path.empty()) {
            target.m_path = base.m_path;
            // An empty path refers to the base's own document, so the base query is kept unless
            // the reference brings one. A present but empty query, as in "?", counts as bringing
            // one.
            target.m_query = m_query ? m_query : base.m_query;
        } else {
            if (m_path.starts_with("/")) {
                target.m_path = removeDotSegments(m_path);
            } else {
                std::string merged;
                // A base with a host and no path is treated as if its path were "/"; without the
                // slash the merged path would run into the host.
                if (base.m_host && base.m_path.empty()) {
                    merged = "/" + m_path;
                } else {
                    // The reference replaces everything after the base's last slash: base "/a/b"
                    // with "c" gives "/a/c".
                    auto slash = base.m_path.rfind('/');
                    merged = (slash == std::string::npos ? std::string() : base.m_path.substr(0, slash + 1)) + m_path;
                }
                target.m_path = removeDotSegments(merged);
            }
            target.m_query = m_query;
        }
    }
    target.m_scheme = base.m_scheme;
    // The fragment comes from the reference alone; one on the base is never inherited.
    target.m_fragment = m_fragment;
    return target;
}

URL URL::fileURL(const std::filesystem::path& path, bool isFolder)
{
    // The error_code overload keeps a failed lookup of the current directory from throwing; the
    // path is then used as given.
    std::error_code ec;
    std::filesystem::path absolute = path.is_absolute() ? path : std::filesystem::absolute(path, ec);
    if (ec)
        absolute = path;
    URL url;
    url.m_scheme = "file";
    url.m_host = std::string();
    url.setPath(absolute.string());
    if (isFolder && !url.m_path.ends_with("/"))
        url.m_path += '/';
    return url;
}

std::optional<std::filesystem::path> URL::filePath() const
{
    // Only a local file has a path here, so a host other than empty or "localhost" is refused.
    if (!isFileURL() || (m_host && !m_host->empty() && *m_host != "localhost"))
        return std::nullopt;
    auto decoded = percentDecode(m_path);
    // An escape such as "%00" decodes to a null character, which would cut the path short wherever
    // it is passed on as a C string.
    if (!decoded || decoded->empty() || decoded->find('\0') != std::string::npos)
        return std::nullopt;
    return std::filesystem::path(*decoded);
}

// The accessors return decoded text while the members stay encoded, so an escaped delimiter can't
// be told from a raw one in what they return.
std::optional<std::string> URL::user() const { return decodeOptional(m_user); }
std::optional<std::string> URL::password() const { return decodeOptional(m_password); }
std::optional<std::string> URL::host() const { return decodeOptional(m_host); }
std::string URL::path() const { return percentDecode(m_path).value_or(m_path); }
std::optional<std::string> URL::query() const { return decodeOptional(m_query); }
std::optional<std::string> URL::fragment() const { return decodeOptional(m_fragment); }

std::vector<URLQueryItem> URL::queryItems() const
{
    std::vector<URLQueryItem> items;
    if (!m_query)
        return items;
    std::string_view rest = *m_query;
    while (!rest.empty()) {
        size_t amp = std::min(rest.find('&'), rest.size());
        std::string_view piece = rest.substr(0, amp);
        // Skips the '&' too; the min keeps remove_prefix within the view after the last piece,
        // which has no '&' behind it.
        rest.remove_prefix(std::min(amp + 1, rest.size()));
        // Empty pieces are dropped, so "a&&b" gives two items.
        if (piece.empty())
            continue;
        URLQueryItem item;
        auto equals = piece.find('=');
        std::string name(piece.substr(0, equals));
        item.name = percentDecode(name).value_or(name);
        // "a" gives an item without a value and "a=" one with an empty value. Only the first '='
        // splits, so "a=b=c" has the value "b=c".
        if (equals != std::string_view::npos) {
            std::string value(piece.substr(equals + 1));
            item.value = percentDecode(value).value_or(value);
        }
        items.push_back(std::move(item));
    }
    return items;
}

std::string URL::lastPathComponent() const
{
    std::string decoded = path();
    // Trailing slashes are ignored, so "/a/b/" gives "b". The size test leaves one character, so
    // the root comes back as "/" and not as empty text.
    while (decoded.size() > 1 && decoded.ends_with("/"))
        decoded.pop_back();
    auto slash = decoded.rfind('/');
    if (slash == std::string::npos || decoded == "/")
        return decoded;
    return decoded.substr(slash + 1);
}

std::string URL::pathExtension() const
{
    std::string last = lastPathComponent();
    auto dot = last.rfind('.');
    // A dot in front marks a hidden name, not an extension: ".profile" gives nothing, while
    // "a.tar.gz" gives "gz".
    if (dot == std::string::npos || dot == 0)
        return {};
    return last.substr(dot + 1);
}

bool URL::setScheme(std::string_view scheme)
{
    // Empty text is allowed and removes the scheme; an invalid one leaves the URL unchanged.
    if (!scheme.empty() && !isValidScheme(scheme))
        return false;
    m_scheme = lowercase(scheme);
    return true;
}

void URL::setUser(std::optional<std::string_view> user)
{
    // Null removes the component, whereas empty text keeps it present and empty. The text is taken
    // as unencoded.
    m_user = user ? std::optional(percentEncode(*user, Component::User)) : std::nullopt;
}

void URL::setPassword(std::optional<std::string_view> password)
{
    m_password = password ? std::optional(percentEncode(*password, Component::Password)) : std::nullopt;
}

void URL::setHost(std::optional<std::string_view> host)
{
    if (!host) {
        m_host.reset();
        return;
    }
    // An address with ':' is an IPv6 literal and is written in brackets, not encoded.
    m_host = host->find(':') != std::string_view::npos ? lowercase(*host) : percentEncode(*host, Component::Host);
}

void URL::setPath(std::string_view path) { m_path = percentEncode(path, Component::Path); }

void URL::setQuery(std::optional<std::string_view> query)
{
    m_query = query ? std::optional(percentEncode(*query, Component::Query)) : std::nullopt;
}

void URL::setQueryItems(const std::vector<URLQueryItem>& items)
{
    std::string query;
    for (const auto& item : items) {
        if (!query.empty())
            query += '&';
        query += percentEncode(item.name, Component::QueryItem);
        // The '=' is written only when a value exists, which keeps "a" and "a=" distinct for
        // queryItems.
        if (item.value)
            query += '=' + percentEncode(*item.value, Component::QueryItem);
    }
    // An empty list leaves a query that is present but empty, so toString still writes the '?'.
    m_query = std::move(query);
}

void URL::setFragment(std::optional<std::string_view> fragment)
{
    m_fragment = fragment ? std::optional(percentEncode(*fragment, Component::Fragment)) : std::nullopt;
}

URL URL::appendingPathComponent(std::string_view component, bool isFolder) const
{
    // Works on a copy, which also carries the query and fragment over. Appending "b c" to "/a"
    // gives "/a/b%20c".
    URL url = *this;
    if (!url.m_path.empty() && !url.m_path.ends_with("/"))
        url.m_path += '/';
    else if (url.m_path.empty() && url.m_host)
        url.m_path = "/";
    url.m_path += percentEncode(component, Component::PathSegment);
    if (isFolder)
        url.m_path += '/';
    return url;
}

std::string URL::toString() const
{
    std::string text;
    if (!m_scheme.empty())
        text += m_scheme + ':';
    if (m_host) {
        text += "//";
        // User, password and port are written only along with a host, and a password only along
        // with a user.
        if (m_user) {
            text += *m_user;
            if (m_password)
                text += ':' + *m_password;
            text += '@';
        }
        text += m_host->find(':') != std::string::npos ? '[' + *m_host + ']' : *m_host;
        if (m_port)
            text += ':' + std::to_string(*m_port);
        // Keeps a relative path from being read as part of the host or port.
        if (!m_path.empty() && m_path[0] != '/')
            text += '/';
    } else if (m_path.starts_with("//")) {
        // Without an authority a path may not begin with "//"; "/." keeps its meaning.
        text += "/.";
    }
    text += m_path;
    if (m_query)
        text += '?' + *m_query;
    if (m_fragment)
        text += '#' + *m_fragment;
    return text;
}

} // namespace platform
