// The widget of each kind of view: how it is built, how it takes the view's state, and how a person's
// action on it goes back to the kit.
#include "GtkMirror.h"

#include "KitCanvas.h"

#include <platform/ui/BitmapImageRep.h>
#include <platform/ui/Box.h>
#include <platform/ui/Button.h>
#include <platform/ui/Image.h>
#include <platform/ui/ImageView.h>
#include <platform/ui/Matrix.h>
#include <platform/ui/PopUpButton.h>
#include <platform/ui/ProgressIndicator.h>
#include <platform/ui/ScrollView.h>
#include <platform/ui/SearchField.h>
#include <platform/ui/SecureTextField.h>
#include <platform/ui/SegmentedControl.h>
#include <platform/ui/Slider.h>
#include <platform/ui/Stepper.h>
#include <platform/ui/TabView.h>
#include <platform/ui/TabViewItem.h>
#include <platform/ui/TableColumn.h>
#include <platform/ui/OutlineView.h>
#include <platform/ui/TableView.h>
#include <platform/ui/TextField.h>
#include <platform/ui/TextView.h>
#include <platform/ui/WebView.h>

#include <algorithm>
#include <cmath>

namespace platform::ui::gtk {

namespace {

// Counts the SyncScope objects now alive. While it is above zero, the handlers that ask
// isSyncing() take a widget's change signal as the mirror's own doing and do not send it to the
// kit. It is a count and not a flag because scopes nest: updateWidget holds one while syncToggle,
// syncSegments or syncMatrixCells opens another, and a flag cleared by the inner scope would leave
// the rest of the update unguarded.
int g_syncDepth = 0;
// Only goes up, so a caller can keep an earlier value of widgetChanges() and compare it later to
// learn whether anything was noted in between.
std::uint64_t g_widgetChanges = 0;

// The three quarks are the keys under which a widget carries its kit object, its window and its
// kind name. The static local interns the string on the first call, so later lookups cost no
// string hashing.
GQuark objectQuark()
{
    static GQuark quark = g_quark_from_static_string("kit-object");
    return quark;
}

GQuark windowQuark()
{
    static GQuark quark = g_quark_from_static_string("kit-window");
    return quark;
}

GQuark kindQuark()
{
    static GQuark quark = g_quark_from_static_string("kit-kind");
    return quark;
}

// Gives null in three cases: the widget carries no kit object, the object has died since, or it is
// of another class than T. Handlers test the result for that reason. While the returned pointer
// lives, the object stays alive, even if the user event it receives drops the last other
// reference.
template <class T>
std::shared_ptr<T> kitAs(GtkWidget* widget)
{
    return std::dynamic_pointer_cast<T>(kitObjectOf(widget));
}

// Text in the kit font's size, in pixels (the kit's points are the screen's pixels).
PangoAttrList* fontAttributes(const Font& font)
{
    PangoAttrList* list = pango_attr_list_new();
    // An absolute size is in device units times PANGO_SCALE (1024), so a font of size 13 becomes
    // 13312. The plain size attribute would be read as points and scaled by the screen's
    // resolution. The list takes over each attribute inserted, so only the list itself has to be
    // released.
    pango_attr_list_insert(list, pango_attr_size_new_absolute(int(std::lround(font.size * PANGO_SCALE))));
    if (font.bold)
        pango_attr_list_insert(list, pango_attr_weight_new(PANGO_WEIGHT_BOLD));
    if (font.italic)
        pango_attr_list_insert(list, pango_attr_style_new(PANGO_STYLE_ITALIC));
    if (font.family != Font::systemFamily)
        pango_attr_list_insert(list, pango_attr_family_new(font.family.c_str()));
    return list;
}

void setLabelFont(GtkWidget* label, const Font& font)
{
    PangoAttrList* list = fontAttributes(font);
    gtk_label_set_attributes(GTK_LABEL(label), list);
    // The label keeps its own reference to the list, so the one made by fontAttributes is given up
    // here.
    pango_attr_list_unref(list);
}

// Makes text fit for Pango markup, both between tags and inside a quoted attribute: an ampersand,
// an angle bracket or a quote in a title would otherwise break the parse and the label would not
// take the text. The length is passed along because a string_view need not end in a null.
std::string escaped(std::string_view text)
{
    gchar* escaped = g_markup_escape_text(text.data(), gssize(text.size()));
    std::string out(escaped);
    g_free(escaped);
    return out;
}

// Each component is clamped to 0..1 before it is scaled, so it always prints as two hex digits:
// red 1, green 0.5, blue 0 gives 255, 128, 0 and the text "#ff8000". Alpha is not carried over.
std::string colorMarkup(const Color& color)
{
    char buffer[16];
    auto component = [](double value) { return int(std::lround(std::clamp(value, 0.0, 1.0) * 255)); };
    std::snprintf(buffer, sizeof buffer, "#%02x%02x%02x", component(color.red), component(color.green), component(color.blue));
    return buffer;
}

// The attributed text as Pango markup: runs of font, colour, underline and links.
std::string markupOf(const AttributedString& text)
{
    std::string out;
    const std::string& string = text.string();
    for (const auto& run : text.runs()) {
        // Start and length of a run count bytes of the UTF-8 string, not characters. Each run is
        // cut out first and escaped afterwards, since escaping lengthens the text and would shift
        // the offsets.
        std::string part = escaped(std::string_view(string).substr(run.start, run.length));
        const auto& attributes = run.attributes;
        std::string span;
        if (attributes.font) {
            // Sizes stay as the label's own attributes give them; a run changes weight and slant.
            if (attributes.font->bold)
                span += " weight=\"bold\"";
            if (attributes.font->italic)
                span += " style=\"italic\"";
        }
        if (attributes.color)
            span += " foreground=\"" + colorMarkup(*attributes.color) + "\"";
        // A link gets no underline attribute of its own here, as GTK styles links in a label
        // itself.
        if (attributes.underline && !attributes.link)
            span += " underline=\"single\"";
        if (!span.empty())
            part = "<span" + span + ">" + part + "</span>";
        // The link goes around the span, so the run's styling lies inside it. An empty target is
        // replaced by the run's own text, which is then what onLabelLink receives as its uri.
        if (attributes.link)
            part = "<a href=\"" + escaped(attributes.link->empty() ? std::string_view(string).substr(run.start, run.length) : std::string_view(*attributes.link))
                + "\">" + part + "</a>";
        out += part;
    }
    return out;
}

float xAlign(TextAlignment alignment)
{
    switch (alignment) {
    case TextAlignment::Right:
        return 1;
    case TextAlignment::Center:
        return 0.5f;
    default:
        return 0;
    }
}

// Returns a texture the caller must unref, or null when the image has no usable data. The image's
// own encoded bytes are preferred; without them the representation that best suits the longer side
// is encoded as PNG. For a 32 by 20 image that asks for one of size 32.
GdkTexture* textureOf(const Image& image)
{
    std::vector<std::uint8_t> bytes = image.bytes();
    if (bytes.empty()) {
        auto rep = image.bestRepresentation(std::max(image.size().width, image.size().height));
        if (!rep)
            return nullptr;
        bytes = rep->pngData();
    }
    GBytes* data = g_bytes_new(bytes.data(), bytes.size());
    // No error is asked for: bytes that GDK cannot decode give null, which callers handle like a
    // missing image.
    GdkTexture* texture = gdk_texture_new_from_bytes(data, nullptr);
    g_bytes_unref(data);
    return texture;
}

// Handlers. Each finds its kit object, sends the kit's own user event, then puts the widget back to what
// the kit holds, as the kit may refuse or change what the person did.

void syncToggle(GtkWidget* widget, const Button& button)
{
    // Both setters below can emit "toggled", which would come back through onCheckToggled as
    // another click. A mixed state is shown as inconsistent and not active.
    SyncScope sync;
    gtk_check_button_set_inconsistent(GTK_CHECK_BUTTON(widget), button.state() == ControlState::Mixed);
    gtk_check_button_set_active(GTK_CHECK_BUTTON(widget), button.state() == ControlState::On);
}

void onButtonClicked(GtkButton* widget, gpointer)
{
    if (auto button = kitAs<Button>(GTK_WIDGET(widget)))
        button->performClick();
}

// GTK has already flipped the check mark when this runs, so the kit is told of a click and the
// mark is then set from the kit's state. If the kit's state is still Off after the click, the box
// goes back to unchecked.
void onCheckToggled(GtkCheckButton* widget, gpointer)
{
    if (isSyncing())
        return;
    auto button = kitAs<Button>(GTK_WIDGET(widget));
    if (!button)
        return;
    // The radio group turning the others off is the kit's business.
    if (button->isRadio() && !gtk_check_button_get_active(widget)) {
        syncToggle(GTK_WIDGET(widget), *button);
        return;
    }
    button->performClick();
    syncToggle(GTK_WIDGET(widget), *button);
}

void onPopUpSelected(GObject* object, GParamSpec*, gpointer)
{
    if (isSyncing())
        return;
    auto popup = kitAs<PopUpButton>(GTK_WIDGET(object));
    if (!popup)
        return;
    // The position is also the kit's item index, because updateWidget fills the list with one
    // string for each of the kit's titles, in order. The invalid position, which means nothing is
    // selected, is not sent on.
    guint selected = gtk_drop_down_get_selected(GTK_DROP_DOWN(object));
    if (selected != GTK_INVALID_LIST_POSITION)
        popup->chooseItem(selected);
    SyncScope sync;
    // The kit is asked again after chooseItem, and having no selected item clears the drop-down.
    // The scope above keeps this write from coming back here as a new choice.
    auto index = popup->indexOfSelectedItem();
    gtk_drop_down_set_selected(GTK_DROP_DOWN(object), index ? guint(*index) : GTK_INVALID_LIST_POSITION);
}

void onEntryChanged(GtkEditable* editable, gpointer)
{
    if (isSyncing())
        return;
    auto field = kitAs<TextField>(GTK_WIDGET(editable));
    if (!field)
        return;
    // Copied at once, since the returned pointer belongs to the widget and may not outlast a
    // change made while the kit handles the text.
    std::string text = gtk_editable_get_text(editable);
    // When the kit takes the text the widget is left alone, because setting it again would move
    // the cursor under the person typing. Only when replaceText returns false is the kit's own
    // text put back.
    if (text == field->stringValue() || field->replaceText(text))
        return;
    SyncScope sync;
    gtk_editable_set_text(editable, field->stringValue().c_str());
}

void onEntryActivate(GtkWidget* widget, gpointer)
{
    if (auto field = kitAs<TextField>(widget))
        field->endEditing(TextMovement::Return);
}

// The return value decides whether GTK goes on to its default, which opens the uri in the
// desktop's handler. FALSE lets it do so when the kit did not handle the link. TRUE stops it, and
// that includes a label whose field is gone.
gboolean onLabelLink(GtkLabel* label, gchar* uri, gpointer)
{
    if (auto field = kitAs<TextField>(GTK_WIDGET(label))) {
        // The run's target, or its text for a link without one.
        if (!field->clickLink(uri))
            return FALSE;
    }
    return TRUE;
}

void onSliderChanged(GtkRange* range, gpointer)
{
    if (isSyncing())
        return;
    auto slider = kitAs<Slider>(GTK_WIDGET(range));
    if (!slider)
        return;
    slider->slideTo(gtk_range_get_value(range));
    SyncScope sync;
    // The kit's value can differ from the one dragged to, so the knob is moved to where the kit
    // says it is. Without the scope this would come back as a second slide.
    gtk_range_set_value(range, slider->doubleValue());
}

// The user data is the direction itself, non-null for up and null for down. Each arrow button
// carries the stepper as its kit object, so no parent has to be looked up.
void onStepperClicked(GtkButton* button, gpointer up)
{
    if (auto stepper = kitAs<Stepper>(GTK_WIDGET(button)))
        up ? stepper->stepUp() : stepper->stepDown();
}

// Matches the box's buttons to the control's segments by position. This relies on updateWidget
// adding and removing buttons only at the end, so that button n stays segment n. It stops at the
// first index for which the control has no segment.
void syncSegments(GtkWidget* box, SegmentedControl& control)
{
    SyncScope sync;
    std::size_t index = 0;
    for (GtkWidget* child = gtk_widget_get_first_child(box); child; child = gtk_widget_get_next_sibling(child), ++index) {
        auto* segment = control.segment(index);
        if (!segment)
            break;
        gtk_button_set_label(GTK_BUTTON(child), segment->label.c_str());
        gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(child), segment->selected);
        gtk_widget_set_sensitive(child, segment->enabled);
        gtk_widget_set_tooltip_text(child, segment->toolTip.empty() ? nullptr : segment->toolTip.c_str());
    }
}

void onSegmentClicked(GtkButton* button, gpointer index)
{
    if (isSyncing())
        return;
    auto control = kitAs<SegmentedControl>(GTK_WIDGET(button));
    if (!control)
        return;
    control->clickSegment(GPOINTER_TO_SIZE(index));
    // Every button is set again, not just the clicked one, since one click may change the
    // selection of the others. GTK has also flipped the clicked toggle by itself, and this brings
    // it back to the kit's state.
    syncSegments(gtk_widget_get_parent(GTK_WIDGET(button)), *control);
}

// The signal comes from the buffer, which carries no kit object, so the text widget is handed over
// as user data. The sync guard matters here: replacing a buffer's text deletes and then inserts,
// and the kit would otherwise be given the empty text in between.
void onTextViewChanged(GtkTextBuffer* buffer, gpointer view)
{
    if (isSyncing())
        return;
    auto text = kitAs<TextView>(GTK_WIDGET(view));
    if (!text)
        return;
    GtkTextIter start, end;
    gtk_text_buffer_get_bounds(buffer, &start, &end);
    gchar* all = gtk_text_buffer_get_text(buffer, &start, &end, FALSE);
    if (text->isEditable() && text->isEnabled())
        text->setStringValue(all);
    g_free(all);
}

void onStackPageChanged(GObject* stack, GParamSpec*, gpointer)
{
    if (isSyncing())
        return;
    auto tabs = kitAs<TabView>(GTK_WIDGET(stack));
    GtkWidget* visible = gtk_stack_get_visible_child(GTK_STACK(stack));
    if (!tabs || !visible)
        return;
    // The index is the number of pages before the visible one, so the third page gives 2.
    std::size_t index = 0;
    for (GtkWidget* page = gtk_widget_get_first_child(GTK_WIDGET(stack)); page && page != visible; page = gtk_widget_get_next_sibling(page))
        ++index;
    tabs->selectItemAt(index);
    // The delegate may refuse: the stack shows what the kit selected.
    SyncScope sync;
    auto selected = tabs->indexOfSelectedItem();
    std::size_t at = 0;
    for (GtkWidget* page = gtk_widget_get_first_child(GTK_WIDGET(stack)); page; page = gtk_widget_get_next_sibling(page), ++at)
        if (selected && at == *selected)
            gtk_stack_set_visible_child(GTK_STACK(stack), page);
}

void syncMatrixCells(GtkWidget* widget, const Matrix& matrix)
{
    SyncScope sync;
    std::size_t index = 0;
    // Pairs the canvas's children with the matrix's cells by position, as syncSegments does. The
    // size is checked on each step because a click can leave the matrix with fewer cells than the
    // canvas has widgets.
    for (GtkWidget* cell = gtk_widget_get_first_child(widget); cell; cell = gtk_widget_get_next_sibling(cell), ++index) {
        if (index >= matrix.cells().size())
            break;
        const auto& kitCell = *matrix.cells()[index];
        gtk_check_button_set_label(GTK_CHECK_BUTTON(cell), kitCell.title().c_str());
        // The check button's text is a label inside it, found as its last child. It is tested for
        // being a label because without one there is nothing to give the font to.
        if (GtkWidget* label = gtk_widget_get_last_child(cell); label && GTK_IS_LABEL(label))
            setLabelFont(label, matrix.font());
        gtk_check_button_set_active(GTK_CHECK_BUTTON(cell), kitCell.state() == ControlState::On);
        // A cell is usable only when both it and the whole matrix are enabled.
        gtk_widget_set_sensitive(cell, kitCell.isEnabled() && matrix.isEnabled());
        gtk_widget_set_tooltip_text(cell, kitCell.toolTip().empty() ? nullptr : kitCell.toolTip().c_str());
        kitCanvasPlace(cell, pixelFrame(matrix.cellFrame(index), matrix.frame().height));
    }
}

void onMatrixCellToggled(GtkCheckButton* cell, gpointer index)
{
    if (isSyncing())
        return;
    auto matrix = kitAs<Matrix>(GTK_WIDGET(cell));
    if (!matrix)
        return;
    // The cell that went off hears it first; the one turned on clicks the kit, which turns the others
    // off itself, and then every cell shows what the kit holds.
    if (!gtk_check_button_get_active(cell))
        return;
    // Cells are numbered row by row, so with 3 columns index 5 is row 1, column 2.
    std::size_t at = GPOINTER_TO_SIZE(index);
    matrix->clickCellAt(at / matrix->numberOfColumns(), at % matrix->numberOfColumns());
    // The click may have rebuilt the pane, and the matrix's widget with it.
    if (GtkWidget* cells = gtk_widget_get_parent(GTK_WIDGET(cell)))
        syncMatrixCells(cells, *matrix);
}

// Only the column's identifier is kept on the button, not a pointer to the column, so a header
// whose column has since gone still holds a valid string.
void onTableHeader(GtkButton* button, gpointer)
{
    auto table = kitAs<TableView>(GTK_WIDGET(button));
    const char* column = static_cast<const char*>(g_object_get_data(G_OBJECT(button), "kit-column"));
    if (table && column)
        table->clickColumnHeader(column);
}

void onTableCheck(GtkCheckButton* check, gpointer row)
{
    if (isSyncing())
        return;
    auto table = kitAs<TableView>(GTK_WIDGET(check));
    const char* column = static_cast<const char*>(g_object_get_data(G_OBJECT(check), "kit-column"));
    if (!table || !column)
        return;
    // The row travels as the pointer's value, so row 0 is a null pointer. That is why only the
    // table and the column are tested above and never the row.
    table->clickCell(GPOINTER_TO_SIZE(row), column);
}

void onTableRowPressed(GtkGestureClick* gesture, int, double, double, gpointer row)
{
    // The gesture sits on the text cell, and the widget it belongs to must itself carry the table.
    // fillTable therefore sets the kit object on the label too, even where the label is wrapped
    // for an outline.
    GtkWidget* cell = gtk_event_controller_get_widget(GTK_EVENT_CONTROLLER(gesture));
    if (auto table = kitAs<TableView>(cell))
        table->clickRow(std::size_t(GPOINTER_TO_SIZE(row)));
}

void onOutlineDisclosure(GtkButton* button, gpointer row)
{
    if (auto outline = kitAs<OutlineView>(GTK_WIDGET(button)))
        outline->clickDisclosure(GPOINTER_TO_SIZE(row));
}

// A text cell: styled text as markup, anything else as its text.
GtkWidget* tableTextCell(const Value& value, const Font& font)
{
    // The new label has a floating reference, which the grid or the outline's box takes over when
    // the cell is added.
    GtkWidget* cell = gtk_label_new(nullptr);
    if (auto styled = attributedStringOf(value))
        gtk_label_set_markup(GTK_LABEL(cell), markupOf(*styled).c_str());
    else
        gtk_label_set_text(GTK_LABEL(cell), value.toString().c_str());
    gtk_label_set_xalign(GTK_LABEL(cell), 0);
    gtk_label_set_ellipsize(GTK_LABEL(cell), PANGO_ELLIPSIZE_END);
    setLabelFont(cell, font);
    return cell;
}

// The tree column's cell of an outline row: indented by its level, with a disclosure button where the
// row opens.
GtkWidget* outlineTreeCell(OutlineView& outline, std::size_t row, GtkWidget* text)
{
    GtkWidget* box = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 2);
    // Each level indents by 16 pixels: level 2 gives 32. A negative level is treated as 0, as a
    // margin cannot be negative.
    gtk_widget_set_margin_start(box, int(16 * std::max<std::int64_t>(outline.levelForRow(row), 0)));
    const auto item = outline.itemAtRow(row);
    if (outline.isExpandable(item)) {
        GtkWidget* disclosure = gtk_button_new_with_label(outline.isItemExpanded(item) ? "\u25be" : "\u25b8");
        gtk_widget_add_css_class(disclosure, "flat");
        gtk_widget_add_css_class(disclosure, "kit-disclosure");
        setKitObject(disclosure, outline.shared_from_this());
        // The row is fixed when the cell is built. Once rows open, close or move it no longer
        // fits, and fillTable has to build the cells anew.
        g_signal_connect(disclosure, "clicked", G_CALLBACK(onOutlineDisclosure), GSIZE_TO_POINTER(row));
        gtk_box_append(GTK_BOX(box), disclosure);
    }
    gtk_widget_set_hexpand(text, true);
    gtk_box_append(GTK_BOX(box), text);
    return box;
}

