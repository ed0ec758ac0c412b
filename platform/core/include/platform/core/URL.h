// A URL: scheme, user, host, port, path, query and fragment.
//
// Components are held percent-encoded. Setters take plain text and encode it once for their component;
// getters without "encoded" in their name decode their own component only. The whole URL is never decoded
// after building, so a "%2F" or "&" inside a query value stays what it was.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

struct URLQueryItem {
    std::string name;
    std::optional<std::string> value; // none: "name" without "="

    friend bool operator==(const URLQueryItem&, const URLQueryItem&) = default;
};

class URL {
public:
    enum class Component { User, Password, Host, Path, PathSegment, Query, QueryItem, Fragment };

    // An empty reference (toString() is "").
    URL() = default;

    // Reads an absolute URL or a relative reference. Refuses text with characters a URL may not hold
    // (spaces, controls, non-ASCII), a "%" without two hex digits, or a port that is not 0..65535.
    static std::optional<URL> parse(std::string_view text);
    // Reads `text` and resolves it against `base` (which must have a scheme).
    static std::optional<URL> parse(std::string_view text, const URL& base);

    // "file://" URL of a path; a relative path is taken from the current folder. A folder gets a final "/".
    static URL fileURL(const std::filesystem::path& path, bool isFolder = false);
    // The path of a "file" URL with no host or "localhost"; nullopt otherwise or when it decodes to a NUL.
    std::optional<std::filesystem::path> filePath() const;
    bool isFileURL() const { return m_scheme == "file"; }

    // Resolves this reference against `base` (RFC 3986, section 5).
    URL resolvedAgainst(const URL& base) const;

    const std::string& scheme() const { return m_scheme; }
    std::optional<std::string> user() const;
    std::optional<std::string> password() const;
    std::optional<std::string> host() const;
    std::optional<std::uint16_t> port() const { return m_port; }
    std::string path() const;
    std::optional<std::string> query() const;
    std::optional<std::string> fragment() const;
    std::vector<URLQueryItem> queryItems() const;

    const std::string& encodedPath() const { return m_path; }
    const std::optional<std::string>& encodedQuery() const { return m_query; }

    std::string lastPathComponent() const;
    std::string pathExtension() const;

    // Setters take plain text. setScheme refuses (returns false) anything but a letter followed by
    // letters, digits, "+", "-" or ".".
    bool setScheme(std::string_view scheme);
    void setUser(std::optional<std::string_view> user);
    void setPassword(std::optional<std::string_view> password);
    void setHost(std::optional<std::string_view> host);
    void setPort(std::optional<std::uint16_t> port) { m_port = port; }
    void setPath(std::string_view path);
    void setQuery(std::optional<std::string_view> query);
    void setQueryItems(const std::vector<URLQueryItem>& items);
    void setFragment(std::optional<std::string_view> fragment);
    // Adds one path segment (its "/" encoded), with a "/" between it and the path before.
    URL appendingPathComponent(std::string_view component, bool isFolder = false) const;

    std::string toString() const;
    bool empty() const { return toString().empty(); }

    static std::string percentEncode(std::string_view text, Component component);
    // nullopt for a "%" that is not followed by two hex digits.
    static std::optional<std::string> percentDecode(std::string_view text);

    friend bool operator==(const URL& left, const URL& right) { return left.toString() == right.toString(); }

private:
    std::string m_scheme;
    std::optional<std::string> m_user;
    std::optional<std::string> m_password;
    std::optional<std::string> m_host; // present: the URL has an authority ("//")
    std::optional<std::uint16_t> m_port;
    std::string m_path;
    std::optional<std::string> m_query;
    std::optional<std::string> m_fragment;
};

} // namespace platform
