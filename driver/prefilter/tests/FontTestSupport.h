// Font tests: a scratch folder for configuration and map files, and a font configuration attached
// to a stand-in job-parameter pointer, as the job's parameters attach theirs.
#pragma once

#include "fonts/CFont.h"

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>

class FontScratch {
public:
    FontScratch()
    {
        static int counter = 0;
        m_root = std::filesystem::temp_directory_path()
            / ("fonts-test-" + std::to_string(getpid()) + "-" + std::to_string(++counter));
        std::filesystem::create_directories(m_root);
    }
    ~FontScratch()
    {
        std::error_code ignored;
        std::filesystem::remove_all(m_root, ignored);
    }
    FontScratch(const FontScratch&) = delete;
    FontScratch& operator=(const FontScratch&) = delete;

    // Writes the file (folders made as needed) and gives its path.
    std::string write(const std::string& name, const std::string& text) const
    {
        std::filesystem::path path = m_root / name;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
        return path.string();
    }
    std::string path(const std::string& name) const { return (m_root / name).string(); }

private:
    std::filesystem::path m_root;
};

// A configuration read from the given text (empty: the built-in tables only), reachable through
// parameters() as the font objects reach it.
class AttachedFonts {
public:
    explicit AttachedFonts(const std::string& configText = "", const FontScratch* scratch = nullptr)
    {
        std::string path;
        if (!configText.empty() && scratch)
            path = scratch->write("fonts.conf", configText);
        m_fonts = std::make_unique<CFont>(path.c_str());
        CFont::attach(parameters(), m_fonts.get());
    }
    ~AttachedFonts() { CFont::detach(parameters()); }
    AttachedFonts(const AttachedFonts&) = delete;
    AttachedFonts& operator=(const AttachedFonts&) = delete;

    CFont* fonts() { return m_fonts.get(); }
    PrintParameter* parameters() { return reinterpret_cast<PrintParameter*>(&m_tag); }

private:
    int m_tag = 0;
    std::unique_ptr<CFont> m_fonts;
};