// A button's label in the kit's font; a button with only an image shows the image.
void setButtonContent(GtkWidget* widget, const Button& button)
{
    // An image together with a title shows the title, unless the position is ImageOnly. If no
    // texture can be made from the image, the code falls through to the title, so the button is
    // not left without content.
    if (button.image() && (button.imagePosition() == ImagePosition::ImageOnly || button.title().empty())) {
        if (GdkTexture* texture = textureOf(*button.image())) {
            GtkWidget* picture = gtk_picture_new_for_paintable(GDK_PAINTABLE(texture));
            g_object_unref(texture);
            gtk_button_set_child(GTK_BUTTON(widget), picture);
            // With the image as its child the button has no text of its own, so the title is kept
            // on it as data. The copy belongs to the widget and is freed with it.
            g_object_set_data_full(G_OBJECT(widget), "kit-image-title", g_strdup(button.title().c_str()), g_free);
            return;
        }
    }
    gtk_button_set_label(GTK_BUTTON(widget), button.title().c_str());
    if (GtkWidget* label = gtk_button_get_child(GTK_BUTTON(widget)); label && GTK_IS_LABEL(label))
        setLabelFont(label, button.font());
}

// Empties the grid and builds every cell again from the table, so row numbers and column names
// held by the old cells go with them. Nothing is reused from one update to the next, and the work
// grows with rows times visible columns.
void fillTable(Node& node, TableView& table)
{
    GtkWidget* grid = node.part;
    while (GtkWidget* child = gtk_widget_get_first_child(grid))
        gtk_grid_remove(GTK_GRID(grid), child);
    auto owner = table.shared_from_this();
    auto* outline = dynamic_cast<OutlineView*>(&table);
    const TableColumn* treeColumn = outline ? outline->outlineTableColumn() : nullptr;
    // With a header, grid row 0 holds the titles and the table's row 4 lands in grid row 5.
    // Without one it stays in row 4.
    const int firstRow = table.showsHeader() ? 1 : 0;
    // Counts only the columns that are shown, so hidden ones leave no gap: with the second of
    // three hidden, the first and third take grid columns 0 and 1.
    int column = 0;
    for (const auto& tableColumn : table.columns()) {
        if (tableColumn->isHidden())
            continue;
        if (table.showsHeader()) {
            std::string title = tableColumn->title();
            for (const auto& sort : table.sortDescriptors())
                if (tableColumn->sortKey() && sort.key == *tableColumn->sortKey())
                    title += sort.ascending ? " \u25b4" : " \u25be";
            GtkWidget* header = gtk_button_new_with_label(title.c_str());
            gtk_widget_add_css_class(header, "kit-table-header");
            gtk_widget_set_size_request(header, int(std::lround(tableColumn->width())), -1);
            setKitObject(header, owner);
            g_object_set_data_full(G_OBJECT(header), "kit-column", g_strdup(tableColumn->identifier().c_str()), g_free);
            g_signal_connect(header, "clicked", G_CALLBACK(onTableHeader), nullptr);
            gtk_grid_attach(GTK_GRID(grid), header, column, 0, 1, 1);
        }
        for (std::size_t row = 0; row < table.numberOfRows(); ++row) {
            Value value = table.objectValue(*tableColumn, row);
            GtkWidget* cell;
            if (tableColumn->cellKind() == CellKind::CheckBox) {
                cell = gtk_check_button_new();
                // Set before "toggled" is connected, so filling in the value does not reach
                // onTableCheck as a click.
                gtk_check_button_set_active(GTK_CHECK_BUTTON(cell), value.toInteger() != 0);
                g_object_set_data_full(G_OBJECT(cell), "kit-column", g_strdup(tableColumn->identifier().c_str()), g_free);
                g_signal_connect(cell, "toggled", G_CALLBACK(onTableCheck), GSIZE_TO_POINTER(row));
            } else {
                cell = tableTextCell(value, table.font());
                GtkGesture* click = gtk_gesture_click_new();
                g_signal_connect(click, "pressed", G_CALLBACK(onTableRowPressed), GSIZE_TO_POINTER(row));
                gtk_widget_add_controller(cell, GTK_EVENT_CONTROLLER(click));
                if (outline && tableColumn.get() == treeColumn) {
                    // The label must get the kit object before it is wrapped. From here on the
                    // variable holds the box, and the call after the branch marks only that box,
                    // while the click gesture stays on the label.
                    setKitObject(cell, owner);
                    cell = outlineTreeCell(*outline, row, cell);
                }
            }
            setKitObject(cell, owner);
            if (table.selectedRowIndexes().contains(row))
                gtk_widget_add_css_class(cell, "kit-selected-row");
            // This is a minimum and not a fixed width. The header asks for the same rounded width,
            // so the two agree.
            gtk_widget_set_size_request(cell, int(std::lround(tableColumn->width())), -1);
            gtk_grid_attach(GTK_GRID(grid), cell, column, int(row) + firstRow, 1, 1);
        }
        ++column;
    }
}

} // namespace

