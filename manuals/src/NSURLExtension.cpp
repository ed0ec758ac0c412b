// An address from text that may hold spaces.
#include <booklamp/NSURLExtension.h>

#include <booklamp/NSStringExtension.h>

std::optional<platform::URL> NSURLExtension::replaceSpaceURLWithString(std::optional<std::string_view> text)
{
    if (!text)
        return std::nullopt;
    return platform::URL::parse(NSStringExtension::replacingAll(*text, " ", "%20"));
}
