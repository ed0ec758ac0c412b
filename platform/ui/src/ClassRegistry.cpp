// The class registry and the kit's own classes with their layout properties.
#include <platform/ui/ClassRegistry.h>

#include <platform/ui/Box.h>
#include <platform/ui/Button.h>
#include <platform/ui/ImageView.h>
#include <platform/ui/Layout.h>
#include <platform/ui/Matrix.h>
#include <platform/ui/Menu.h>
#include <platform/ui/PopUpButton.h>
#include <platform/ui/ProgressIndicator.h>
#include <platform/ui/ScrollView.h>
#include <platform/ui/Scroller.h>
#include <platform/ui/SearchField.h>
#include <platform/ui/SecureTextField.h>
#include <platform/ui/SegmentedControl.h>
#include <platform/ui/Slider.h>
#include <platform/ui/Stepper.h>
#include <platform/ui/TabView.h>
#include <platform/ui/OutlineView.h>
#include <platform/ui/TableView.h>
#include <platform/ui/TextField.h>
#include <platform/ui/WebView.h>
#include <platform/ui/Window.h>

#include <charconv>
#include <map>

namespace platform::ui {

// Maps class names to factories and to setters that take property values as text, with each class
// naming one base. shared fills the registry once through registerKitClasses; after that create
// makes objects by name, and findProperty climbs the base chain to the nearest matching setter.
// The layout_value readers turn text into typed values and report bad text as errors. One mutex
// guards the entry list, and lookups hand out copies so that nothing found is used under the lock.
// LayoutContext::image separately resolves image names to files.
struct ClassRegistry::Entry {
    std::string name;
    std::string base;
    Factory factory;
    std::map<std::string, Setter, std::less<>> properties;
};

// Looks in the context's folder first and then in a bundle, so a file beside the layout takes
// precedence over a bundle resource with the same name. Null means that nothing was found or that
// the bundle file could not be loaded.
ImageRef LayoutContext::image(std::string_view name) const
{
    // Only a bare file name goes further: "icons/open" and "../open" both give null before a path
    // is built. A name such as "a..b" is refused as well, since the test looks for two dots
    // anywhere.
    if (name.empty() || name.find('/') != std::string_view::npos || name.find("..") != std::string_view::npos)
        return nullptr;
    std::filesystem::path file(name);
    if (!folder.empty()) {
        // The name is tried as written and then with ".png" added, so "open" finds open.png and
        // "open.tiff" also tries open.tiff.png. A candidate that exists but fails to load does not
        // end the search.
        for (auto candidate : { folder / file, folder / (std::string(name) + ".png") }) {
            // The error_code overload reports filesystem failures without throwing, and they then
            // count as no such file.
            std::error_code ec;
            if (std::filesystem::is_regular_file(candidate, ec))
                if (auto image = Image::fromFile(candidate))
                    return *image;
        }
    }
    // The main bundle stands in only when the context names none; a bundle that is set but lacks
    // the image does not fall back to it.
    auto from = bundle ? bundle : Bundle::main();
    if (!from)
        return nullptr;
    // "open.tiff" is split into "open" and "tiff" for the bundle, while a name without an
    // extension is looked up as a png.
    auto found = file.has_extension() ? from->pathForResource(file.stem().string(), file.extension().string())
                                      : from->pathForResource(name, "png");
    if (!found)
        return nullptr;
    auto image = Image::fromFile(*found);
    return image ? *image : nullptr;
}

namespace layout_value {

Error badValue(std::string message) { return Error(std::string(Layout::errorDomain), Layout::BadValue, std::move(message)); }

Expected<bool> readBool(std::string_view text)
{
    // The spellings are matched exactly: "yes" and "YES" pass, but "Yes" is an error rather than
    // false.
    if (text == "true" || text == "yes" || text == "1" || text == "YES")
        return true;
    if (text == "false" || text == "no" || text == "0" || text == "NO")
        return false;
    return badValue("expected true or false");
}

Expected<std::int64_t> readInteger(std::string_view text)
{
    std::int64_t value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first character it cannot use, so "12px" would read as 12; comparing
    // end with the end of the text rejects it. Leading spaces, a leading plus sign and values too
    // large for 64 bits fail too.
    if (ec != std::errc() || end != text.data() + text.size() || text.empty())
        return badValue("expected a whole number");
    return value;
}

Expected<double> readNumber(std::string_view text)
{
    double value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be used, as in readInteger, so "1.5" passes and "1.5pt" does not.
    // from_chars ignores the locale, so the decimal separator is a point everywhere.
    if (ec != std::errc() || end != text.data() + text.size() || text.empty())
        return badValue("expected a number");
    return value;
}

// Reads four numbers separated by any run of spaces and commas: "10, 20 300,40" gives x 10, y 20,
// width 300 and height 40.
Expected<Rect> readRect(std::string_view text)
{
    double parts[4];
    std::size_t count = 0, i = 0;
    while (i < text.size()) {
        if (text[i] == ' ' || text[i] == ',') {
            ++i;
            continue;
        }
        // Tested before parsing, because a fifth number would be written past the end of parts.
        if (count == 4)
            return badValue("expected four numbers x y width height");
        auto [end, ec] = std::from_chars(text.data() + i, text.data() + text.size(), parts[count]);
        if (ec != std::errc())
            return badValue("expected four numbers x y width height");
        ++count;
        // Continues right after the characters just read. A successful parse uses at least one, so
        // the loop moves forward on every pass.
        i = static_cast<std::size_t>(end - text.data());
    }
    // Too few numbers, empty text included, fail here. The origin may be negative but the size may
    // not: "-5 0 10 10" passes and "0 0 -5 10" does not.
    if (count != 4 || parts[2] < 0 || parts[3] < 0)
        return badValue("expected four numbers x y width height");
    return Rect { parts[0], parts[1], parts[2], parts[3] };
}

Expected<Color> readColor(std::string_view text)
{
    if (auto color = Color::parse(text))
        return *color;
    return badValue("expected a colour \"#rrggbb\" or \"r g b a\"");
}

Expected<Font> readFont(std::string_view text)
{
    if (auto font = Font::parse(text))
        return *font;
    return badValue("expected a font \"Family size\" or \"Bold size\"");
}

} // namespace layout_value

namespace {

// Works on the registry passed in and must not call ClassRegistry::shared, whose static is still
// being initialised while this runs. Bases are given by name and looked up when a chain is walked.
// A property name added here becomes available to every class below the one that holds it.
void registerKitClasses(ClassRegistry& r)
{
    // Has no factory, so create returns null for "Object"; the entry exists to end the base chains
    // and to give every class below it the identifier property.
    r.registerClass("Object", "", nullptr);
    r.registerProperty("Object", "identifier", [](UIObject& o, std::string_view text, const LayoutContext&) -> Expected<void> {
        o.setIdentifier(std::string(text));
        return {};
    });

    r.add<View>("View", "Object")
        .property("frame", &View::setFrame)
        .property("hidden", &View::setHidden)
        .property("tag", &View::setTag)
        .property("toolTip", &View::setToolTip)
        .property("tracksMouse", &View::setTracksMouse)
        .property("autoresizingMask", &View::setAutoresizingMask)
        .enumProperty("cursor", &View::setCursor,
            { { "arrow", Cursor::Arrow }, { "pointingHand", Cursor::PointingHand }, { "iBeam", Cursor::IBeam } });

    // Registered without a factory because it serves only as a base. The entry has to exist before
    // properties are attached, since registerProperty ignores a class name it cannot find.
    r.registerClass("Control", "View", nullptr);
    ClassRegistry::Builder<Control>(r, "Control")
        .property("enabled", &Control::setEnabled)
        .property("font", &Control::setFont)
        .property("textColor", &Control::setTextColor)
        .property("stringValue", &Control::setStringValue)
        .property("integerValue", &Control::setIntegerValue)
        .property("doubleValue", &Control::setDoubleValue)
        .enumProperty("alignment", &Control::setAlignment,
            { { "left", TextAlignment::Left }, { "right", TextAlignment::Right }, { "center", TextAlignment::Center },
                { "justified", TextAlignment::Justified }, { "natural", TextAlignment::Natural } });

    // The buttonType and state words are the ones Button::describe writes, so a renamed word has
    // to change in both places to keep them alike.
    r.add<Button>("Button", "Control")
        .property("title", &Button::setTitle)
        .property("alternateTitle", &Button::setAlternateTitle)
        .enumProperty("buttonType", &Button::setButtonType,
            { { "push", ButtonType::MomentaryPush }, { "pushOnPushOff", ButtonType::PushOnPushOff }, { "toggle", ButtonType::Toggle },
                { "checkBox", ButtonType::Switch }, { "radio", ButtonType::Radio }, { "momentaryChange", ButtonType::MomentaryChange },
                { "onOff", ButtonType::OnOff }, { "momentaryLight", ButtonType::MomentaryLight } })
        .property("bezelStyle", &Button::setBezelStyle)
        .property("bordered", &Button::setBordered)
        .property("allowsMixedState", &Button::setAllowsMixedState)
        .enumProperty("state", &Button::setState, { { "off", ControlState::Off }, { "on", ControlState::On }, { "mixed", ControlState::Mixed } })
        .property("radioGroup", &Button::setRadioGroup)
        .property("image", &Button::setImage)
        .property("alternateImage", &Button::setAlternateImage)
        .enumProperty("imagePosition", &Button::setImagePosition,
            { { "none", ImagePosition::NoImage }, { "only", ImagePosition::ImageOnly }, { "left", ImagePosition::Left },
                { "right", ImagePosition::Right }, { "below", ImagePosition::Below }, { "above", ImagePosition::Above },
                { "overlaps", ImagePosition::Overlaps } })
        .property("keyEquivalent", &Button::setKeyEquivalent);

    r.add<TextField>("TextField", "Control")
        .property("editable", &TextField::setEditable)
        .property("selectable", &TextField::setSelectable)
        .property("bordered", &TextField::setBordered)
        .property("drawsBackground", &TextField::setDrawsBackground)
        .property("placeholder", &TextField::setPlaceholder);
    // Adds no properties of its own; "placeholder" is found one step up in TextField and "enabled"
    // two steps up in Control.
    r.add<SecureTextField>("SecureTextField", "TextField");
    r.add<SearchField>("SearchField", "TextField");

    r.add<Slider>("Slider", "Control")
        .property("minValue", &Slider::setMinValue)
        .property("maxValue", &Slider::setMaxValue)
        .property("numberOfTickMarks", &Slider::setNumberOfTickMarks)
        .property("allowsTickMarkValuesOnly", &Slider::setAllowsTickMarkValuesOnly);
    r.add<Stepper>("Stepper", "Control")
        .property("minValue", &Stepper::setMinValue)
        .property("maxValue", &Stepper::setMaxValue)
        .property("increment", &Stepper::setIncrement)
        .property("valueWraps", &Stepper::setValueWraps);
    r.add<SegmentedControl>("SegmentedControl", "Control")
        .property("labels", &SegmentedControl::setLabels)
        .property("tags", &SegmentedControl::setTags)
        .property("selectedSegment", &SegmentedControl::setSelectedSegment)
        .enumProperty("tracking", &SegmentedControl::setTracking,
            { { "selectOne", SegmentTracking::SelectOne }, { "selectAny", SegmentTracking::SelectAny },
                { "momentary", SegmentTracking::Momentary } });

    r.add<Matrix>("Matrix", "Control").property("columns", &Matrix::setNumberOfColumns);
    // Derives from Object, not Control, so a cell takes only these properties and identifier. Its
    // state has no "mixed" word, unlike that of Button.
    r.add<MatrixCell>("MatrixCell", "Object")
        .property("title", &MatrixCell::setTitle)
        .property("tag", &MatrixCell::setTag)
        .property("enabled", &MatrixCell::setEnabled)
        .property("toolTip", &MatrixCell::setToolTip)
        .enumProperty("state", &MatrixCell::setState, { { "off", ControlState::Off }, { "on", ControlState::On } });
    r.add<Scroller>("Scroller", "Control").property("knobProportion", &Scroller::setKnobProportion);

    r.add<ImageView>("ImageView", "Control")
        .property("image", &ImageView::setImage)
        .property("editable", &ImageView::setEditable)
        .enumProperty("imageScaling", &ImageView::setImageScaling,
            { { "proportionallyDown", ImageScaling::ProportionallyDown }, { "axesIndependently", ImageScaling::AxesIndependently },
                { "none", ImageScaling::None }, { "proportionallyUpOrDown", ImageScaling::ProportionallyUpOrDown } });

    r.add<ProgressIndicator>("ProgressIndicator", "View")
        .property("minValue", &ProgressIndicator::setMinValue)
        .property("maxValue", &ProgressIndicator::setMaxValue)
        .property("doubleValue", &ProgressIndicator::setDoubleValue)
        .property("indeterminate", &ProgressIndicator::setIndeterminate)
        .property("displayedWhenStopped", &ProgressIndicator::setDisplayedWhenStopped)
        .enumProperty("style", &ProgressIndicator::setStyle, { { "bar", ProgressStyle::Bar }, { "spinning", ProgressStyle::Spinning } });

    r.add<TabView>("TabView", "View")
        .enumProperty("tabViewType", &TabView::setTabViewType,
            { { "top", TabViewType::TopTabsBezelBorder }, { "left", TabViewType::LeftTabsBezelBorder },
                { "bottom", TabViewType::BottomTabsBezelBorder }, { "right", TabViewType::RightTabsBezelBorder },
                { "noTabsBezel", TabViewType::NoTabsBezelBorder }, { "noTabsLine", TabViewType::NoTabsLineBorder },
                { "noTabs", TabViewType::NoTabsNoBorder } });
    r.add<TabViewItem>("TabViewItem", "Object").property("label", &TabViewItem::setLabel);

    r.add<TableView>("TableView", "Control")
        .property("allowsMultipleSelection", &TableView::setAllowsMultipleSelection)
        .property("allowsEmptySelection", &TableView::setAllowsEmptySelection)
        .property("allowsColumnSelection", &TableView::setAllowsColumnSelection)
        .property("showsHeader", &TableView::setShowsHeader);
    // Needs only its one extra property, since showsHeader and the selection settings are found on
    // TableView and the rest further up.
    r.add<OutlineView>("OutlineView", "TableView")
        .property("outlineTableColumn", &OutlineView::setOutlineTableColumnIdentifier);
    // A column is not a View, so hidden and width are registered here rather than inherited, and
    // it takes no frame.
    r.add<TableColumn>("TableColumn", "Object")
        .property("title", &TableColumn::setTitle)
        .property("headerToolTip", &TableColumn::setHeaderToolTip)
        .property("width", &TableColumn::setWidth)
        .property("editable", &TableColumn::setEditable)
        .property("hidden", &TableColumn::setHidden)
        .property("sortKey", &TableColumn::setSortKey)
        .enumProperty("cell", &TableColumn::setCellKind, { { "text", CellKind::Text }, { "checkBox", CellKind::CheckBox } })
        .enumProperty("controlSize", &TableColumn::setControlSize,
            { { "regular", ControlSize::Regular }, { "small", ControlSize::Small }, { "mini", ControlSize::Mini } });

    // Has Button as its base, so title, image and the other button properties apply to it through
    // the chain.
    r.add<PopUpButton>("PopUpButton", "Button").property("pullsDown", &PopUpButton::setPullsDown);

    r.add<Box>("Box", "View")
        .property("title", &Box::setTitle)
        .property("titleFont", &Box::setTitleFont)
        .property("titleColor", &Box::setTitleColor)
        .property("titleDrawsBackground", &Box::setTitleDrawsBackground)
        .enumProperty("titlePosition", &Box::setTitlePosition,
            { { "none", TitlePosition::NoTitle }, { "aboveTop", TitlePosition::AboveTop }, { "atTop", TitlePosition::AtTop },
                { "belowTop", TitlePosition::BelowTop }, { "aboveBottom", TitlePosition::AboveBottom },
                { "atBottom", TitlePosition::AtBottom }, { "belowBottom", TitlePosition::BelowBottom } })
        .enumProperty("boxType", &Box::setBoxType,
            { { "primary", BoxType::Primary }, { "secondary", BoxType::Secondary }, { "separator", BoxType::Separator },
                { "custom", BoxType::Custom } });

    r.add<ScrollView>("ScrollView", "View")
        .property("hasVerticalScroller", &ScrollView::setHasVerticalScroller)
        .property("hasHorizontalScroller", &ScrollView::setHasHorizontalScroller);

    r.add<WebView>("WebView", "View").property("defaultFontSize", &WebView::setDefaultFontSize);

    // Builds a setter for one bool member of Window::Style, so the four style properties below
    // share a body and differ only in the member pointer they capture.
    auto styleFlag = [](bool Window::Style::*flag) {
        return [flag](Window& w, std::string_view text, const LayoutContext&) -> Expected<void> {
            auto value = layout_value::readBool(text);
            // Returns before the window is touched, so bad text leaves its style as it was.
            if (!value)
                return value.error();
            // The style is set as a whole, so the current one is read, one flag changed and the
            // result written back. Starting from a fresh Style would reset the flags that earlier
            // properties had set.
            auto style = w.style();
            style.*flag = *value;
            w.setStyle(style);
            return {};
        };
    };
    // Window derives from Object, so View's frame property does not reach it and it registers its
    // own, read with readRect.
    r.add<Window>("Window", "Object")
        .property("title", &Window::setTitle)
        .custom("frame",
            [](Window& w, std::string_view text, const LayoutContext&) -> Expected<void> {
                auto rect = layout_value::readRect(text);
                if (!rect)
                    return rect.error();
                w.setFrame(*rect);
                return {};
            })
        .custom("closable", styleFlag(&Window::Style::closable))
        .custom("miniaturizable", styleFlag(&Window::Style::miniaturizable))
        .custom("resizable", styleFlag(&Window::Style::resizable))
        .custom("titled", styleFlag(&Window::Style::titled))
        .enumProperty("level", &Window::setLevel,
            { { "normal", WindowLevel::Normal }, { "floating", WindowLevel::Floating }, { "modalPanel", WindowLevel::ModalPanel },
                { "status", WindowLevel::Status } });

    r.add<Menu>("Menu", "Object").property("title", &Menu::setTitle).property("autoenablesItems", &Menu::setAutoenablesItems);
    r.add<MenuItem>("MenuItem", "Object")
        .property("title", &MenuItem::setTitle)
        .property("tag", &MenuItem::setTag)
        .property("enabled", &MenuItem::setEnabled)
        .property("hidden", &MenuItem::setHidden)
        .property("keyEquivalent", &MenuItem::setKeyEquivalent)
        .property("toolTip", &MenuItem::setToolTip)
        .property("indentationLevel", &MenuItem::setIndentationLevel)
        .property("image", &MenuItem::setImage)
        .enumProperty("state", &MenuItem::setState, { { "off", ControlState::Off }, { "on", ControlState::On }, { "mixed", ControlState::Mixed } });
    // Made by MenuItem::separator rather than by a plain constructor, hence the explicit factory.
    // With MenuItem as its base it still accepts that class's properties.
    r.registerClass("SeparatorMenuItem", "MenuItem", [] { return std::static_pointer_cast<UIObject>(MenuItem::separator()); });
}

} // namespace

// Defined below Entry because the constructor may need to destroy the unique_ptr elements, which
// takes the complete type.
ClassRegistry::ClassRegistry() = default;

// The first call builds and fills the registry, and the language makes concurrent first calls wait
// for it, so no caller sees it half filled. It is never deleted, so it stays usable by code that
// runs during static destruction.
ClassRegistry& ClassRegistry::shared()
{
    static ClassRegistry* registry = [] {
        auto* r = new ClassRegistry();
        registerKitClasses(*r);
        return r;
    }();
    return *registry;
}

// Takes no lock itself; the caller must already hold m_mutex. Entries are held by unique_ptr, so
// the address returned stays valid when m_entries grows. The scan is linear and gives null for an
// unknown name.
const ClassRegistry::Entry* ClassRegistry::entry(std::string_view name) const
{
    for (auto& e : m_entries)
        if (e->name == name)
            return e.get();
    return nullptr;
}

// Registering a known name again replaces its base and factory but keeps its properties, so an
// application can swap the factory of "Button" and still use the setters already attached to it.
void ClassRegistry::registerClass(std::string name, std::string base, Factory factory)
{
    std::lock_guard lock(m_mutex);
    for (auto& e : m_entries)
        if (e->name == name) {
            e->base = std::move(base);
            e->factory = std::move(factory);
            return;
        }
    auto e = std::make_unique<Entry>();
    e->name = std::move(name);
    e->base = std::move(base);
    e->factory = std::move(factory);
    m_entries.push_back(std::move(e));
}

// The class must be registered first: an unknown className is ignored without any report. Adding a
// property a second time replaces the earlier setter, and a setter on a derived class hides the
// one on its base.
void ClassRegistry::registerProperty(std::string_view className, std::string property, Setter setter)
{
    std::lock_guard lock(m_mutex);
    for (auto& e : m_entries)
        if (e->name == className) {
            e->properties[std::move(property)] = std::move(setter);
            return;
        }
}

bool ClassRegistry::contains(std::string_view name) const
{
    std::lock_guard lock(m_mutex);
    return entry(name) != nullptr;
}

// Gives null for an unknown name, for a class without a factory such as "Control", and when the
// factory itself returns null.
std::shared_ptr<UIObject> ClassRegistry::create(std::string_view name) const
{
    // The factory is copied out under the lock and called after it is released, so a constructor
    // that uses the registry does not run with the mutex held, and a registration made meanwhile
    // cannot replace the function being called.
    Factory factory;
    {
        std::lock_guard lock(m_mutex);
        auto* e = entry(name);
        if (!e || !e->factory)
            return nullptr;
        factory = e->factory;
    }
    auto object = factory();
    // Records the name asked for, not the C++ type, so an object made as "SeparatorMenuItem" keeps
    // that name although it is a MenuItem.
    if (object)
        object->setClassName(std::string(name));
    return object;
}

// The nearest class wins. For "hidden" on "SearchField" the walk goes through TextField and
// Control to View; for "title" on "PopUpButton" it stops at Button. The setter is returned as a
// copy that can be called after the lock is gone, and nullopt means that no class in the chain has
// the property.
std::optional<ClassRegistry::Setter> ClassRegistry::findProperty(std::string_view className, std::string_view property) const
{
    std::lock_guard lock(m_mutex);
    // The chain is bounded by the number of classes, so a base loop cannot spin for ever.
    const Entry* e = entry(className);
    for (std::size_t steps = 0; e && steps <= m_entries.size(); ++steps) {
        auto it = e->properties.find(property);
        if (it != e->properties.end())
            return it->second;
        // A base that was never registered ends the walk just as an empty one does, because entry
        // returns null for it.
        e = e->base.empty() ? nullptr : entry(e->base);
    }
    return std::nullopt;
}

// A class counts as its own subclass, so "Button" matches "Button" as well as "Control", "View"
// and "Object". An unregistered name matches nothing, not even itself.
bool ClassRegistry::isSubclass(std::string_view name, std::string_view ancestor) const
{
    std::lock_guard lock(m_mutex);
    const Entry* e = entry(name);
    // Uses the same step limit as findProperty, so a loop of bases ends in false.
    for (std::size_t steps = 0; e && steps <= m_entries.size(); ++steps) {
        if (e->name == ancestor)
            return true;
        e = e->base.empty() ? nullptr : entry(e->base);
    }
    return false;
}

// Returns copies in the order of first registration; registering a class again does not move it.
std::vector<std::string> ClassRegistry::classNames() const
{
    std::lock_guard lock(m_mutex);
    std::vector<std::string> out;
    for (auto& e : m_entries)
        out.push_back(e->name);
    return out;
}

} // namespace platform::ui
