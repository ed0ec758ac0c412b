// The two-pass state with a photo framework binding that reports a fixed version.
#pragma once

#include "photo/TwoPass.h"

class VersionedTwoPass : public TwoPass {
public:
    explicit VersionedTwoPass(std::uint32_t version) : TwoPass(nullptr), m_version(version) {}
    bool IsAboveGlintVersion(std::uint32_t version) const override { return m_version >= version; }

private:
    std::uint32_t m_version;
};
