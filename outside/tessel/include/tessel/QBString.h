// Text operations the callers use on strings (all texts UTF-8). Each takes the receiver first.
// outside/tessel/README.md gives the rules where the callers leave them open.
#pragma once

#include <platform/core/Bundle.h>
#include <platform/core/Value.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

class QBString {
public:
    // Flag texts as hexadecimal bit masks ("0x" prefix, case and surrounding spaces and quotes allowed;
    // at most 16 digits). The two masks ANDed; 0 when either text is not such a mask.
    static std::uint64_t logicalANDWithString(std::string_view receiver, std::string_view other);
    // The mask a flag text stands for; nothing when it is not one.
    static std::optional<std::uint64_t> flagMask(std::string_view text);

    // Replaces every occurrence of `target` in `receiver`, left to right, not rescanning replaced text;
    // `ignoringCase` folds ASCII letters. An empty target changes nothing. Returns the number of replacements.
    static std::size_t replaceOccurrencesOfStringInTarget(std::string& receiver, std::string_view target,
        std::string_view replacement, bool ignoringCase = false);

    // The byte offset of the first `target` in `receiver` at or after `from` (npos when there is none);
    // `ignoringCase` folds ASCII letters.
    static std::size_t findString(std::string_view receiver, std::string_view target, bool ignoringCase, std::size_t from = 0);

    // Device IDs compared without regard to ASCII case, surrounding white space or the width of inner
    // white space runs. Empty IDs are never equal to anything.
    static bool isEqualToDeviceID(std::string_view receiver, std::string_view deviceID);
    // `receiver` is a list of device IDs separated by "," or ";"; YES when one of them equals `deviceID`.
    static bool containsDeviceID(std::string_view receiver, std::string_view deviceID);
    // The comparison form of a device ID: trimmed, upper case, inner white space runs as one space.
    static std::string normalizedDeviceID(std::string_view deviceID);

    // Dotted versions compared piece by piece: -1 when the receiver is older, 0 equal, 1 newer. A piece
    // compares its leading digits as a number, then the rest as text. With `isLengthMax` the shorter
    // version is padded with "0" pieces to the longer's length; without it only the pieces both have
    // are compared ("1.2" equals "1.2.5").
    static int compareWithVersionString(std::string_view receiver, std::string_view other, bool isLengthMax);

    // Four characters, most significant byte first; a zero byte ends the text early.
    static std::string stringWithFourCharCode(std::uint32_t code);
    // The code of a text of exactly four bytes, most significant first; 0 for any other length.
    static std::uint32_t fourCharCode(std::string_view receiver);

    // The receiver as a key of the bundle's "Localizable" table; the receiver itself when untranslated.
    static std::string localizedStringWithBundle(std::string_view receiver, const platform::Bundle* bundle);

    // "Norvo " before the receiver, unless it begins with the word "Norvo" already (any case) or is empty.
    static std::string stringWithNorvoOnPrefix(std::string_view receiver);
    // The Base64 form of the text's bytes, one line, padded.
    static std::string base64EncodedString(std::string_view receiver);

    // One-line JSON of a value; empty when JSON cannot hold it.
    static std::string jsonString(const platform::Value& value);
    // The dictionary a JSON text holds; a null Value for bad JSON or a top level that is not an object.
    static platform::Value jsonDictionary(std::string_view receiver);
};
