// The job options text of a filter's command line, split by the CUPS option grammar.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform::print {

using JobOption = std::pair<std::string, std::string>;

// Splits "name=value name2='quoted value' flag noflag" into (name, value) pairs with the CUPS library's
// option parser: quotes and escapes removed, a name-only option becomes "true" ("noname" gives name
// "false"), a later duplicate name replaces the earlier value, and the pairs come in the order the
// library keeps them (sorted by name, case-insensitively).
std::vector<JobOption> parseJobOptions(std::string_view text);

} // namespace platform::print
