// The platform object behind a file URL: a path, whether it names a folder, and the base it is relative to.
#pragma once

#include <platform/core/Object.h>

#include <string>

class FileURL final : public platform::Object {
public:
    FileURL(std::string path, bool folder, platform::Ref<FileURL> base)
        : m_path(std::move(path)), m_folder(folder), m_base(std::move(base)) {}

    const std::string& path() const { return m_path; }
    bool isFolder() const { return m_folder; }
    const platform::Ref<FileURL>& base() const { return m_base; }
    // The path resolved against the base (or the current folder), without a trailing "/".
    std::string absolutePath() const;
    std::string description() const override { return "<file URL " + absolutePath() + ">"; }

    static FileURL* of(void const* ref);

private:
    ~FileURL() override = default;
    std::string m_path;
    bool m_folder;
    platform::Ref<FileURL> m_base;
};
