// Layout files: the objects they build, the errors with line and column, outlet binding and custom classes.
#include "TestSupport.h"

#include <platform/ui/Box.h>
#include <platform/ui/Button.h>
#include <platform/ui/ImageView.h>
#include <platform/ui/Menu.h>
#include <platform/ui/OutletBinder.h>
#include <platform/ui/PopUpButton.h>
#include <platform/ui/ScrollView.h>
#include <platform/ui/TabView.h>
#include <platform/ui/TableView.h>
#include <platform/ui/TextField.h>
#include <platform/ui/ViewController.h>
#include <platform/ui/ViewTreeDump.h>

#include <unistd.h>

namespace platform::ui::test {
namespace {

class LayoutTest : public KitTest { };

struct ErrorCase {
    const char* what;
    // A std::string, unlike the other texts, because the nesting case is built at run time.
    std::string text;
    Layout::ErrorCode code;
    const char* prefix; // "<name>:<line>:<column>: ..."
};

TEST_F(LayoutTest, RefusesBadLayoutsWithLineAndColumn)
{
    // Seventy views inside one another, properly closed, so the depth is the only thing to refuse.
    std::string deep = "<layout>";
    for (int i = 0; i < 70; ++i)
        deep += "<View>";
    for (int i = 0; i < 70; ++i)
        deep += "</View>";
    deep += "</layout>";
    // Lines and columns count from 1. A bad element is reported at its opening bracket and a bad
    // attribute at the first letter of its name: in <layout><View title="x"/> the root tag takes 8
    // characters and "<View " 6 more, so title is at column 15. For a repeated outlet or a second
    // document the later one is reported.
    const ErrorCase cases[] = {
        { "unknown class", "<layout>\n  <View>\n    <Slidr/>\n  </View>\n</layout>", Layout::UnknownClass, "t:3:5: unknown class \"Slidr\"" },
        { "unknown property", "<layout>\n<Button title=\"a\"\n        colour=\"#f00\"/>\n</layout>", Layout::UnknownProperty,
            "t:3:9: class \"Button\" has no property \"colour\"" },
        { "property of another class", "<layout><View title=\"x\"/></layout>", Layout::UnknownProperty, "t:1:15: class \"View\"" },
        { "bad rectangle", "<layout><View frame=\"1 2 3\"/></layout>", Layout::BadValue, "t:1:15: property \"frame\": expected four numbers" },
        { "bad enumeration", "<layout><Button buttonType=\"slider\"/></layout>", Layout::BadValue, "t:1:17: property \"buttonType\": expected one of push" },
        { "bad number", "<layout><View tag=\"two\"/></layout>", Layout::BadValue, "t:1:15: property \"tag\": expected a whole number" },
        { "child the parent cannot hold", "<layout><Button><View/></Button></layout>", Layout::BadChild,
            "t:1:17: a \"Button\" cannot hold a \"View\"" },
        { "second document of a scroll view", "<layout><ScrollView><View/><View/></ScrollView></layout>", Layout::BadChild, "t:1:28:" },
        { "repeated outlet", "<layout><View outlet=\"a\"/>\n<View outlet=\"a\"/></layout>", Layout::DuplicateOutlet,
            "t:2:7: outlet \"a\" given twice" },
        { "malformed XML", "<layout><View></layout>", Layout::Malformed, "t:1:" },
        { "another root", "<views/>", Layout::Malformed, "t:1:1: the root element must be \"layout\"" },
        { "attribute on the root", "<layout version=\"2\"/>", Layout::UnknownProperty, "t:1:9:" },
        { "abstract class", "<layout><Control/></layout>", Layout::UnknownClass, "t:1:9: class cannot be created" },
        { "text in a view", "<layout><View>hello</View></layout>", Layout::Malformed, "t:1:" },
        { "action on a plain view", "<layout><View action=\"go\"/></layout>", Layout::UnknownProperty, "t:1:15:" },
        { "missing image", "<layout><ImageView image=\"nope.png\"/></layout>", Layout::BadValue, "t:1:20: property \"image\": no image" },
        { "image path leaving the folder", "<layout><ImageView image=\"../data/check.png\"/></layout>", Layout::BadValue, "t:1:20:" },
        { "nesting without end", deep, Layout::Malformed, "t:1:" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The second argument is the name put at the front of messages, and the context gives the
        // folder in which image names are looked up.
        auto layout = Layout::loadString(c.text, "t", LayoutContext { dataFolder(), {} });
        // The error is read below, so a layout that loads by mistake must stop the test here.
        ASSERT_FALSE(layout);
        EXPECT_EQ(layout.error().domain(), Layout::errorDomain);
        EXPECT_EQ(layout.error().code(), c.code);
        // A search that may start only at position 0 tells whether the message begins with the
        // prefix. The rest of the wording, such as the parser's own text for malformed XML, is
        // left open.
        EXPECT_EQ(layout.error().message().rfind(c.prefix, 0), 0u) << layout.error().message();
    }
}

TEST_F(LayoutTest, RefusesUnknownClassAndPropertyInFiles)
{
    auto unknownClass = Layout::loadFile(dataFolder() / "unknown_class.layout");
    ASSERT_FALSE(unknownClass);
    // The message carries the file's name without its folder, and a layout loaded by name is
    // reported with its extension too.
    EXPECT_EQ(unknownClass.error().message(), "unknown_class.layout:3:5: unknown class \"Slidr\"");
    auto unknownProperty = Layout::loadNamed("unknown_property");
    ASSERT_FALSE(unknownProperty);
    EXPECT_EQ(unknownProperty.error().message(), "unknown_property.layout:4:13: class \"Button\" has no property \"colour\"");
    auto none = Layout::loadNamed("NoSuchLayout");
    ASSERT_FALSE(none);
    // A file that does not exist has its own code, apart from those for bad content.
    EXPECT_EQ(none.error().code(), Layout::NotFound);
}

TEST_F(LayoutTest, BuildsContainersFromTheirChildren)
{
    auto layout = Layout::loadString(R"(<layout>
  <View outlet="view" frame="0 0 400 300">
    <PopUpButton outlet="popup" frame="10 10 120 24" action="popupDidChange">
      <MenuItem title="A4" tag="1"/>
      <SeparatorMenuItem/>
      <MenuItem title="Letter" tag="2" enabled="false"/>
    </PopUpButton>
    <TabView outlet="tabs" frame="10 40 300 200" tabViewType="noTabs">
      <TabViewItem identifier="ssid" label="SSID"><TextField identifier="ssidField" frame="0 0 100 20"/></TabViewItem>
      <TabViewItem identifier="checkbox"><Button identifier="box" buttonType="checkBox" allowsMixedState="true" state="mixed"/></TabViewItem>
    </TabView>
    <ScrollView frame="0 0 100 100"><TableView outlet="table" frame="0 0 100 300">
      <TableColumn identifier="use" cell="checkBox" editable="true" width="20"/>
      <TableColumn identifier="name" title="Name" sortKey="name"/>
    </TableView></ScrollView>
    <Box outlet="box" title="Options" titleColor="#336699" frame="0 250 200 40"/>
  </View>
  <Menu outlet="menu" title="Main">
    <MenuItem title="Torvane"><Menu title="Torvane"><MenuItem title="Quit" keyEquivalent="q" action="quit"/></Menu></MenuItem>
  </Menu>
</layout>)",
        "containers");
    ASSERT_TRUE(layout) << layout.error();
    // The names come sorted, not in document order, which would start with view and popup. Outlets
    // from every depth are in one list, and identifiers such as ssidField are not part of it.
    EXPECT_EQ(layout->outletNames(), (std::vector<std::string> { "box", "menu", "popup", "table", "tabs", "view" }));

    std::shared_ptr<PopUpButton> popup;
    std::shared_ptr<TabView> tabs;
    std::shared_ptr<TableView> table;
    std::shared_ptr<Box> box;
    std::shared_ptr<Menu> menu;
    OutletBinder binder(*layout);
    // The type expected of each outlet comes from the pointer it is bound to. The outlet "view" is
    // left out on purpose of the list, and finish() still succeeds: an outlet nobody asks for is
    // no error.
    binder.bind("popup", popup).bind("tabs", tabs).bind("table", table).bind("box", box).bind("menu", menu);
    // The handlers do nothing but must be there, since finish() reports any action of the layout
    // that has none.
    binder.action("popupDidChange", [](UIObject&) { }).action("quit", [](UIObject&) { });
    ASSERT_TRUE(binder.finish());

    // The separator takes a place in the list with an empty title, so Letter is at index 2, not 1.
    EXPECT_EQ(popup->itemTitles(), (std::vector<std::string> { "A4", "", "Letter" }));
    // Neither the pop-up nor the tab view names a selection in the layout, so the first item of
    // each is selected.
    EXPECT_EQ(popup->titleOfSelectedItem(), "A4");
    EXPECT_EQ(tabs->numberOfItems(), 2u);
    EXPECT_EQ(tabs->selectedItem()->identifier(), "ssid");
    EXPECT_EQ(tabs->tabViewType(), TabViewType::NoTabsNoBorder);
    // This finds the button by its identifier inside the second tab, which is not the selected
    // one. The outlet of the same name is the Box, so the two kinds of name do not clash.
    auto* box2 = tabs->itemAt(1)->view()->findView<Button>("box");
    ASSERT_NE(box2, nullptr);
    EXPECT_EQ(box2->state(), ControlState::Mixed) << "the mixed state is allowed because the attribute came first";
    ASSERT_EQ(table->columns().size(), 2u);
    EXPECT_EQ(table->columns()[0]->cellKind(), CellKind::CheckBox);
    EXPECT_EQ(table->columns()[1]->sortKey(), "name");
    // The table is placed directly in the scroll view that encloses it in the layout.
    EXPECT_EQ(table->superview()->className(), "ScrollView");
    EXPECT_EQ(box->titleColor(), Color::rgb255(0x33, 0x66, 0x99));
    // A submenu has no line of its own in the dump; its items are indented below the item that
    // opens it.
    EXPECT_EQ(dumpMenu(*menu), "Menu \"Main\"\n  MenuItem=\"Torvane\"\n    MenuItem=\"Quit\"\n");
}

TEST_F(LayoutTest, BinderReportsMissingAndMistypedOutletsAndUnboundActions)
{
    auto layout = Layout::loadString("<layout>\n<View outlet=\"view\">\n  <Button outlet=\"next\" action=\"goNext\"/>\n</View>\n</layout>", "page");
    ASSERT_TRUE(layout) << layout.error();
    std::shared_ptr<View> view;
    std::shared_ptr<TextField> next;
    std::shared_ptr<Button> skip;
    OutletBinder binder(*layout);
    // The pointer types choose the faults: next is a Button in the layout but is asked for as a
    // TextField, and skip is not there at all. The action goNext is left unbound as the third
    // fault.
    binder.bind("view", view).bind("next", next).bind("skip", skip);
    auto result = binder.finish();
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error().code(), Layout::WrongOutletType);
    // All faults are gathered into one error, joined by semicolons, instead of stopping at the
    // first. The mistyped outlet is placed at its outlet attribute, column 11, and the action at
    // its own, column 25. An outlet that does not exist has no position, so only the layout's name
    // is given.
    EXPECT_EQ(result.error().message(),
        "page:3:11: outlet \"next\" is a \"Button\", not a \"TextField\"; page: no outlet \"skip\" (Button); "
        "page:3:25: action \"goNext\" is not bound by the owner");
    EXPECT_NE(view, nullptr) << "what could be bound is bound";
    // A mistyped outlet leaves the owner's pointer null and is not converted.
    EXPECT_EQ(next, nullptr);
}

TEST_F(LayoutTest, BoundActionRunsOnClick)
{
    auto layout = Layout::loadString("<layout><Button outlet=\"b\" action=\"go\"/><MenuItem outlet=\"m\" action=\"go\"/></layout>", "x");
    ASSERT_TRUE(layout);
    std::shared_ptr<Button> button;
    std::shared_ptr<MenuItem> item;
    std::vector<std::string> senders;
    OutletBinder binder(*layout);
    // One handler serves both objects that name the action, and the sender tells them apart.
    binder.bind("b", button).bind("m", item).action("go", [&](UIObject& sender) { senders.push_back(sender.className()); });
    ASSERT_TRUE(binder.finish());
    EXPECT_TRUE(button->performClick());
    EXPECT_TRUE(item->perform());
    EXPECT_EQ(senders, (std::vector<std::string> { "Button", "MenuItem" }));
}

class ArrowButton : public Button {
public:
    int arrowDirection = 0;
    // Registered below as the setter for the attribute of the same name, taking a whole number.
    void setArrowDirection(int direction) { arrowDirection = direction; }
};

TEST_F(LayoutTest, CustomClassesTakeTheirOwnAndInheritedProperties)
{
    // The class must be registered before the layout is read, or its element would be refused as
    // unknown. Naming "Button" as the base is what lets title and tag be given on the element
    // without registering them again.
    ClassRegistry::shared().add<ArrowButton>("ArrowButton", "Button").property("arrowDirection", &ArrowButton::setArrowDirection);
    auto layout = Layout::loadString(R"(<layout><ArrowButton outlet="next" arrowDirection="1" title="Next" tag="2"/></layout>)", "arrows");
    ASSERT_TRUE(layout) << layout.error();
    std::shared_ptr<ArrowButton> next;
    OutletBinder binder(*layout);
    ASSERT_TRUE(binder.bind("next", next).finish());
    EXPECT_EQ(next->arrowDirection, 1);
    EXPECT_EQ(next->title(), "Next");
    EXPECT_EQ(next->tag(), 2);
    EXPECT_EQ(next->className(), "ArrowButton");
    // The check follows the chain of bases up from Button as far as View, though only Button was
    // named at registration.
    EXPECT_TRUE(next->isKindOf("Button"));
    EXPECT_TRUE(next->isKindOf("View"));
    EXPECT_FALSE(next->isKindOf("TextField"));

    auto refused = Layout::loadString(R"(<layout><Button arrowDirection="1"/></layout>)", "arrows");
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().code(), Layout::UnknownProperty) << "a base class does not take its subclass's properties";
}

