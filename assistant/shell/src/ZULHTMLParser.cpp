/*
 * Collects the text of the comments in an HTML document and searches it for markers. The
 * constructor scans the document once and keeps the comments in order; markup outside them is
 * dropped, and both queries look only at what was kept.
 */
#include <torvane/ZULHTMLParser.h>

#include <platform/core/File.h>

ZULHTMLParser::ZULHTMLParser(std::string_view html)
{
    std::size_t at = 0;
    while ((at = html.find("<!--", at)) != std::string_view::npos) {
        std::size_t start = at + 4;
        std::size_t end = html.find("-->", start);
        if (end == std::string_view::npos) {
            // A comment that is never closed runs to the end of the text.
            m_comments.emplace_back(html.substr(start));
            break;
        }
        m_comments.emplace_back(html.substr(start, end - start));
        at = end + 3;
    }
}

std::shared_ptr<ZULHTMLParser> ZULHTMLParser::initWithContentsOfFile(
    const std::filesystem::path& path, QBINIEncoding encoding)
{
    auto bytes = platform::File::read(path, maximumFileSize);
    if (!bytes)
        return nullptr;
    std::error_code error;
    auto text = QBINIFile::decodeText(*bytes, encoding, error);
    if (!text || error)
        return nullptr;
    return std::make_shared<ZULHTMLParser>(*text);
}

bool ZULHTMLParser::isExistOfString(std::string_view marker) const
{
    for (const auto& comment : m_comments) {
        if (comment.find(marker) != std::string::npos)
            return true;
    }
    return false;
}

std::optional<std::string> ZULHTMLParser::isExistOfStringValue(std::string_view marker) const
{
    for (const auto& comment : m_comments) {
        if (comment.find(marker) == std::string::npos)
            continue;
        // The value lies between the first and the last quote of the whole comment: Key="a" gives
        // a, while Key="a" b="c" gives everything from a to c. The first comment with the marker
        // decides, even when it holds no quoted value.
        auto first = comment.find('"');
        auto last = comment.rfind('"');
        if (first == std::string::npos || first == last)
            return std::nullopt;
        return comment.substr(first + 1, last - first - 1);
    }
    return std::nullopt;
}
