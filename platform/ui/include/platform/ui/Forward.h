// Forward declarations of the view kit's classes, so headers stay light.
#pragma once

namespace platform::ui {
class Alert;
class Application;
class AttributedString;
class Box;
// With only this declaration, its descent from Control and View is unknown, so converting a Button
// pointer to a View pointer needs Button.h.
class Button;
class ClassRegistry;
class Control;
// The keyword has to match the definition's, since the Microsoft ABI mangles struct and class
// names differently.
struct DrawnContent;
class ImageView;
class Layout;
class LayoutOwner;
class Matrix;
class MatrixCell;
class Menu;
class MenuItem;
class OutletBinder;
class PopUpButton;
class ProgressIndicator;
class ScrollView;
class Scroller;
class SegmentedControl;
class Slider;
class Stepper;
class TabView;
class TabViewItem;
class TableColumn;
class TableView;
class TextField;
class UIObject;
class View;
class ViewController;
class ViewDescription;
class WebView;
class Window;
class WindowController;
} // namespace platform::ui