TEST_F(LayoutTest, ImagesAreReadBesideTheLayout)
{
    // The image is named without its extension and found as check.png in the context's folder; the
    // full file name is what name() returns below.
    auto layout = Layout::loadString(R"(<layout><ImageView outlet="i" image="check"/></layout>)", "img", LayoutContext { dataFolder(), {} });
    ASSERT_TRUE(layout) << layout.error();
    // outlet() is not tied to a type, so the cast gives null if the object is of another class,
    // and the assertion covers that and a missing image together.
    auto view = std::dynamic_pointer_cast<ImageView>(layout->outlet("i"));
    ASSERT_TRUE(view && view->image());
    EXPECT_EQ(view->image()->size(), (Size { 12, 10 }));
    EXPECT_EQ(view->image()->name(), "check.png");

    auto notImage = Image::fromFile(dataFolder() / "not_an_image.png");
    ASSERT_FALSE(notImage);
    // A file that is there but cannot be decoded and a file that is not there give different
    // codes.
    EXPECT_EQ(notImage.error().code(), Image::Unreadable);
    EXPECT_EQ(Image::fromFile(dataFolder() / "none.png").error().code(), Image::NotFound);
}

class PlainController : public ViewController {
public:
    using ViewController::ViewController;
    int loads = 0;

protected:
    void viewDidLoad() override { ++loads; }
};

