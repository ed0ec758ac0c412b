// The objects of the launcher's main interface, made in the order the program starts them: the delegate,
// the main-window controller, the product sheet's controller, the button views (through the main window's
// layout) and their controllers; then the sheet and the model name field are connected, every controller
// hears awakeFromNib(), and the application gets its delegate and main menu.
//
// The launcher's view classes are registered with the class registry before any layout is read.
#pragma once

#include <booklampui/BooklampAppDelegate.h>
#include <booklampui/CBaseButtonController.h>
#include <booklampui/CMainUIController.h>
#include <booklampui/CSelectProductUIController.h>

#include <platform/core/Error.h>

#include <array>
#include <functional>
#include <memory>
#include <string_view>

class BooklampMainInterface {
public:
    static void registerViewClasses();
    // The text measurer and alert presenter of the view kit, for the launcher's settings.
    static void installWindowHooks();
    // How wide a text is in the system font of that size, as the screen draws it.
    static double measureText(std::string_view text, double size);

    // Loads the interface; an error when a layout cannot be loaded.
    static platform::Expected<std::unique_ptr<BooklampMainInterface>> load();

    const std::shared_ptr<BooklampAppDelegate>& delegate() const { return m_delegate; }
    const std::shared_ptr<CMainUIController>& mainController() const { return m_mainController; }
    const std::shared_ptr<CSelectProductUIController>& selectProductController() const { return m_selectController; }
    CBaseButtonView* buttonView(std::size_t index) const;

private:
    std::shared_ptr<BooklampAppDelegate> m_delegate;
    std::shared_ptr<CMainUIController> m_mainController;
    std::shared_ptr<CSelectProductUIController> m_selectController;
    std::array<std::unique_ptr<CBaseButtonController>, 5> m_buttonControllers;
};

// The program: loads the interface, shows the main window and runs until the application terminates.
// With "--dump" it prints the main window's view tree after launching and ends instead; with `shown`,
// it hands the launched main window to it and ends with its status instead of running.
int BooklampApplicationMain(int argc, char** argv, std::function<int(platform::ui::Window&)> shown = {});
