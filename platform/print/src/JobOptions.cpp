/*
 * Splits an option string into name and value pairs with the CUPS parser, and returns an empty
 * list when it finds none.
 */
#include <platform/print/JobOptions.h>

#include <cups/cups.h>

namespace platform::print {

std::vector<JobOption> parseJobOptions(std::string_view text)
{
    std::vector<JobOption> result;
    std::string owned(text); // cupsParseOptions needs a terminator
    cups_option_t* options = nullptr;
    int count = cupsParseOptions(owned.c_str(), 0, &options);
    result.reserve(count > 0 ? static_cast<size_t>(count) : 0);
    for (int i = 0; i < count; ++i)
        result.emplace_back(options[i].name ? options[i].name : "", options[i].value ? options[i].value : "");
    // This frees the names and values as well as the array, so it has to follow the loop that
    // reads them.
    cupsFreeOptions(count, options);
    return result;
}

} // namespace platform::print