bool isSyncing() { return g_syncDepth > 0; }
std::uint64_t widgetChanges() { return g_widgetChanges; }
void noteWidgetChange() { ++g_widgetChanges; }
SyncScope::SyncScope() { ++g_syncDepth; }
SyncScope::~SyncScope() { --g_syncDepth; }

std::shared_ptr<UIObject> kitObjectOf(GtkWidget* widget)
{
    // The widget holds the kit object weakly, so a widget still on screen does not keep a closed
    // view alive. Once the view is gone this returns null, as it does for a widget that was never
    // given one.
    auto* weak = static_cast<std::weak_ptr<UIObject>*>(g_object_get_qdata(G_OBJECT(widget), objectQuark()));
    return weak ? weak->lock() : nullptr;
}

// The weak pointer lives on the heap and belongs to the widget: GLib runs the deleter when the
// widget is finalized or when another object is set under the same key. Calling this again is
// therefore fine and leaks nothing.
void setKitObject(GtkWidget* widget, const std::shared_ptr<UIObject>& object)
{
    g_object_set_qdata_full(G_OBJECT(widget), objectQuark(), new std::weak_ptr<UIObject>(object),
        [](gpointer data) { delete static_cast<std::weak_ptr<UIObject>*>(data); });
}

// The window is looked up from the widget's root each time and not stored on every widget. A
// widget that is in no window yet has no root and gives null.
std::shared_ptr<UIObject> kitWindowOf(GtkWidget* widget)
{
    GtkRoot* root = gtk_widget_get_root(widget);
    if (!root)
        return nullptr;
    auto* weak = static_cast<std::weak_ptr<UIObject>*>(g_object_get_qdata(G_OBJECT(root), windowQuark()));
    return weak ? weak->lock() : nullptr;
}

