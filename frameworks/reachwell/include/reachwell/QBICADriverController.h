// Finds the image-capture driver bundle of a scanner model under "/Library/Image Capture/Devices/".
#pragma once

#include <optional>
#include <string>

class QBICADriverController {
public:
    static constexpr const char* devicesFolder = "/Library/Image Capture/Devices/";

    // The system path of the last bundle, in directory order, whose "devices" keys hold the model as a
    // device ID; nil when none does.
    static std::optional<std::string> icaDriverBundlePathWithMatchingModelName(const std::string& modelName);
};
