// Runs a step and gives the text of the prefilter error it raised ("" when it raised none).
#pragma once

#include "pdf/PrefilterError.h"

#include <cstdio>
#include <string>

template <typename Step> std::string prefilterErrorOf(Step&& step)
{
    try {
        step();
    } catch (const PrefilterError& error) {
        return error.GetText();
    }
    return "";
}

inline std::string prefilterText(int code, const std::string& message)
{
    char head[16];
    std::snprintf(head, sizeof head, "%08d , ", code);
    return head + message + "\n";
}