void setKitWindow(GtkWidget* gtkWindow, const std::shared_ptr<UIObject>& window)
{
    g_object_set_qdata_full(G_OBJECT(gtkWindow), windowQuark(), new std::weak_ptr<UIObject>(window),
        [](gpointer data) { delete static_cast<std::weak_ptr<UIObject>*>(data); });
}

const char* shownKindOf(GtkWidget* widget) { return static_cast<const char*>(g_object_get_qdata(G_OBJECT(widget), kindQuark())); }
// Stores the pointer without copying or freeing it, so the name must outlive the widget. The
// callers here pass string literals. A widget that was never marked gives null from shownKindOf.
void setShownKind(GtkWidget* widget, const char* kind) { g_object_set_qdata(G_OBJECT(widget), kindQuark(), const_cast<char*>(kind)); }

// Picks the widget from the view's class and, for some classes, from its present state: an
// indicator's style, a field's editability, a button's type. The same view can thus need another
// kind later, while updateWidget goes on using the node's kind as it was built. An OutlineView
// counts as a table and is told apart in fillTable.
WidgetKind widgetKindFor(const View& view)
{
    if (dynamic_cast<const WebView*>(&view))
        return WidgetKind::Web;
    if (dynamic_cast<const TabView*>(&view))
        return WidgetKind::TabView;
    if (dynamic_cast<const TableView*>(&view))
        return WidgetKind::Table;
    if (dynamic_cast<const ScrollView*>(&view))
        return WidgetKind::ScrollView;
    if (dynamic_cast<const Box*>(&view))
        return WidgetKind::Box;
    if (dynamic_cast<const PopUpButton*>(&view))
        return WidgetKind::PopUp;
    if (dynamic_cast<const SegmentedControl*>(&view))
        return WidgetKind::Segmented;
    if (dynamic_cast<const Slider*>(&view))
        return WidgetKind::Slider;
    if (dynamic_cast<const Stepper*>(&view))
        return WidgetKind::Stepper;
    if (auto* progress = dynamic_cast<const ProgressIndicator*>(&view))
        return progress->style() == ProgressStyle::Spinning ? WidgetKind::Spinner : WidgetKind::ProgressBar;
    if (dynamic_cast<const ImageView*>(&view))
        return WidgetKind::Image;
    if (dynamic_cast<const TextView*>(&view))
        return WidgetKind::TextView;
    if (auto* field = dynamic_cast<const TextField*>(&view)) {
        // Asked before editability, so a secure field that cannot be edited keeps its password
        // entry and does not become a label showing its text. A search field that cannot be edited
        // does become a label.
        if (dynamic_cast<const SecureTextField*>(&view))
            return WidgetKind::SecureEntry;
        if (!field->isEditable())
            return WidgetKind::Label;
        return dynamic_cast<const SearchField*>(&view) ? WidgetKind::SearchEntry : WidgetKind::Entry;
    }
    if (auto* button = dynamic_cast<const Button*>(&view))
        return button->isCheckBox() ? WidgetKind::CheckBox : button->isRadio() ? WidgetKind::Radio : WidgetKind::PushButton;
    if (dynamic_cast<const Matrix*>(&view))
        return WidgetKind::Matrix;
    return WidgetKind::Canvas;
}

