// The print dialog as the whole-pane tests open it: the print-panel host over a queue of a private
// scheduler, with the plug-in's own layouts and pictures, under one model fixture after another.
#pragma once

#include "ClassicModelSupport.h"

#include <testing/PrivateCupsServer.h>

#include <platform/core/RunLoop.h>
#include <platform/print/PrintPanelHost.h>
#include <platform/ui/Application.h>
#include <platform/ui/PopUpButton.h>
#include <platform/ui/UserEvents.h>
#include <platform/ui/Window.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <testing/FreshShared.h>

namespace calderin_test {

// The print dialog over the queue "Office_Printer" of a private scheduler, with the plug-in's own layouts
// and pictures: each open() makes a new dialog's panes over a model fixture, which the stand-in keeps
// until the next open().
class OfficePrinterDialogs {
public:
    OfficePrinterDialogs()
    {
        m_ready = m_server.isReady()
            && m_server.addQueue("Office_Printer", "Office printer", "Room 12", SUITE_SOURCE_DIR "/platform/print/tests/data/model7.ppd");
        m_sandbox.writePlugInBundle(plugInUIResources());
    }
    bool isReady() const { return m_ready; }
    // The dialog showing the pane of that title; none (the reason reported as a failure) when it cannot
    // be opened or has no such pane.
    std::unique_ptr<platform::print::PrintPanelHost> openShowing(const char* fixture, const char* pane)
    {
        platform::testing::FreshShared<platform::ui::Application>::renew();
        m_fixture.reset();
        m_fixture.emplace(fixture);
        auto opened = platform::print::PrintPanelHost::open({ "Office_Printer", std::string(SUITE_BUNDLE_DIR) + "/Calderin.plugin" });
        if (!opened) {
            ADD_FAILURE() << opened.error().describe();
            return nullptr;
        }
        if (!(*opened)->show(pane)) {
            ADD_FAILURE() << "no pane \"" << pane << "\"; the panes are " << ::testing::PrintToString((*opened)->paneNames());
            return nullptr;
        }
        return std::move(*opened);
    }

private:
    PrivateCupsServer m_server;
    bool m_ready = false;
    DriverSandbox m_sandbox;
    std::optional<ScopedFixtureFile> m_fixture;
};

// Chooses the item of that title in the window's popup, as a person's click does.
inline platform::Expected<void> chooseItemTitled(platform::ui::Window& window, const char* popup, const std::string& title)
{
    auto* found = window.findView<platform::ui::PopUpButton>(popup);
    if (!found)
        return platform::Error("calderin.test", 1, std::string("no popup \"") + popup + "\"");
    auto titles = found->itemTitles();
    auto at = std::find(titles.begin(), titles.end(), title);
    if (at == titles.end())
        return platform::Error("calderin.test", 2, "\"" + title + "\" is none of " + ::testing::PrintToString(titles));
    return platform::ui::UserEvents::select(window, popup, std::size_t(at - titles.begin()));
}

// Opens a dialog as `open` does (a click, a popup's choice), hands it to `look` in its modal session, then
// ends that session. Whether a dialog opened.
inline bool lookAtModalDialog(const std::function<void()>& open, const std::function<void(platform::ui::Window&)>& look)
{
    bool seen = false;
    platform::RunLoop::main().post([&] {
        auto& application = platform::ui::Application::shared();
        if (auto* dialog = application.modalWindow()) {
            seen = true;
            look(*dialog);
            application.stopModal();
        }
    });
    open();
    platform::RunLoop::main().runUntilIdle();
    return seen;
}

} // namespace calderin_test