TEST_F(LayoutTest, ViewControllerLoadsOnceAndKeepsItsError)
{
    PlainController empty;
    // The first call to view() loads the view, and the call on the next line gets the same one, so
    // the count stays at 1. With no layout name the controller makes an empty view with a zero
    // frame.
    ASSERT_TRUE(empty.view());
    EXPECT_EQ(empty.view()->frame(), Rect {});
    EXPECT_EQ(empty.loads, 1) << "the view loads once";

    PlainController withoutView("CheckPage");
    // view() can only return null, so the reason is kept and read from loadError(). viewDidLoad()
    // is not called when loading fails.
    EXPECT_EQ(withoutView.view(), nullptr);
    ASSERT_TRUE(withoutView.loadError());
    EXPECT_EQ(withoutView.loadError()->code(), Layout::MissingOutlet);
    EXPECT_EQ(withoutView.loads, 0);

    PlainController missing("NoSuchLayout");
    // Asking for the load directly returns the error itself, with no need to call view() first.
    auto result = missing.loadLayoutIfNeeded();
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error().code(), Layout::NotFound);
}

} // namespace
} // namespace platform::ui::test

namespace platform::ui::test {
namespace {

TEST_F(LayoutTest, NamedLayoutsComeFromTheBundleInTheUsersLanguage)
{
    // The process id in the folder's name keeps test runs at the same time out of each other's
    // files.
    auto root = std::filesystem::temp_directory_path() / ("viewkit-bundle-" + std::to_string(::getpid()));
    auto resources = root / "Pages.bundle" / "Contents" / "Resources";
    // This makes every folder above de.lproj as well, so the three files can be written straight
    // away.
    std::filesystem::create_directories(resources / "de.lproj");
    ASSERT_TRUE(File::writeAtomically(root / "Pages.bundle" / "Contents" / "Info.plist",
        R"(<?xml version="1.0" encoding="UTF-8"?><plist version="1.0"><dict><key>CFBundleIdentifier</key><string>test.viewkit.pages</string></dict></plist>)"));
    ASSERT_TRUE(File::writeAtomically(resources / "Greeting.layout", R"(<layout><TextField outlet="view" stringValue="Hello"/></layout>)"));
    // The German text goes into the language's folder, while the English one lies directly in
    // Resources, where it serves any language without a folder.
    ASSERT_TRUE(File::writeAtomically(resources / "de.lproj" / "Greeting.layout", R"(<layout><TextField outlet="view" stringValue="Hallo"/></layout>)"));
    auto bundle = Bundle::open(root / "Pages.bundle");
    ASSERT_TRUE(bundle) << bundle.error();

    struct Case {
        const char* language;
        const char* text;
    };
    // de-AT has no folder of its own and falls back to de.lproj; fr has none at all and gets the
    // file in Resources.
    for (const Case& c : { Case { "de-AT", "Hallo" }, Case { "fr", "Hello" } }) {
        SCOPED_TRACE(c.language);
        // The language must be set before the controller loads its view. A new controller is made
        // for each case, because one that has loaded keeps its view.
        Bundle::setPreferredLanguages(std::vector<std::string> { c.language });
        ViewController controller("Greeting", *bundle);
        // The outlet "view" is the text field itself, so the controller's view can be cast to it.
        // The plain pointer is used only while the controller lives.
        auto* field = dynamic_cast<TextField*>(controller.view().get());
        ASSERT_NE(field, nullptr) << (controller.loadError() ? controller.loadError()->describe() : "");
        EXPECT_EQ(field->stringValue(), c.text);
    }
    // The preference belongs to the class, not to this bundle, so it is cleared to keep the last
    // case's language from reaching later tests.
    Bundle::setPreferredLanguages(std::nullopt);
    std::filesystem::remove_all(root);
}

} // namespace
} // namespace platform::ui::test