// Puts the view's state into one text, so that a change can be found by comparing strings.
// updateWidget stores it on the node as the state the widget now shows. A property that
// updateWidget draws but this text lacks would not count as a difference.
std::string kitSignature(const View& view)
{
    ViewDescription description;
    view.describe(description);
    std::string signature = description.joined();
    for (const auto& line : description.lines())
        signature += "\n" + line;
    if (auto* control = dynamic_cast<const Control*>(&view)) {
        // Fonts and alignment are not in every dump, but change what is drawn.
        signature += "\nfont=" + control->font().family + " " + formatNumber(control->font().size) + (control->font().bold ? "b" : "");
        signature += " align=" + std::to_string(int(control->alignment()));
        signature += " text=" + control->attributedStringValue().describe();
    }
    // syncMatrixCells puts each cell's tool tip on its widget, so the tips are part of what is
    // shown and must count as a change.
    if (auto* matrix = dynamic_cast<const Matrix*>(&view))
        for (const auto& cell : matrix->cells())
            signature += "\ntip=" + cell->toolTip();
    return signature;
}

// Lists the views that get nodes of their own beneath this one. A tab view gives the pages of all
// its items, not just the selected one, and passes over items without a view. A control gives
// none, even if it has subviews, since its widget or its canvas drawing stands for the whole of
// it.
std::vector<std::shared_ptr<View>> shownChildren(const View& view)
{
    if (auto* tabs = dynamic_cast<const TabView*>(&view)) {
        std::vector<std::shared_ptr<View>> pages;
        for (const auto& item : tabs->items())
            if (item->view())
                pages.push_back(item->view());
        return pages;
    }
    if (auto* scroll = dynamic_cast<const ScrollView*>(&view)) {
        if (scroll->documentView())
            return { scroll->documentView() };
        return {};
    }
    if (dynamic_cast<const Control*>(&view) || dynamic_cast<const WebView*>(&view) || dynamic_cast<const ProgressIndicator*>(&view))
        return {};
    return view.subviews();
}

