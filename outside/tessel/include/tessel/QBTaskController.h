// Unpacking of ZIP archives next to where they lie.
#pragma once

#include <functional>
#include <string>

class QBTaskController {
public:
    using Success = std::function<void()>;
    using Failure = std::function<void(const std::string& message)>;

    // Unpacks the archive at `path` (a host path) into its own folder with the system's unzip, replacing
    // files of the same names; entries whose names climb out of that folder are refused by unzip.
    // Exactly one handler is called, on the calling thread, before the call returns.
    static void unzipFileWithPath(const std::string& path, const Success& success, const Failure& failure);
    // The unzip program used (an ordinary host path, not one under the system root).
    static constexpr const char* unzipPath = "/usr/bin/unzip";
};
