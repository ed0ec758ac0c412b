// Tests' access to the fake Wi-Fi helper: a sandbox network-setup bundle (identifier
// com.norvo.linkmere.Wispel) whose PlugIns folder links to the built fake "KLSF.bundle", made once per
// test process and searched by identifier, and the fake's script, reset for each use.
#pragma once

#include <wifi-helper/KLSFFakeScript.h>

#include <platform/core/Bundle.h>

#include <testing/TempFolder.h>

#include <filesystem>

inline const platform::testing::TempFolder& engineBundleSandbox()
{
    static const platform::testing::TempFolder folder;
    static const bool laidOut = [] {
        std::filesystem::path contents = folder.path() / "Wispel.bundle" / "Contents";
        folder.write("Wispel.bundle/Contents/Info.plist",
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\"><dict>"
            "<key>CFBundleIdentifier</key><string>com.norvo.linkmere.Wispel</string>"
            "<key>CFBundleName</key><string>Wispel</string></dict></plist>");
        std::filesystem::create_directories(contents / "PlugIns");
        std::filesystem::create_directory_symlink(KLSF_FAKE_BUNDLE_PATH, contents / "PlugIns" / "KLSF.bundle");
        platform::Bundle::addSearchFolder(folder.path());
        return true;
    }();
    (void)laidOut;
    return folder;
}

// The fake's script, reset; null when the fake cannot be loaded.
inline KLSFFakeScript* fakeWiFiScript()
{
    platform::Ref<platform::Bundle> bundle = platform::Bundle::withPath(
        engineBundleSandbox().path() / "Wispel.bundle" / "Contents" / "PlugIns" / "KLSF.bundle");
    auto function = bundle ? bundle->function<KLSFFakeScriptFunction>(KLSF_FAKE_SCRIPT) : nullptr;
    KLSFFakeScript* script = function ? function() : nullptr;
    if (script)
        script->Reset();
    return script;
}