// Creates the widget and connects its signals but gives it almost none of the view's state, which
// updateWidget does afterwards under a SyncScope. Where the signal comes from an inner widget,
// that widget gets the kit object as well, because handlers look it up on the widget that sent the
// signal.
void buildWidget(Node& node, Window&)
{
    View& view = *node.view;
    auto object = view.shared_from_this();
    GtkWidget* widget = nullptr;
    const char* kind = "View";
    switch (node.kind) {
    case WidgetKind::Canvas:
        widget = node.canvas = kitCanvasNew();
        // A plain view draws its own content under its subviews' widgets; a control of a page's own has
        // no widget of GTK's, so it is drawn whole, subviews and all.
        kitCanvasSetDrawnView(widget, &view, dynamic_cast<Control*>(&view) != nullptr);
        break;
    case WidgetKind::Matrix:
        kind = "Matrix";
        // node.canvas stays unset here: the cells are real check buttons, so no view is drawn on
        // this canvas and ~Node has no drawn view to clear.
        widget = kitCanvasNew();
        break;
    case WidgetKind::Box:
        kind = "Box";
        widget = node.canvas = kitCanvasNew();
        gtk_widget_add_css_class(widget, "kit-box");
        node.part = gtk_label_new("");
        gtk_widget_add_css_class(node.part, "kit-box-title");
        // Parented directly, as the canvas is a plain widget and not a GTK container with a call
        // for adding children. The same goes for the stack and switcher of a tab view and for a
        // matrix's cells.
        gtk_widget_set_parent(node.part, widget);
        break;
    case WidgetKind::TabView:
        kind = "TabView";
        widget = node.canvas = kitCanvasNew();
        node.part = gtk_stack_new();
        setKitObject(node.part, object);
        g_signal_connect(node.part, "notify::visible-child", G_CALLBACK(onStackPageChanged), nullptr);
        gtk_widget_set_parent(node.part, widget);
        // Tabs a person clicks, over the top of the pages as the kit's frames leave no room of their own.
        if (static_cast<TabView&>(view).tabViewType() != TabViewType::NoTabsNoBorder && static_cast<TabView&>(view).tabViewType() != TabViewType::NoTabsLineBorder
            && static_cast<TabView&>(view).tabViewType() != TabViewType::NoTabsBezelBorder) {
            GtkWidget* switcher = gtk_stack_switcher_new();
            gtk_stack_switcher_set_stack(GTK_STACK_SWITCHER(switcher), GTK_STACK(node.part));
            gtk_widget_set_parent(switcher, widget);
            g_object_set_data(G_OBJECT(widget), "kit-tab-switcher", switcher);
        }
        break;
    case WidgetKind::ScrollView:
        kind = "ScrollView";
        widget = gtk_scrolled_window_new();
        break;
    case WidgetKind::PushButton:
        kind = "Button";
        widget = gtk_button_new();
        g_signal_connect(widget, "clicked", G_CALLBACK(onButtonClicked), nullptr);
        break;
    case WidgetKind::CheckBox:
    case WidgetKind::Radio:
        kind = "Button";
        widget = gtk_check_button_new();
        g_signal_connect(widget, "toggled", G_CALLBACK(onCheckToggled), nullptr);
        break;
    case WidgetKind::PopUp: {
        kind = "PopUpButton";
        GtkStringList* list = gtk_string_list_new(nullptr);
        // The drop-down takes over the list's reference, so it is not released here. The empty
        // list stands until updateWidget sets the titles.
        widget = gtk_drop_down_new(G_LIST_MODEL(list), nullptr);
        g_signal_connect(widget, "notify::selected", G_CALLBACK(onPopUpSelected), nullptr);
        // Its list opens flush under it, without the arrow, whose band no compositor draws otherwise.
        for (GtkWidget* child = gtk_widget_get_first_child(widget); child; child = gtk_widget_get_next_sibling(child))
            if (GTK_IS_POPOVER(child))
                gtk_popover_set_has_arrow(GTK_POPOVER(child), FALSE);
        break;
    }
    case WidgetKind::Label:
        kind = "TextField";
        widget = gtk_label_new("");
        g_signal_connect(widget, "activate-link", G_CALLBACK(onLabelLink), nullptr);
        break;
    case WidgetKind::Entry:
    case WidgetKind::SecureEntry:
    case WidgetKind::SearchEntry:
        kind = "TextField";
        widget = node.kind == WidgetKind::SecureEntry ? gtk_password_entry_new()
            : node.kind == WidgetKind::SearchEntry    ? gtk_search_entry_new()
                                                      : gtk_entry_new();
        g_signal_connect(widget, "changed", G_CALLBACK(onEntryChanged), nullptr);
        g_signal_connect(widget, "activate", G_CALLBACK(onEntryActivate), nullptr);
        break;
    case WidgetKind::Image:
        kind = "ImageView";
        widget = gtk_picture_new();
        break;
    case WidgetKind::ProgressBar:
        kind = "ProgressIndicator";
        widget = gtk_progress_bar_new();
        break;
    case WidgetKind::Spinner:
        kind = "ProgressIndicator";
        // In a box of the kit's frame: the spinner turns with its drawing, and its turned bounds are not
        // where the kit placed it.
        widget = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 0);
        node.part = gtk_spinner_new();
        gtk_widget_set_hexpand(node.part, TRUE);
        gtk_widget_set_vexpand(node.part, TRUE);
        gtk_box_append(GTK_BOX(widget), node.part);
        break;
    case WidgetKind::Slider:
        kind = "Slider";
        // The range 0 to 1 only serves to create the scale. updateWidget sets the slider's real
        // limits before its value.
        widget = gtk_scale_new_with_range(GTK_ORIENTATION_HORIZONTAL, 0, 1, 0.01);
        g_signal_connect(widget, "value-changed", G_CALLBACK(onSliderChanged), nullptr);
        break;
    case WidgetKind::Stepper: {
        kind = "Stepper";
        widget = gtk_box_new(GTK_ORIENTATION_VERTICAL, 0);
        // Up comes first, as a vertical box stacks its children from the top.
        for (bool up : { true, false }) {
            GtkWidget* arrow = gtk_button_new_from_icon_name(up ? "pan-up-symbolic" : "pan-down-symbolic");
            gtk_widget_add_css_class(arrow, "kit-stepper-arrow");
            gtk_widget_set_vexpand(arrow, TRUE);
            setKitObject(arrow, object);
            g_signal_connect(arrow, "clicked", G_CALLBACK(onStepperClicked), GINT_TO_POINTER(up));
            gtk_box_append(GTK_BOX(widget), arrow);
        }
        break;
    }
    case WidgetKind::Segmented:
        kind = "SegmentedControl";
        widget = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 0);
        gtk_widget_add_css_class(widget, "linked");
        break;
    case WidgetKind::TextView:
        kind = "TextView";
        widget = gtk_scrolled_window_new();
        // The kit's scroll view around it scrolls it; a scroll bar of its own would ask for a height the
        // kit's frame (a text view sized to its text) does not give it.
        gtk_scrolled_window_set_policy(GTK_SCROLLED_WINDOW(widget), GTK_POLICY_NEVER, GTK_POLICY_EXTERNAL);
        node.part = gtk_text_view_new();
        gtk_text_view_set_wrap_mode(GTK_TEXT_VIEW(node.part), GTK_WRAP_WORD_CHAR);
        setKitObject(node.part, object);
        g_signal_connect(gtk_text_view_get_buffer(GTK_TEXT_VIEW(node.part)), "changed", G_CALLBACK(onTextViewChanged), node.part);
        gtk_scrolled_window_set_child(GTK_SCROLLED_WINDOW(widget), node.part);
        break;
    case WidgetKind::Table:
        kind = dynamic_cast<OutlineView*>(&view) ? "OutlineView" : "TableView";
        widget = gtk_scrolled_window_new();
        // A list shows where it ends, below its last row too.
        gtk_scrolled_window_set_has_frame(GTK_SCROLLED_WINDOW(widget), TRUE);
        gtk_widget_add_css_class(widget, "kit-table");
        node.part = gtk_grid_new();
        gtk_scrolled_window_set_child(GTK_SCROLLED_WINDOW(widget), node.part);
        break;
    case WidgetKind::Web:
        kind = "WebView";
        attachWebView(node);
        widget = node.widget;
        break;
    }
    node.widget = widget;
    // A new widget's reference is floating, and a parent would otherwise take it as its own.
    // Sinking it gives the node a reference that lasts when the widget is taken out of its parent.
    // ~Node releases it.
    g_object_ref_sink(widget);
    setKitObject(widget, object);
    setShownKind(widget, kind);
}

