// An address from text that may hold spaces.
#pragma once

#include <platform/core/URL.h>

#include <optional>
#include <string_view>

class NSURLExtension {
public:
    NSURLExtension() = delete;

    // Every " " written "%20", then read as an address; nullopt for no text or text that is no address.
    static std::optional<platform::URL> replaceSpaceURLWithString(std::optional<std::string_view> text);
};
