// The manual types the launcher knows, in the order their buttons appear, with their images, string keys
// and usage keys.
#pragma once

#include <span>
#include <string_view>

struct BLManualType {
    std::string_view code;
    std::string_view onImage;
    std::string_view offImage;
    std::string_view descriptionImage;
    std::string_view nameKey;
    std::string_view descriptionKey;
    // Caption and description of "useg" when the model also has the HTML manual; empty for other types.
    std::string_view nameKeyBesideHTML;
    std::string_view descriptionKeyBesideHTML;
    std::string_view countKey;
    std::string_view existKey;

    // Types beginning "cp_" open from the CP download service when not installed locally.
    bool isCP() const { return code.starts_with("cp_"); }

    static std::span<const BLManualType> all();
    // nullptr for a code that is none of them.
    static const BLManualType* find(std::string_view code);
};