// Brings the widget to the view's present state. The scope covers the whole function, so none of
// the setters below is mistaken for a person's action. It can be called again at any time: texts
// are compared before they are replaced where a cursor is at stake, and lists of children are only
// grown or cut at the end.
void updateWidget(Node& node, const std::string& signature)
{
    SyncScope sync;
    View& view = *node.view;
    GtkWidget* widget = node.widget;
    // Changes of what the outline shows count; a moving progress bar or a new picture do not, so a
    // page that animates still counts as drawn once its layout was painted.
    switch (node.kind) {
    case WidgetKind::ProgressBar:
    case WidgetKind::Spinner:
    case WidgetKind::Image:
    case WidgetKind::Slider:
    case WidgetKind::Stepper:
    case WidgetKind::TextView:
    case WidgetKind::Table:
    case WidgetKind::Canvas:
    case WidgetKind::Web:
        break;
    default:
        noteWidgetChange();
    }
    gtk_widget_set_tooltip_text(widget, view.toolTip().empty() ? nullptr : view.toolTip().c_str());
    auto* control = dynamic_cast<Control*>(&view);
    // Compared first so that a change is counted only when there is one. This also counts for the
    // kinds left out above, such as a slider that becomes disabled.
    if (control && bool(gtk_widget_get_sensitive(widget)) != control->isEnabled()) {
        gtk_widget_set_sensitive(widget, control->isEnabled());
        noteWidgetChange();
    }
    switch (node.kind) {
    case WidgetKind::Canvas:
        gtk_widget_queue_draw(widget);
        break;
    case WidgetKind::Box: {
        auto& box = static_cast<Box&>(view);
        bool titled = box.titlePosition() != TitlePosition::NoTitle && !box.title().empty();
        gtk_label_set_text(GTK_LABEL(node.part), box.title().c_str());
        setLabelFont(node.part, box.titleFont());
        gtk_widget_set_visible(node.part, titled);
        if (box.boxType() == BoxType::Separator)
            gtk_widget_add_css_class(widget, "kit-separator");
        else
            gtk_widget_remove_css_class(widget, "kit-separator");
        break;
    }
    case WidgetKind::TabView: {
        auto& tabs = static_cast<TabView&>(view);
        for (const auto& child : node.children)
            for (const auto& item : tabs.items())
                if (item->view().get() == child->view && gtk_widget_get_parent(child->widget) == node.part)
                    gtk_stack_page_set_title(gtk_stack_get_page(GTK_STACK(node.part), child->widget), item->label().c_str());
        if (auto* item = tabs.selectedItem(); item && item->view())
            for (const auto& child : node.children)
                if (child->view == item->view().get())
                    gtk_stack_set_visible_child(GTK_STACK(node.part), child->widget);
        break;
    }
    case WidgetKind::ScrollView: {
        auto& scroll = static_cast<ScrollView&>(view);
        gtk_scrolled_window_set_policy(GTK_SCROLLED_WINDOW(widget), scroll.hasHorizontalScroller() ? GTK_POLICY_AUTOMATIC : GTK_POLICY_NEVER,
            scroll.hasVerticalScroller() ? GTK_POLICY_AUTOMATIC : GTK_POLICY_NEVER);
        break;
    }
    case WidgetKind::PushButton:
        setButtonContent(widget, static_cast<Button&>(view));
        break;
    case WidgetKind::CheckBox:
    case WidgetKind::Radio: {
        auto& button = static_cast<Button&>(view);
        gtk_check_button_set_label(GTK_CHECK_BUTTON(widget), button.title().c_str());
        if (GtkWidget* label = gtk_widget_get_last_child(widget); label && GTK_IS_LABEL(label))
            setLabelFont(label, button.font());
        syncToggle(widget, button);
        break;
    }
    case WidgetKind::PopUp: {
        auto& popup = static_cast<PopUpButton&>(view);
        auto titles = popup.itemTitles();
        for (auto& title : titles)
            title = PopUpButton::shownTitle(title);
        std::vector<const char*> strings;
        for (const auto& title : titles)
            strings.push_back(title.c_str());
        strings.push_back(nullptr);
        // The drop-down copies nothing from the titles, but the string list does, so the vector
        // and its pointers may go at the end of this block. The array must end in a null pointer.
        GtkStringList* list = gtk_string_list_new(strings.data());
        gtk_drop_down_set_model(GTK_DROP_DOWN(widget), G_LIST_MODEL(list));
        // Setting the model adds a reference, unlike gtk_drop_down_new, which takes the caller's.
        // So this one has to be released.
        g_object_unref(list);
        auto index = popup.indexOfSelectedItem();
        // Set after the model, because a new model resets the selection.
        gtk_drop_down_set_selected(GTK_DROP_DOWN(widget), index ? guint(*index) : GTK_INVALID_LIST_POSITION);
        break;
    }
    case WidgetKind::Label: {
        auto& field = static_cast<TextField&>(view);
        const auto& text = field.attributedStringValue();
        const auto& runs = text.runs();
        // Without links or colour, and with one run at most, the string goes in as it is and needs
        // no escaping. The font of that run is given to the whole label below.
        if (text.links().empty() && runs.size() <= 1 && (runs.empty() || !runs.front().attributes.color)) {
            gtk_label_set_text(GTK_LABEL(widget), text.string().c_str());
        } else {
            gtk_label_set_markup(GTK_LABEL(widget), markupOf(text).c_str());
        }
        // The text's own font where it has one: a caption shrunk to fit its field is drawn at that size.
        setLabelFont(widget, !runs.empty() && runs.front().attributes.font ? *runs.front().attributes.font : field.font());
        gtk_label_set_wrap(GTK_LABEL(widget), TRUE);
        gtk_label_set_wrap_mode(GTK_LABEL(widget), PANGO_WRAP_WORD_CHAR);
        // A selectable label would take the focus and show itself selected when its window opens.
        gtk_label_set_selectable(GTK_LABEL(widget), FALSE);
        gtk_label_set_xalign(GTK_LABEL(widget), xAlign(field.alignment()));
        // Text starts at the top of the frame instead of in its middle when the frame is taller
        // than the text.
        gtk_label_set_yalign(GTK_LABEL(widget), 0);
        gtk_label_set_justify(GTK_LABEL(widget), field.alignment() == TextAlignment::Center ? GTK_JUSTIFY_CENTER
                : field.alignment() == TextAlignment::Right                               ? GTK_JUSTIFY_RIGHT
                                                                                          : GTK_JUSTIFY_LEFT);
        gtk_widget_set_opacity(widget, field.alphaValue());
        break;
    }
    case WidgetKind::Entry:
    case WidgetKind::SecureEntry:
    case WidgetKind::SearchEntry: {
        auto& field = static_cast<TextField&>(view);
        // Written only when it differs. While a person types, the widget already holds the kit's
        // text, and setting it again would move the cursor.
        if (field.stringValue() != gtk_editable_get_text(GTK_EDITABLE(widget)))
            gtk_editable_set_text(GTK_EDITABLE(widget), field.stringValue().c_str());
        gtk_editable_set_alignment(GTK_EDITABLE(widget), xAlign(field.alignment()));
        // In GTK 4 the password and search entries are not GtkEntry widgets, so the cast holds for
        // the plain entry alone.
        if (node.kind == WidgetKind::Entry)
            gtk_entry_set_placeholder_text(GTK_ENTRY(widget), field.placeholder().empty() ? nullptr : field.placeholder().c_str());
        gtk_widget_set_opacity(widget, field.alphaValue());
        break;
    }
    case WidgetKind::Image: {
        auto& image = static_cast<ImageView&>(view);
        GdkTexture* texture = image.image() ? textureOf(*image.image()) : nullptr;
        // The picture takes its own reference, so ours is dropped just after. A null texture
        // clears a picture shown before.
        gtk_picture_set_paintable(GTK_PICTURE(widget), texture ? GDK_PAINTABLE(texture) : nullptr);
        if (texture)
            g_object_unref(texture);
        gtk_picture_set_can_shrink(GTK_PICTURE(widget), TRUE);
        // Independent axes stretch the picture to fill the frame, up-or-down scaling keeps its
        // shape and may enlarge it, and the remaining modes keep its shape and only shrink it.
        gtk_picture_set_content_fit(GTK_PICTURE(widget), image.imageScaling() == ImageScaling::AxesIndependently ? GTK_CONTENT_FIT_FILL
                : image.imageScaling() == ImageScaling::ProportionallyUpOrDown                                   ? GTK_CONTENT_FIT_CONTAIN
                                                                                                                 : GTK_CONTENT_FIT_SCALE_DOWN);
        break;
    }
    case WidgetKind::ProgressBar: {
        auto& progress = static_cast<ProgressIndicator&>(view);
        double span = progress.maxValue() - progress.minValue();
        // Each call moves the bar's block by one step, so an indeterminate bar moves only as often
        // as it is updated.
        if (progress.isIndeterminate())
            gtk_progress_bar_pulse(GTK_PROGRESS_BAR(widget));
        else
            gtk_progress_bar_set_fraction(GTK_PROGRESS_BAR(widget), span > 0 ? (progress.doubleValue() - progress.minValue()) / span : 0);
        // Hidden only when it is indeterminate, stopped and not meant to show while stopped.
        // Opacity is used so that the widget keeps its place in the layout.
        gtk_widget_set_opacity(widget, progress.isAnimating() || progress.isDisplayedWhenStopped() || !progress.isIndeterminate() ? 1 : 0);
        break;
    }
    case WidgetKind::Spinner: {
        auto& progress = static_cast<ProgressIndicator&>(view);
        gtk_spinner_set_spinning(GTK_SPINNER(node.part), progress.isAnimating());
        gtk_widget_set_opacity(widget, progress.isAnimating() || progress.isDisplayedWhenStopped() ? 1 : 0);
        break;
    }
    case WidgetKind::Slider: {
        auto& slider = static_cast<Slider&>(view);
        // A scale needs some length: when the maximum is not above the minimum the range becomes
        // one unit long, so 5 and 5 give 5 to 6. The range is set before the value because GTK
        // clamps a value to the limits in force.
        gtk_range_set_range(GTK_RANGE(widget), slider.minValue(), slider.maxValue() > slider.minValue() ? slider.maxValue() : slider.minValue() + 1);
        // Marks only add up, so the old ones are cleared before the present ticks are added.
        gtk_scale_clear_marks(GTK_SCALE(widget));
        for (int tick = 0; tick < slider.numberOfTickMarks(); ++tick)
            gtk_scale_add_mark(GTK_SCALE(widget), slider.tickMarkValue(tick), GTK_POS_BOTTOM, nullptr);
        gtk_scale_set_draw_value(GTK_SCALE(widget), FALSE);
        gtk_range_set_value(GTK_RANGE(widget), slider.doubleValue());
        break;
    }
    case WidgetKind::Stepper: {
        // Each arrow takes half the kit's frame: a theme's 16-pixel icon with the button's border did not
        // fit a 22-point stepper twice, and the lower arrow was cut off.
        const int half = int(view.frame().height / 2);
        // Leaves 4 pixels of the half for the button's edges and keeps the icon between 4 and 16:
        // a height of 22 gives halves of 11 and an icon of 7, a height of 60 gives 26, cut to 16.
        const int iconSize = std::clamp(half - 4, 4, 16);
        for (GtkWidget* arrow = gtk_widget_get_first_child(widget); arrow; arrow = gtk_widget_get_next_sibling(arrow))
            if (GtkWidget* icon = gtk_button_get_child(GTK_BUTTON(arrow)); icon && GTK_IS_IMAGE(icon))
                gtk_image_set_pixel_size(GTK_IMAGE(icon), iconSize);
        break;
    }
    case WidgetKind::Segmented: {
        auto& segments = static_cast<SegmentedControl&>(view);
        std::size_t count = 0;
        for (GtkWidget* child = gtk_widget_get_first_child(widget); child; child = gtk_widget_get_next_sibling(child))
            ++count;
        auto object = view.shared_from_this();
        // Each new button is tied for good to its index through the signal's user data. Adding and
        // removing only at the end keeps these numbers right for the buttons that stay, so they
        // need no new connection.
        for (; count < segments.segmentCount(); ++count) {
            GtkWidget* segment = gtk_toggle_button_new();
            gtk_widget_set_hexpand(segment, TRUE);
            setKitObject(segment, object);
            g_signal_connect(segment, "clicked", G_CALLBACK(onSegmentClicked), GSIZE_TO_POINTER(count));
            gtk_box_append(GTK_BOX(widget), segment);
        }
        while (count > segments.segmentCount()) {
            gtk_box_remove(GTK_BOX(widget), gtk_widget_get_last_child(widget));
            --count;
        }
        syncSegments(widget, segments);
        break;
    }
    case WidgetKind::TextView: {
        auto& text = static_cast<TextView&>(view);
        GtkTextBuffer* buffer = gtk_text_view_get_buffer(GTK_TEXT_VIEW(node.part));
        GtkTextIter start, end;
        gtk_text_buffer_get_bounds(buffer, &start, &end);
        gchar* shown = gtk_text_buffer_get_text(buffer, &start, &end, FALSE);
        // Replaced only when different, since a new text would move the cursor and the selection
        // while a person is typing.
        if (text.stringValue() != shown)
            gtk_text_buffer_set_text(buffer, text.stringValue().c_str(), -1);
        g_free(shown);
        gtk_text_view_set_editable(GTK_TEXT_VIEW(node.part), text.isEditable());
        Size inset = text.textContainerInset();
        gtk_text_view_set_left_margin(GTK_TEXT_VIEW(node.part), int(inset.width));
        gtk_text_view_set_right_margin(GTK_TEXT_VIEW(node.part), int(inset.width));
        gtk_text_view_set_top_margin(GTK_TEXT_VIEW(node.part), int(inset.height));
        gtk_text_view_set_bottom_margin(GTK_TEXT_VIEW(node.part), int(inset.height));
        break;
    }
    case WidgetKind::Table:
        fillTable(node, static_cast<TableView&>(view));
        break;
    case WidgetKind::Web:
        updateWebView(node);
        break;
    case WidgetKind::Matrix: {
        auto& matrix = static_cast<Matrix&>(view);
        auto object = view.shared_from_this();
        PixelFrame own = pixelFrame(view.frame(), view.frame().height);
        kitCanvasSetSize(widget, own.width, own.height);
        std::size_t count = 0;
        for (GtkWidget* child = gtk_widget_get_first_child(widget); child; child = gtk_widget_get_next_sibling(child))
            ++count;
        // Taken before the loop adds cells. With cells already there, the new ones join their
        // group; in an empty matrix the first one made becomes the group's anchor.
        GtkWidget* first = gtk_widget_get_first_child(widget);
        for (; count < matrix.cells().size(); ++count) {
            // The cells are one radio group, as the matrix's cells are.
            GtkWidget* cell = gtk_check_button_new();
            if (first)
                gtk_check_button_set_group(GTK_CHECK_BUTTON(cell), GTK_CHECK_BUTTON(first));
            else
                first = cell;
            setKitObject(cell, object);
            setShownKind(cell, "Button");
            g_signal_connect(cell, "toggled", G_CALLBACK(onMatrixCellToggled), GSIZE_TO_POINTER(count));
            gtk_widget_set_parent(cell, widget);
        }
        while (count > matrix.cells().size()) {
            // A cell was parented directly, so it is taken out the same way. The parent held its
            // only reference, and the cell goes with it.
            gtk_widget_unparent(gtk_widget_get_last_child(widget));
            --count;
        }
        syncMatrixCells(widget, matrix);
        break;
    }
    }
    // Kept last, once the widget shows the state that this text describes.
    node.signature = signature;
}

