#include <torvane/ZULINI.h>

#include <tessel/QBLog.h>

std::shared_ptr<ZULINI> ZULINI::iniWithExistingFile(const std::filesystem::path& path, QBINIEncoding encoding)
{
    std::error_code error;
    if (path.empty() || !std::filesystem::is_regular_file(path, error))
        return nullptr;
    auto ini = std::make_shared<ZULINI>(path, encoding, &error);
    if (error) {
        // A damaged file is no file: the medium is refused with it rather than read as empty.
        QBLog::sharedObject()->writeLog("E:%@ cannot be read: %@", path.string(), error.message());
        return nullptr;
    }
    return ini;
}

std::string_view ZULINI::removingQuotes(std::string_view text)
{
    if (text.size() >= 2 && text.front() == '"' && text.back() == '"')
        return text.substr(1, text.size() - 2);
    return text;
}

std::optional<std::string> ZULINI::valueForKey(std::string_view key, std::optional<std::string_view> section) const
{
    auto value = QBINIFile::valueForKey(key, section);
    if (!value)
        return value;
    return std::string(removingQuotes(*value));
}

std::vector<std::string> ZULINI::numberedValuesInSection(std::string_view section) const
{
    std::vector<std::string> values;
    // A file has fewer lines than this; the bound only keeps a broken file from looping long.
    for (std::size_t number = 1; number <= entries().size(); ++number) {
        auto value = valueForKey(std::to_string(number), section);
        if (!value)
            break;
        values.push_back(std::move(*value));
    }
    return values;
}
