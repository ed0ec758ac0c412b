// The table of manual types.
#include <booklamp/BLManualType.h>

namespace {

constexpr BLManualType types[] = {
    {"opeg", "opeg_on.png", "opeg_off.png", "opeg_pic.png", "STR5", "STR9", "", "", "OpegCount", "OpegExist"},
    {"useghtml", "web_on.png", "web_off.png", "useg_pic.png", "STR25", "STR26", "", "", "HtmgCount", "HtmgExist"},
    {"useg", "useg_on.png", "useg_off.png", "useg_pic.png", "STR6", "STR10", "STR27", "STR28", "UsegCount",
        "UsegExist"},
    {"netg", "netg_on.png", "netg_off.png", "netg_pic.png", "STR7", "STR11", "", "", "NetgCount", "NetgExist"},
    {"admg", "admg_on.png", "admg_off.png", "admg_pic.png", "STR8", "STR12", "", "", "AdmgCount", "AdmgExist"},
    {"navg", "navg_on.png", "navg_off.png", "navg_pic.png", "STR15", "STR16", "", "", "NavgCount", "NavgExist"},
    {"cp_online", "useg_on.png", "useg_off.png", "cpg_pic.png", "STR17", "STR20", "", "", "CP_OnlineCount",
        "CP_OnlineExist"},
    {"cp_opeg", "useg_on.png", "useg_off.png", "cpg_pic.png", "STR18", "STR21", "", "", "CP_OpegCount",
        "CP_OpegExist"},
    {"cp_ginfo", "useg_on.png", "useg_off.png", "cpg_pic.png", "STR19", "STR22", "", "", "CP_GinfoCount",
        "CP_GinfoExist"},
    {"cp_useg", "useg_on.png", "useg_off.png", "cpg_pic.png", "STR6", "STR10", "", "", "CP_UsegCount",
        "CP_UsegExist"},
    {"cp_netg", "netg_on.png", "netg_off.png", "cpg_pic.png", "STR7", "STR24", "", "", "CP_NetgCount",
        "CP_NetgExist"},
};

} // namespace

std::span<const BLManualType> BLManualType::all()
{
    return types;
}

const BLManualType* BLManualType::find(std::string_view code)
{
    for (const auto& type : types)
        if (type.code == code)
            return &type;
    return nullptr;
}