// The children go first, while this node's widget still stands, as each takes its own widget out
// of its parent. Then the canvas forgets the view, which it knows only by raw pointer and which
// may be gone before the canvas is. Last the widget leaves its parent and the node's reference is
// released.
Node::~Node()
{
    children.clear();
    noteWidgetChange();
    if (canvas)
        kitCanvasSetDrawnView(canvas, nullptr);
    if (widget) {
        // The way out depends on the parent: a stack and a scrolled window keep their own record
        // of a child, and plain unparenting would leave that record pointing at a widget no longer
        // there.
        if (GtkWidget* parent = gtk_widget_get_parent(widget)) {
            if (GTK_IS_STACK(parent))
                gtk_stack_remove(GTK_STACK(parent), widget);
            else if (GTK_IS_SCROLLED_WINDOW(parent))
                gtk_scrolled_window_set_child(GTK_SCROLLED_WINDOW(parent), nullptr);
            else if (GTK_IS_VIEWPORT(parent)) {
                if (GtkWidget* scrolled = gtk_widget_get_parent(parent); scrolled && GTK_IS_SCROLLED_WINDOW(scrolled))
                    gtk_scrolled_window_set_child(GTK_SCROLLED_WINDOW(scrolled), nullptr);
                else
                    gtk_viewport_set_child(GTK_VIEWPORT(parent), nullptr);
            } else
                gtk_widget_unparent(widget);
        }
        g_object_unref(widget);
    }
}

// The paint handler is disconnected first, so that no frame calls into a mirror being taken down.
// The nodes go next, while the window and its widgets still exist for them to leave. Destroying
// the window drops the reference GTK itself holds on a toplevel, and the final unref gives up the
// mirror's own.
WindowMirror::~WindowMirror()
{
    if (frameClock) {
        g_signal_handler_disconnect(frameClock, paintHandler);
        g_object_unref(frameClock);
    }
    root.reset();
    if (gtkWindow) {
        gtk_window_destroy(GTK_WINDOW(gtkWindow));
        g_object_unref(gtkWindow);
    }
}

} // namespace platform::ui::gtk
