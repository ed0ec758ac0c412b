// The application object: the main window and the external-caller mode with its request file.
//
// The external-caller mode is on when another program left a request file at norvoTempEIPlistPath()
// before starting the assistant; the file's "ConnectionType" chooses the first page, and the final
// result of the connection run is written back into it as "ReturnCode". One per process; every member
// runs on the main thread except sharedManager(), which may be called from any thread.
//
// The request file lies in a folder of the user's own under the system root's temporary folder, not in
// the shared one, where anybody could plant a request or point a link at another file: the folder must
// be a real folder (no link) owned by the user with mode 0700, the file a regular file owned by the user.
// Anything else is no request at all.
#pragma once

#include <platform/core/Value.h>
#include <platform/ui/Button.h>
#include <platform/ui/Window.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

class ZULAppManager {
public:
    static std::shared_ptr<ZULAppManager> sharedManager();

    // A trusted request file exists (see above).
    bool isHalvernMode() const;
    // "/private/tmp/norvo-<uid>", the caller's private folder, and the request file inside it.
    static std::string norvoTempEIFolderPath();
    static std::string norvoTempEIPlistPath() { return norvoTempEIFolderPath() + "/norvotempEI.plist"; }
    // Makes the private folder (0700) for a caller, or checks the one there; false when the path is taken
    // by anything else.
    static bool createNorvoTempEIFolder();
    // The largest request file read.
    static constexpr std::size_t maximumRequestSize = 1024 * 1024;
    // The request file read as a dictionary; nothing when it is unreadable or no dictionary.
    std::optional<platform::Value> dictionaryOfHalvern() const;
    // The first page for the request's "ConnectionType": 3 without one, 71 for an unknown type.
    unsigned firstSequenceOfHalvernMode() const;
    // The connection run's result folded to the code the caller reads and written as "ReturnCode"
    // (decimal text) into the request file, atomically; the file's other keys stay. False, and nothing
    // written, when there is no readable request file or it cannot be written back.
    bool writeReturnCodeToHalvernFile(std::int64_t result) const;
    // -3000 and 0 give 0; -1, -3, -4, -98 and -99 pass; everything else gives -1.
    static std::int64_t foldedReturnCode(std::int64_t result);
    // "CablelessHelpPath" of the request file, nothing when absent.
    std::optional<std::string> cablelessHelpPath() const;

    static std::string appSupportDirectoryPath() { return "/Library/Application Support/Norvo/Torvane"; }
    std::string applicationName() const;
    std::string applicationVersion() const;

    const std::shared_ptr<platform::ui::Window>& window() const { return m_window; }
    void setWindow(std::shared_ptr<platform::ui::Window> window) { m_window = std::move(window); }
    // The main window's close button; nullptr without a window.
    std::shared_ptr<platform::ui::Button> windowCloseButton() const;
    // YES: key, front, application active; NO: ordered out.
    void setWindowVisible(bool visible) const;

private:
    std::filesystem::path requestFilePath() const;
    // The request file's host path when the folder and the file pass the checks above.
    std::optional<std::filesystem::path> trustedRequestFile() const;

    std::shared_ptr<platform::ui::Window> m_window;
};
