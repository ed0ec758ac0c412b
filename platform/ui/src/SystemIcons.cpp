/*
 * Finds the icon for a file type given as an extension, a plain name or a quoted four-character
 * code. The type is first reduced to an icon name, which is then looked up in the built-in table
 * at 16 and 32 pixels and decoded from PNG. If either size cannot be had, both are taken from the
 * general "docu" icon, so the two sizes never show different icons.
 */
#include <platform/ui/SystemIcons.h>

#include "SystemIconTable.h"

#include <map>

namespace platform::ui {

namespace {

std::string iconName(std::string_view fileType)
{
    // Six characters with quotes at both ends are a type code as fileTypeForHFSTypeCode writes it.
    if (fileType.size() == 6 && fileType.front() == '\'' && fileType.back() == '\'')
        fileType = fileType.substr(1, 4);
    static const std::map<std::string, std::string, std::less<>> extensions
        = { { "pdf", "PDF" }, { "txt", "TEXT" }, { "text", "TEXT" } };
    if (auto found = extensions.find(fileType); found != extensions.end())
        return found->second;
    std::string name(fileType);
    // Short type codes are padded with spaces, while the table is searched by the bare name: "PDF
    // " becomes "PDF".
    while (!name.empty() && name.back() == ' ')
        name.pop_back();
    return name;
}

std::shared_ptr<BitmapImageRep> representation(const std::string& name, int pixels)
{
    const std::string wanted = name + "-" + std::to_string(pixels);
    for (std::size_t i = 0; i < systemIconCount; ++i) {
        if (wanted != systemIconTable[i].name)
            continue;
        std::vector<std::uint8_t> bytes(systemIconTable[i].bytes, systemIconTable[i].bytes + systemIconTable[i].size);
        auto rep = BitmapImageRep::withPNGData(bytes);
        // Bytes that fail to decode give null, just like a name that is not in the table.
        return rep ? *rep : nullptr;
    }
    return nullptr;
}

} // namespace

std::string SystemIcons::fileTypeForHFSTypeCode(std::uint32_t code)
{
    std::string text = "'";
    // The highest byte comes first: 0x50444620 gives 'PDF ' in quotes.
    for (int shift = 24; shift >= 0; shift -= 8)
        text += char((code >> shift) & 0xff);
    return text + "'";
}

ImageRef SystemIcons::iconForFileType(std::string_view fileType)
{
    std::string name = iconName(fileType);
    auto small = representation(name, 16), large = representation(name, 32);
    if (!small || !large) {
        name = "docu";
        small = representation(name, 16);
        large = representation(name, 32);
    }
    std::vector<std::shared_ptr<BitmapImageRep>> reps;
    for (const auto& rep : { small, large })
        if (rep)
            reps.push_back(rep);
    // One size is enough for an image; null is returned only when "docu" has neither.
    if (reps.empty())
        return nullptr;
    return Image::withRepresentations({ 32, 32 }, std::move(reps), name);
}

} // namespace platform::ui
