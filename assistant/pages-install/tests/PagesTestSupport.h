// Shared set-up of the installation pages' tests: the shell's view-test base with this library's layouts
// and a private copy of the sample medium that a test may edit.
#pragma once

#include <testing/assistant/ShellUITestSupport.h>

#include <pagesinstall/ZULInstallPages.h>

#include <platform/core/SystemRoot.h>

namespace pagestest {

// Replaces `from` by `to` (both ASCII) in a UTF-16 little-endian file of the medium.
inline void editUtf16(const std::filesystem::path& path, std::string_view from, std::string_view to)
{
    shelltest::editFile(path, shelltest::utf16(from).substr(2), shelltest::utf16(to).substr(2));
}

using PageListener = shelltest::PageListener;

// Files under a sandbox system root for the checks of installed software.
class SandboxRoot {
public:
    SandboxRoot()
        : m_root(m_folder.path())
    {
    }
    // Makes the folder (an application or bundle) at the system path.
    void add(std::string_view systemPath) const { std::filesystem::create_directories(platform::SystemRoot::resolve(systemPath)); }
    void addFile(std::string_view systemPath, std::string_view bytes) const
    {
        shelltest::writeFile(platform::SystemRoot::resolve(systemPath), bytes);
    }
    const std::filesystem::path& path() const { return m_folder.path(); }

private:
    shelltest::TemporaryFolder m_folder { "pages-install-root" };
    platform::ScopedSystemRoot m_root;
};

// Adds `text` (ASCII lines) at the end of a UTF-16 little-endian file of the medium.
inline void appendUtf16(const std::filesystem::path& path, std::string_view text)
{
    std::ofstream(path, std::ios::binary | std::ios::app) << shelltest::utf16(text).substr(2);
}

class PagesUITest : public shelltest::ShellUITest {
protected:
    void SetUp() override
    {
        ShellUITest::SetUp();
        // The first caller's loop becomes the main one: make it this thread's before any work queue asks.
        platform::RunLoop::main();
        platform::ui::Layout::addSearchFolder(PAGES_INSTALL_LAYOUTS);
        shelltest::copySampleMedium(m_medium.path());
        useMedium();
    }
    void TearDown() override
    {
        platform::ui::Layout::removeSearchFolder(PAGES_INSTALL_LAYOUTS);
        ShellUITest::TearDown();
    }
    // Reads the (edited) private medium again.
    void useMedium(platform::Value extra = platform::Value::dictionary())
    {
        useSettings(shelltest::settingsWithMedium(m_medium.path(), std::move(extra)));
    }
    template <class Page> std::shared_ptr<Page> loadedPage()
    {
        useMedium();
        auto page = ZULBaseViewController::make<Page>();
        EXPECT_TRUE(page->view()) << (page->loadError() ? page->loadError()->describe() : "");
        platform::RunLoop::current().runUntilIdle();
        return page;
    }
    ZULSequenceCaches& caches() { return ZULSequenceManager::sharedManager()->sequenceCaches(); }

    shelltest::TemporaryFolder m_medium { "pages-install-medium" };
};

} // namespace pagestest
