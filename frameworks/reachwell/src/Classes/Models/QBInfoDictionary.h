// Typed reads of the plug-in's info dictionaries: a value of another type reads as absent.
#pragma once

#include <reachwell/Forward.h>

#include <platform/core/Value.h>

#include <optional>
#include <string>
#include <string_view>

inline std::optional<std::string> infoText(const platform::Value& dictionary, std::string_view key)
{
    auto value = dictionary.get(key);
    if (!value.isString())
        return std::nullopt;
    return value.asString();
}

inline std::optional<QBData> infoData(const platform::Value& dictionary, std::string_view key)
{
    auto value = dictionary.get(key);
    if (!value.isData())
        return std::nullopt;
    return value.asData();
}
