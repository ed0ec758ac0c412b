// URLs: parsing, building with encoding, relative resolution, file URLs and query items.
#include <platform/core/URL.h>

#include <gtest/gtest.h>

using platform::URL;
using platform::URLQueryItem;

TEST(URL, ParsesComponents)
{
    struct Case {
        const char* text;
        const char* scheme;
        std::optional<std::string> host;
        std::optional<std::uint16_t> port;
        const char* path;
        std::optional<std::string> query;
        std::optional<std::string> fragment;
    };
    const Case cases[] = {
        { "https://update.example.com:8443/v2/list?LG2=en&PR=X1#top", "https", "update.example.com", 8443, "/v2/list",
            "LG2=en&PR=X1", "top" },
        { "HTTP://Example.COM", "http", "example.com", std::nullopt, "", std::nullopt, std::nullopt },
        { "http://127.0.0.1:80/Norvo_WS_Config", "http", "127.0.0.1", 80, "/Norvo_WS_Config", std::nullopt, std::nullopt },
        { "http://[FE80::1]:631/printers/x", "http", "fe80::1", 631, "/printers/x", std::nullopt, std::nullopt },
        { "file:///Library/Printers/a%20b.txt", "file", "", std::nullopt, "/Library/Printers/a b.txt", std::nullopt,
            std::nullopt },
        { "mailto:someone@example.com", "mailto", std::nullopt, std::nullopt, "someone@example.com", std::nullopt,
            std::nullopt },
        { "../up/one?x", "", std::nullopt, std::nullopt, "../up/one", "x", std::nullopt },
        { "http://h/p?", "http", "h", std::nullopt, "/p", "", std::nullopt },
        { "http://h/%E2%82%AC", "http", "h", std::nullopt, "/\xE2\x82\xAC", std::nullopt, std::nullopt },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        auto url = URL::parse(c.text);
        ASSERT_TRUE(url);
        EXPECT_EQ(url->scheme(), c.scheme);
        EXPECT_EQ(url->host(), c.host);
        EXPECT_EQ(url->port(), c.port);
        EXPECT_EQ(url->path(), c.path);
        EXPECT_EQ(url->query(), c.query);
        EXPECT_EQ(url->fragment(), c.fragment);
    }
    auto withUser = URL::parse("ftp://ada:s%3Acret@host/");
    ASSERT_TRUE(withUser);
    EXPECT_EQ(withUser->user(), "ada");
    EXPECT_EQ(withUser->password(), "s:cret");
    EXPECT_EQ(withUser->toString(), "ftp://ada:s%3Acret@host/");
}

TEST(URL, RefusesMalformedText)
{
    for (const char* text : { "http://h/a b", "http://h/\x01", "http://h/\xC3\xA9", "http://h/%G1", "http://h/%4",
             "http://h:99999/", "http://h:8x/", "http://[::1/", "http://[zz]/", "http://h/<>", "http://h/a\"b" }) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(URL::parse(text));
    }
}

TEST(URL, BuildsFromPlainComponentsEncodingEachOnce)
{
    URL url;
    ASSERT_TRUE(url.setScheme("HTTPS"));
    EXPECT_FALSE(url.setScheme("1bad"));
    url.setHost("collect.example.com");
    url.setPort(8443);
    url.setPath("/s/a b/\xC3\xBC/%41");
    url.setQueryItems({ { "q", "a&b=c" }, { "x", "1+1" }, { "path", "/p?x#y" }, { "flag", std::nullopt } });
    url.setFragment("sec 2");
    EXPECT_EQ(url.toString(),
        "https://collect.example.com:8443/s/a%20b/%C3%BC/%2541?q=a%26b%3Dc&x=1%2B1&path=/p?x%23y&flag#sec%202");
    // Reading back decodes each component on its own.
    EXPECT_EQ(url.path(), "/s/a b/\xC3\xBC/%41");
    EXPECT_EQ(url.queryItems(), (std::vector<URLQueryItem> { { "q", "a&b=c" }, { "x", "1+1" }, { "path", "/p?x#y" },
                                    { "flag", std::nullopt } }));
    auto reparsed = URL::parse(url.toString());
    ASSERT_TRUE(reparsed);
    EXPECT_EQ(*reparsed, url);
    EXPECT_EQ(reparsed->queryItems(), url.queryItems());

    URL v6;
    v6.setScheme("http");
    v6.setHost("::1");
    v6.setPath("/x");
    EXPECT_EQ(v6.toString(), "http://[::1]/x");
    EXPECT_EQ(v6.appendingPathComponent("a/b c").toString(), "http://[::1]/x/a%2Fb%20c");
    EXPECT_EQ(v6.appendingPathComponent("d", true).lastPathComponent(), "d");
}

