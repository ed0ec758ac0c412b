#include <reachwell/QBIAData.h>

std::shared_ptr<QBIAData> QBIAData::printerCSICDataWithData(std::optional<QBData> data)
{
    return initWithData(std::move(data));
}

std::shared_ptr<QBIAData> QBIAData::initWithData(std::optional<QBData> data)
{
    if (!data)
        return nullptr;
    return std::make_shared<QBIAData>(std::move(data));
}

std::optional<std::vector<std::string>> QBIAData::inkModelNumberList() const
{
    if (!isCommandSupport("ia"))
        return std::nullopt;
    auto text = convertDataForString(dataWithKeyData(":00;", ";"));
    if (!text)
        return std::nullopt;
    return inkCartrigeTypeListOfArray(*text);
}

std::vector<std::string> QBIAData::inkCartrigeTypeListOfArray(std::string_view text)
{
    std::vector<std::string> list;
    for (;;) {
        auto cut = text.find(',');
        auto piece = text.substr(0, cut);
        auto trim = [](char c) { return c == '<' || c == '>' || c == ' '; };
        while (!piece.empty() && trim(piece.front()))
            piece.remove_prefix(1);
        while (!piece.empty() && trim(piece.back()))
            piece.remove_suffix(1);
        if (!piece.empty())
            list.emplace_back(piece);
        if (cut == std::string_view::npos)
            return list;
        text.remove_prefix(cut + 1);
    }
}
