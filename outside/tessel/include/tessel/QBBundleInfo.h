// The name and version of a bundle, as callers show them.
#pragma once

#include <platform/core/Bundle.h>

#include <string>

class QBBundleInfo {
public:
    // "CFBundleName", else the folder name without extension; empty without a bundle.
    static std::string bundleName(const platform::Bundle* bundle);
    // "CFBundleShortVersionString"; empty when absent or without a bundle.
    static std::string shortBundleVersion(const platform::Bundle* bundle);
};