TEST(URL, ResolvesReferencesAgainstABase)
{
    // The examples of RFC 3986, section 5.4.
    auto base = URL::parse("http://a/b/c/d;p?q");
    ASSERT_TRUE(base);
    const std::pair<const char*, const char*> cases[] = {
        { "g:h", "g:h" }, { "g", "http://a/b/c/g" }, { "./g", "http://a/b/c/g" }, { "g/", "http://a/b/c/g/" },
        { "/g", "http://a/g" }, { "//g", "http://g" }, { "?y", "http://a/b/c/d;p?y" }, { "g?y", "http://a/b/c/g?y" },
        { "#s", "http://a/b/c/d;p?q#s" }, { "g#s", "http://a/b/c/g#s" }, { ";x", "http://a/b/c/;x" },
        { "", "http://a/b/c/d;p?q" }, { ".", "http://a/b/c/" }, { "./", "http://a/b/c/" }, { "..", "http://a/b/" },
        { "../g", "http://a/b/g" }, { "../..", "http://a/" }, { "../../g", "http://a/g" },
        { "../../../g", "http://a/g" }, { "/./g", "http://a/g" }, { "/../g", "http://a/g" }, { "g.", "http://a/b/c/g." },
        { "..g", "http://a/b/c/..g" }, { "./../g", "http://a/b/g" }, { "g/./h", "http://a/b/c/g/h" },
        { "g/../h", "http://a/b/c/h" }, { "g;x=1/../y", "http://a/b/c/y" },
    };
    for (const auto& [reference, expected] : cases) {
        SCOPED_TRACE(reference);
        auto resolved = URL::parse(reference, *base);
        ASSERT_TRUE(resolved);
        EXPECT_EQ(resolved->toString(), expected);
    }
    EXPECT_FALSE(URL::parse("g", URL())); // a base without scheme resolves nothing
}

TEST(URL, ConvertsBetweenFileURLsAndPaths)
{
    URL file = URL::fileURL("/Library/Printers/NORVO/a b#1%.pdf");
    EXPECT_EQ(file.toString(), "file:///Library/Printers/NORVO/a%20b%231%25.pdf");
    EXPECT_EQ(file.filePath(), std::filesystem::path("/Library/Printers/NORVO/a b#1%.pdf"));
    EXPECT_EQ(file.pathExtension(), "pdf");
    EXPECT_EQ(URL::fileURL("/tmp/folder", true).toString(), "file:///tmp/folder/");

    struct Case {
        const char* text;
        std::optional<std::filesystem::path> path;
    };
    const Case cases[] = {
        { "file:///a/b", "/a/b" },
        { "file://localhost/a/b", "/a/b" },
        { "file://remote/a/b", std::nullopt },
        { "file:///a%00b", std::nullopt },
        { "http://h/a", std::nullopt },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        auto url = URL::parse(c.text);
        ASSERT_TRUE(url);
        EXPECT_EQ(url->filePath(), c.path);
    }
}

TEST(URL, PercentEncodingPerComponent)
{
    EXPECT_EQ(URL::percentEncode("a b&c=d/e?f", URL::Component::QueryItem), "a%20b%26c%3Dd/e?f");
    EXPECT_EQ(URL::percentEncode("a/b", URL::Component::PathSegment), "a%2Fb");
    EXPECT_EQ(URL::percentEncode("a/b", URL::Component::Path), "a/b");
    EXPECT_EQ(URL::percentDecode("%41%2f%e2%82%ac"), "A/\xE2\x82\xAC");
    EXPECT_EQ(URL::percentDecode("%4"), std::nullopt);
    EXPECT_EQ(URL::percentDecode("%zz"), std::nullopt);
}
