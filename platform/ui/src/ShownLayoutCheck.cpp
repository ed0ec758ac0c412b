// The check of a window as a person sees it.
#include <platform/ui/ShownLayoutCheck.h>

#include <platform/ui/Box.h>
#include <platform/ui/Button.h>
#include <platform/ui/Font.h>
#include <platform/ui/ImageView.h>
#include <platform/ui/Matrix.h>
#include <platform/ui/PopUpButton.h>
#include <platform/ui/ProgressIndicator.h>
#include <platform/ui/ScrollView.h>
#include <platform/ui/SecureTextField.h>
#include <platform/ui/SegmentedControl.h>
#include <platform/ui/Slider.h>
#include <platform/ui/Stepper.h>
#include <platform/ui/TabView.h>
#include <platform/ui/TabViewItem.h>
#include <platform/ui/TableColumn.h>
#include <platform/ui/TableView.h>
#include <platform/ui/TextField.h>
#include <platform/ui/TextView.h>
#include <platform/ui/ViewDescription.h>
#include <platform/ui/WebView.h>
#include <platform/ui/Window.h>

#include <algorithm>
#include <cctype>
#include <cmath>

namespace platform::ui {

bool ShownLayoutRules::looksLikeKey(std::string_view text)
{
    if (text.find("NVIJ") != std::string_view::npos)
        return true;
    auto digitAt = [&](std::size_t at) { return at < text.size() && std::isdigit(static_cast<unsigned char>(text[at])); };
    if (text.starts_with("STR") && digitAt(3))
        return true;
    // Letters, a dot, a number: a tab item's or a segment's code.
    std::size_t letters = 0;
    while (letters < text.size() && std::isalpha(static_cast<unsigned char>(text[letters])))
        ++letters;
    return letters >= 2 && letters < text.size() && text[letters] == '.' && digitAt(letters + 1);
}

namespace {

struct Shown {
    View* view;
    Rect inWindow;
    // The shown siblings' list it belongs to: the subviews of one view (or a tab item's view).
    const View* container;
    // The window's content or a tab item's page: a holder of views, never drawn for itself.
    bool page = false;
    // The entry that holds it (its superview, or the tab view of its page); -1 for the content.
    std::ptrdiff_t holder = -1;
};

// Views whose inside is theirs: a person sees no kit views in them.
bool closed(const View& view)
{
    return dynamic_cast<const Control*>(&view) || dynamic_cast<const WebView*>(&view) || dynamic_cast<const ProgressIndicator*>(&view);
}

void collect(View& view, Rect inWindow, const View* container, std::vector<Shown>& out, bool page = false, std::ptrdiff_t holder = -1)
{
    const auto self = std::ptrdiff_t(out.size());
    out.push_back({ &view, inWindow, container, page, holder });
    auto place = [&](View& child, Rect frame, bool isPage = false) {
        if (!child.isHidden())
            collect(child, { inWindow.x + frame.x, inWindow.y + frame.y, frame.width, frame.height }, &view, out, isPage, self);
    };
    if (auto* tabs = dynamic_cast<TabView*>(&view)) {
        if (auto* item = tabs->selectedItem(); item && item->view())
            place(*item->view(), item->view()->frame(), true);
        return;
    }
    if (auto* scroll = dynamic_cast<ScrollView*>(&view)) {
        if (auto& document = scroll->documentView())
            place(*document, { 0, inWindow.height - document->frame().height, document->frame().width, document->frame().height });
        return;
    }
    if (closed(view))
        return;
    for (const auto& child : view.subviews())
        if (child)
            place(*child, child->frame());
}

std::string kindName(const View& view)
{
    if (dynamic_cast<const PopUpButton*>(&view))
        return "popup";
    if (auto* field = dynamic_cast<const TextField*>(&view))
        return field->isEditable() ? "field" : "text";
    if (dynamic_cast<const Button*>(&view))
        return "button";
    if (dynamic_cast<const ImageView*>(&view))
        return "picture";
    if (dynamic_cast<const TabView*>(&view))
        return "tab view";
    if (dynamic_cast<const Slider*>(&view))
        return "slider";
    if (dynamic_cast<const SegmentedControl*>(&view))
        return "segments";
    if (dynamic_cast<const Matrix*>(&view))
        return "matrix";
    return "view";
}

// Views the kit (and a windowed back end) draws; any other view draws itself.
bool isKitView(const View& view)
{
    return dynamic_cast<const Button*>(&view) || dynamic_cast<const TextField*>(&view) || dynamic_cast<const PopUpButton*>(&view)
        || dynamic_cast<const ImageView*>(&view) || dynamic_cast<const TabView*>(&view) || dynamic_cast<const Slider*>(&view)
        || dynamic_cast<const Stepper*>(&view) || dynamic_cast<const SegmentedControl*>(&view) || dynamic_cast<const Matrix*>(&view)
        || dynamic_cast<const TableView*>(&view) || dynamic_cast<const ScrollView*>(&view) || dynamic_cast<const Box*>(&view)
        || dynamic_cast<const ProgressIndicator*>(&view) || dynamic_cast<const WebView*>(&view) || dynamic_cast<const TextView*>(&view);
}

std::string named(const Shown& shown)
{
    const auto& id = shown.view->identifier();
    return (id.empty() ? std::string("(no identifier)") : "#" + id) + " " + kindName(*shown.view) + " " + describe(shown.inWindow);
}

bool within(const Rect& inner, const Rect& outer)
{
    constexpr double slack = 0.5;
    return inner.x >= outer.x - slack && inner.y >= outer.y - slack && inner.maxX() <= outer.maxX() + slack
        && inner.maxY() <= outer.maxY() + slack;
}

// A segmented control across a tab view's top edge is that tab view's switcher, standing over its border
// as tabs do.
bool switches(const View& control, const Rect& at, const View& tabView, const Rect& tabAt)
{
    return dynamic_cast<const SegmentedControl*>(&control) && dynamic_cast<const TabView*>(&tabView) && at.y < tabAt.maxY()
        && at.maxY() > tabAt.maxY();
}

bool inside(const std::vector<Shown>& shown, std::size_t entry, std::size_t holder)
{
    for (auto at = shown[entry].holder; at >= 0; at = shown[std::size_t(at)].holder)
        if (std::size_t(at) == holder)
            return true;
    return false;
}

// A view that fills its superview and is no control is its backdrop (a background picture): the other
// views stand on it.
bool isBackdrop(const Shown& shown)
{
    return shown.container && !closed(*shown.view) && shown.view->frame() == Rect { 0, 0, shown.container->frame().width, shown.container->frame().height };
}

bool overlaps(const Rect& a, const Rect& b)
{
    double width = std::min(a.maxX(), b.maxX()) - std::max(a.x, b.x);
    double height = std::min(a.maxY(), b.maxY()) - std::max(a.y, b.y);
    return width > 1 && height > 1;
}

// The texts a person reads on the view.
std::vector<std::string> textsOf(const View& view)
{
    std::vector<std::string> texts;
    if (auto* popup = dynamic_cast<const PopUpButton*>(&view)) {
        texts = popup->itemTitles();
    } else if (auto* button = dynamic_cast<const Button*>(&view)) {
        texts.push_back(button->title());
    } else if (auto* field = dynamic_cast<const TextField*>(&view)) {
        if (!dynamic_cast<const SecureTextField*>(&view))
            texts.push_back(field->stringValue());
    } else if (auto* box = dynamic_cast<const Box*>(&view)) {
        if (box->titlePosition() != TitlePosition::NoTitle)
            texts.push_back(box->title());
    } else if (auto* matrix = dynamic_cast<const Matrix*>(&view)) {
        for (const auto& cell : matrix->cells())
            texts.push_back(cell->title());
    } else if (auto* segments = dynamic_cast<const SegmentedControl*>(&view)) {
        for (std::size_t i = 0; i < segments->segmentCount(); ++i)
            if (auto* segment = const_cast<SegmentedControl*>(segments)->segment(i))
                texts.push_back(segment->label);
    } else if (auto* table = dynamic_cast<const TableView*>(&view); table && table->showsHeader()) {
        for (const auto& column : table->columns())
            if (!column->isHidden())
                texts.push_back(column->title());
    } else if (auto* tabs = dynamic_cast<const TabView*>(&view)) {
        if (tabs->tabViewType() != TabViewType::NoTabsNoBorder && tabs->tabViewType() != TabViewType::NoTabsLineBorder
            && tabs->tabViewType() != TabViewType::NoTabsBezelBorder)
            for (const auto& item : tabs->items())
                texts.push_back(item->label());
    }
    return texts;
}

// A push button that shows neither a title nor a picture: a blank a person cannot tell what it does. Check
// boxes and radio buttons may stand captioned by a label beside them; the help and disclosure buttons
// draw their own sign.
bool showsNoCaption(const View& view)
{
    auto* button = dynamic_cast<const Button*>(&view);
    if (!button || dynamic_cast<const PopUpButton*>(&view) || button->image() || button->isCheckBox() || button->isRadio())
        return false;
    constexpr int disclosure = 5, help = 9, roundedDisclosure = 14;
    int bezel = button->bezelStyle();
    if (bezel == disclosure || bezel == help || bezel == roundedDisclosure)
        return false;
    const auto& title = button->title();
    return std::all_of(title.begin(), title.end(), [](unsigned char c) { return std::isspace(c); });
}

// Whether the view's text fits its frame in its font: wrapped to the frame's width it is no higher than
// the frame (a label one line high takes one line), and a button's title leaves room for its box.
bool textFits(const View& view)
{
    if (auto* field = dynamic_cast<const TextField*>(&view); field && !field->isEditable() && !field->stringValue().empty()) {
        Size needed = TextMeasure::size(field->stringValue(), field->font(), view.frame().width);
        return needed.height <= view.frame().height + 1;
    }
    if (auto* button = dynamic_cast<const Button*>(&view); button && !button->title().empty() && !button->image()) {
        double room = view.frame().width - (button->isCheckBox() || button->isRadio() ? 22 : 12);
        return TextMeasure::size(button->title(), button->font()).width <= room;
    }
    return true;
}

bool isLabel(const View& view, const ShownLayoutRules& rules)
{
    auto* field = dynamic_cast<const TextField*>(&view);
    return field && !field->isEditable() && !field->stringValue().empty() && !rules.isKey(field->stringValue());
}

// A label on the control's row to its left, or right above it. A slider, stepper or picture right
// beside the control on its row is part of it (a slider's value field, a stepper's number): their label
// is its label. A matrix's cell on the row to its left (the radio button that picks the field) names it
// too.
bool hasLabel(const Shown& control, const std::vector<Shown>& shown, const ShownLayoutRules& rules)
{
    const Rect& c = control.inWindow;
    const double middle = c.midY();
    auto onRowLeft = [&](const Rect& l, double reach) {
        return l.maxX() <= c.x + 2 && c.x - l.maxX() <= reach && middle >= l.y - 4 && middle <= l.maxY() + 4;
    };
    for (const auto& candidate : shown) {
        if (candidate.view == control.view)
            continue;
        const Rect& l = candidate.inWindow;
        if (auto* matrix = dynamic_cast<const Matrix*>(candidate.view)) {
            for (std::size_t i = 0; i < matrix->cells().size(); ++i) {
                const Rect cell = matrix->cellFrame(i);
                const auto& title = matrix->cells()[i]->title();
                if (!title.empty() && !rules.isKey(title) && onRowLeft({ l.x + cell.x, l.y + cell.y, cell.width, cell.height }, rules.labelReach))
                    return true;
            }
            continue;
        }
        if (!isLabel(*candidate.view, rules)) {
            const View& part = *candidate.view;
            bool joined = dynamic_cast<const Slider*>(&part) || dynamic_cast<const Stepper*>(&part) || dynamic_cast<const ImageView*>(&part);
            if (joined && onRowLeft(l, rules.partGap) && l.x < c.x && hasLabel(candidate, shown, rules))
                return true;
            continue;
        }
        bool above = l.y >= c.maxY() - 2 && l.y - c.maxY() <= 8 && l.x < c.maxX() && l.maxX() > c.x;
        if (onRowLeft(l, rules.labelReach) || above)
            return true;
    }
    return false;
}

struct ShownText {
    std::string text;
    // A caption names a control or an area: a title, or a label's text before its colon. A text field
    // without a colon may show a value (a paper size, a unit), which can rightly stand twice.
    bool caption;
};

// The texts a person reads on the view as captions or as texts a caption could be mistaken for; not a
// popup's choices or a field's typed value. The colon after a label is no part of it.
std::vector<ShownText> captionTextsOf(const View& view)
{
    auto* field = dynamic_cast<const TextField*>(&view);
    if (dynamic_cast<const PopUpButton*>(&view) || (field && field->isEditable()))
        return {};
    std::vector<ShownText> out;
    for (auto text : textsOf(view)) {
        while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
            text.pop_back();
        const bool colon = !text.empty() && text.back() == ':';
        while (!text.empty() && (std::isspace(static_cast<unsigned char>(text.back())) || text.back() == ':'))
            text.pop_back();
        text.erase(0, std::min(text.size(), text.find_first_not_of(" \t\n")));
        // A number, a dash or a sign is a value, never a caption.
        if (std::none_of(text.begin(), text.end(), [](char c) { return std::isalpha(static_cast<unsigned char>(c)); }))
            continue;
        out.push_back({ std::move(text), !field || colon });
    }
    return out;
}

} // namespace

std::vector<std::string> shownLayoutProblems(Window& window, const ShownLayoutRules& rules)
{
    std::vector<std::string> problems;
    auto& content = window.contentView();
    if (!content || content->isHidden())
        return problems;
    const Rect bounds { 0, 0, window.frame().width, window.frame().height };
    std::vector<Shown> shown;
    collect(*content, bounds, nullptr, shown, true);

    for (std::size_t i = 0; i < shown.size(); ++i) {
        const auto& entry = shown[i];
        View& view = *entry.view;
        if (!within(entry.inWindow, bounds))
            problems.push_back(named(entry) + ": outside the window");
        else if (entry.container && !within(view.frame(), { 0, 0, entry.container->frame().width, entry.container->frame().height }))
            problems.push_back(named(entry) + ": outside its superview");
        for (std::size_t j = i + 1; j < shown.size(); ++j) {
            const auto& other = shown[j];
            if (other.container != entry.container || !entry.container || !overlaps(entry.inWindow, other.inWindow)
                || isBackdrop(entry) || isBackdrop(other))
                continue;
            // A tab view's switcher may stand on its top edge, but over nothing shown inside it.
            std::ptrdiff_t tab = -1, control = -1;
            if (switches(view, entry.inWindow, *other.view, other.inWindow))
                tab = std::ptrdiff_t(j), control = std::ptrdiff_t(i);
            else if (switches(*other.view, other.inWindow, view, entry.inWindow))
                tab = std::ptrdiff_t(i), control = std::ptrdiff_t(j);
            if (tab < 0) {
                problems.push_back(named(entry) + ": overlaps " + named(other));
                continue;
            }
            for (std::size_t k = 0; k < shown.size(); ++k)
                if (!shown[k].page && inside(shown, k, std::size_t(tab)) && overlaps(shown[std::size_t(control)].inWindow, shown[k].inWindow))
                    problems.push_back(named(shown[std::size_t(control)]) + ": overlaps " + named(shown[k]));
        }
        if (!textFits(view))
            problems.push_back(named(entry) + ": its text " + ViewDescription::quoted(textsOf(view).empty() ? "" : textsOf(view).front()) + " does not fit");
        for (const auto& text : textsOf(view))
            if (rules.isKey(text))
                problems.push_back(named(entry) + ": shows the key " + ViewDescription::quoted(text));
        if (auto* popup = dynamic_cast<PopUpButton*>(&view); popup && popup->titleOfSelectedItem().empty())
            problems.push_back(named(entry) + ": shows no choice");
        if (showsNoCaption(view))
            problems.push_back(named(entry) + ": shows no caption");
        if (auto* table = dynamic_cast<TableView*>(&view); table && table->showsHeader())
            for (const auto& column : table->columns())
                if (!column->isHidden() && column->title().empty())
                    problems.push_back(named(entry) + ": its header names no column \"" + column->identifier() + "\"");
        auto* field = dynamic_cast<TextField*>(&view);
        if ((dynamic_cast<PopUpButton*>(&view) || (field && field->isEditable())) && !hasLabel(entry, shown, rules))
            problems.push_back(named(entry) + ": no label");
        if (auto* image = dynamic_cast<ImageView*>(&view); rules.pictureInEveryImageView && image && !image->image())
            problems.push_back(named(entry) + ": shows no picture");
        // A view of a page's own with nothing inside it is there for what it draws.
        if (!entry.page && !isKitView(view) && view.subviews().empty() && !view.drawContent(closed(view)).painted)
            problems.push_back(named(entry) + ": draws nothing");
    }

    // One caption twice in a window leaves a person wondering which of the two it is.
    struct Seen {
        std::string text;
        bool caption = false;
        std::vector<std::size_t> where;
    };
    std::vector<Seen> texts;
    for (std::size_t i = 0; i < shown.size(); ++i) {
        for (auto& [text, caption] : captionTextsOf(*shown[i].view)) {
            auto at = std::find_if(texts.begin(), texts.end(), [&](const Seen& seen) { return seen.text == text; });
            if (at == texts.end())
                at = texts.insert(texts.end(), Seen { text, false, {} });
            at->caption = at->caption || caption;
            if (at->where.empty() || at->where.back() != i)
                at->where.push_back(i);
        }
    }
    for (const auto& [caption, isCaption, where] : texts) {
        if (where.size() < 2 || !isCaption)
            continue;
        std::string views;
        std::vector<std::string> identifiers;
        for (auto at : where) {
            views += (views.empty() ? "" : ", ") + named(shown[at]);
            identifiers.push_back(shown[at].view->identifier());
        }
        if (rules.mayShowTwice && rules.mayShowTwice(caption, identifiers))
            continue;
        problems.push_back("the caption " + ViewDescription::quoted(caption) + " shows " + std::to_string(where.size()) + " times: " + views);
    }
    return problems;
}

} // namespace platform::ui
