// The web view's widget over WebKit: it shows the document the kit loaded, sends every navigation the
// page starts to the kit (whose delegate decides), and loads nothing from outside the allowed places.
#include "GtkMirror.h"

#include <platform/ui/WebView.h>
#include <platform/ui/gtk/GtkBackend.h>

#include <webkit/webkit.h>

#include <glib/gstdio.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <regex>
#include <vector>

namespace platform::ui::gtk {

namespace {

// What a web widget shows, kept on the widget.
struct Shown {
    std::size_t loadCount = static_cast<std::size_t>(-1);
    std::string uri;
    bool finished = false;
    // WebKit's load ends before the document's first frame reaches the widget: painted once it has.
    bool painted = false;
    double fontSize = 0;
};

std::vector<std::string> g_allowedHosts;

// The rules every page's loads pass: everything is blocked, then files, inline data and the allowed hosts
// are let through again.
std::string filterRules()
{
    nlohmann::json rules = nlohmann::json::array();
    rules.push_back({ { "trigger", { { "url-filter", ".*" } } }, { "action", { { "type", "block" } } } });
    for (const char* scheme : { "^file:", "^about:", "^data:" })
        rules.push_back({ { "trigger", { { "url-filter", scheme } } }, { "action", { { "type", "ignore-previous-rules" } } } });
    for (const auto& host : g_allowedHosts) {
        std::string pattern = "^https?://" + std::regex_replace(host, std::regex(R"([.^$*+?()\[\]{}|\\])"), R"(\$&)") + "(:[0-9]+)?/";
        rules.push_back({ { "trigger", { { "url-filter", pattern } } }, { "action", { { "type", "ignore-previous-rules" } } } });
    }
    return rules.dump();
}

// The title a document takes for a moment at its second animation frame after its load, which comes only
// once the first frame has been displayed; the web process sends frames and title changes in order.
// The page's own script says so, in the web process: asking a script here for its answer starts a
// script engine in this process, whose end the undefined-behaviour checker trips over. The title comes
// back in a later task, as two changes in one reach the view as the last.
constexpr char paintedMarker[] = "\x01kit-painted";

std::string paintedScript()
{
    return "(() => { const mark = () => requestAnimationFrame(() => requestAnimationFrame(() => { const title = document.title; "
           "document.title = " + nlohmann::json(paintedMarker).dump() + "; setTimeout(() => { document.title = title; }); }));"
           " if (document.readyState === 'complete') mark(); else addEventListener('load', mark, { once: true }); })();";
}

// One content manager for every web view of the process, with the rules once they are compiled. Until
// then no page is shown, so nothing loads unchecked.
struct Filtering {
    WebKitUserContentManager* manager = nullptr;
    // Nothing of what pages load is kept on disk.
    WebKitNetworkSession* session = nullptr;
    WebKitUserContentFilterStore* store = nullptr;
    std::string folder;
    bool ready = false;
    bool failed = false;

    ~Filtering()
    {
        if (store)
            g_object_unref(store);
        if (manager)
            g_object_unref(manager);
        if (session)
            g_object_unref(session);
        if (!folder.empty()) {
            std::error_code ignored;
            std::filesystem::remove_all(folder, ignored);
        }
    }
};

Filtering& filtering()
{
    static Filtering* shared = [] {
        auto* made = new Filtering;
        made->manager = webkit_user_content_manager_new();
        std::string script = paintedScript();
        WebKitUserScript* painted = webkit_user_script_new(script.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
            WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_END, nullptr, nullptr);
        webkit_user_content_manager_add_script(made->manager, painted);
        webkit_user_script_unref(painted);
        made->session = webkit_network_session_new_ephemeral();
        gchar* folder = g_dir_make_tmp("kit-web-XXXXXX", nullptr);
        if (!folder) {
            made->failed = true;
            return made;
        }
        made->folder = folder;
        g_free(folder);
        made->store = webkit_user_content_filter_store_new(made->folder.c_str());
        std::string rules = filterRules();
        GBytes* bytes = g_bytes_new(rules.data(), rules.size());
        webkit_user_content_filter_store_save(made->store, "kit", bytes, nullptr,
            [](GObject* source, GAsyncResult* result, gpointer data) {
                auto* filtering = static_cast<Filtering*>(data);
                GError* error = nullptr;
                WebKitUserContentFilter* filter = webkit_user_content_filter_store_save_finish(WEBKIT_USER_CONTENT_FILTER_STORE(source), result, &error);
                if (!filter) {
                    g_printerr("web pages cannot be confined: %s\n", error ? error->message : "no filter");
                    g_clear_error(&error);
                    filtering->failed = true;
                    return;
                }
                webkit_user_content_manager_add_filter(filtering->manager, filter);
                webkit_user_content_filter_unref(filter);
                filtering->ready = true;
                // The compiled rules are in memory now; their file is not needed again.
                std::error_code ignored;
                std::filesystem::remove_all(filtering->folder, ignored);
                filtering->folder.clear();
            },
            made);
        g_bytes_unref(bytes);
        return made;
    }();
    return *shared;
}

Shown& shownOf(GtkWidget* widget) { return *static_cast<Shown*>(g_object_get_data(G_OBJECT(widget), "kit-shown")); }

NavigationType navigationTypeOf(WebKitNavigationType type)
{
    switch (type) {
    case WEBKIT_NAVIGATION_TYPE_LINK_CLICKED:
        return NavigationType::LinkClicked;
    case WEBKIT_NAVIGATION_TYPE_FORM_SUBMITTED:
        return NavigationType::FormSubmitted;
    case WEBKIT_NAVIGATION_TYPE_BACK_FORWARD:
        return NavigationType::BackForward;
    case WEBKIT_NAVIGATION_TYPE_RELOAD:
        return NavigationType::Reload;
    case WEBKIT_NAVIGATION_TYPE_FORM_RESUBMITTED:
        return NavigationType::FormResubmitted;
    default:
        return NavigationType::Other;
    }
}

gboolean onDecidePolicy(WebKitWebView* web, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type, gpointer)
{
    if (type == WEBKIT_POLICY_DECISION_TYPE_RESPONSE) {
        webkit_policy_decision_use(decision);
        return TRUE;
    }
    auto* navigation = webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(decision));
    WebKitURIRequest* request = webkit_navigation_action_get_request(navigation);
    std::string uri = webkit_uri_request_get_uri(request);
    Shown& shown = shownOf(GTK_WIDGET(web));
    // The document the kit loaded is shown as it is.
    if (type == WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION && (uri == shown.uri || uri.starts_with("about:") || uri.starts_with("data:"))
        && webkit_navigation_action_get_navigation_type(navigation) == WEBKIT_NAVIGATION_TYPE_OTHER) {
        webkit_policy_decision_use(decision);
        return TRUE;
    }
    // Every other navigation is the page's: WebKit never follows it itself; the kit's web view asks its
    // delegate and loads what it allows, which then shows here.
    webkit_policy_decision_ignore(decision);
    auto view = std::dynamic_pointer_cast<WebView>(kitObjectOf(GTK_WIDGET(web)));
    auto url = URL::parse(uri);
    if (!view || !url)
        return TRUE;
    const char* frame = webkit_navigation_action_get_frame_name(navigation);
    std::string target = type == WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION ? (frame ? frame : "_blank") : (frame ? frame : "");
    view->navigate(*url, navigationTypeOf(webkit_navigation_action_get_navigation_type(navigation)), target);
    return TRUE;
}

void onLoadChanged(WebKitWebView* web, WebKitLoadEvent event, gpointer)
{
    if (event == WEBKIT_LOAD_FINISHED)
        shownOf(GTK_WIDGET(web)).finished = true;
}

void onTitleChanged(WebKitWebView* web, GParamSpec*, gpointer)
{
    const char* title = webkit_web_view_get_title(web);
    Shown& shown = shownOf(GTK_WIDGET(web));
    if (title && std::string_view(title) == paintedMarker && shown.finished && !shown.painted) {
        shown.painted = true;
        noteWidgetChange();
    }
}

} // namespace

void setAllowedWebHosts(std::vector<std::string> hosts) { g_allowedHosts = std::move(hosts); }

void attachWebView(Node& node)
{
    Filtering& filter = filtering();
    GtkWidget* web = GTK_WIDGET(g_object_new(WEBKIT_TYPE_WEB_VIEW, "user-content-manager", filter.manager, "network-session", filter.session, nullptr));
    WebKitSettings* settings = webkit_web_view_get_settings(WEBKIT_WEB_VIEW(web));
    webkit_settings_set_enable_developer_extras(settings, FALSE);
    webkit_settings_set_allow_file_access_from_file_urls(settings, FALSE);
    webkit_settings_set_allow_universal_access_from_file_urls(settings, FALSE);
    g_object_set_data_full(G_OBJECT(web), "kit-shown", new Shown, [](gpointer data) { delete static_cast<Shown*>(data); });
    g_signal_connect(web, "decide-policy", G_CALLBACK(onDecidePolicy), nullptr);
    g_signal_connect(web, "load-changed", G_CALLBACK(onLoadChanged), nullptr);
    g_signal_connect(web, "notify::title", G_CALLBACK(onTitleChanged), nullptr);
    node.widget = web;
}

void updateWebView(Node& node)
{
    auto& view = static_cast<WebView&>(*node.view);
    GtkWidget* web = node.widget;
    Shown& shown = shownOf(web);
    WebKitSettings* settings = webkit_web_view_get_settings(WEBKIT_WEB_VIEW(web));
    if (shown.fontSize != view.defaultFontSize()) {
        shown.fontSize = view.defaultFontSize();
        noteWidgetChange();
        webkit_settings_set_default_font_size(settings, guint32(std::max(1.0, view.defaultFontSize())));
    }
    if (shown.loadCount == view.loadCount() || view.loadCount() == 0)
        return;
    Filtering& filter = filtering();
    if (!filter.ready)
        return;
    noteWidgetChange();
    shown.loadCount = view.loadCount();
    shown.uri = view.mainFrameURL().toString();
    shown.finished = false;
    shown.painted = false;
    webkit_web_view_load_html(WEBKIT_WEB_VIEW(web), view.html().c_str(), shown.uri.c_str());
}

bool webPagesShown(GtkWidget* root)
{
    if (!root || !gtk_widget_get_mapped(root))
        return true;
    if (WEBKIT_IS_WEB_VIEW(root)) {
        auto view = std::dynamic_pointer_cast<WebView>(kitObjectOf(root));
        if (!view || view->loadCount() == 0 || filtering().failed)
            return true;
        const Shown& shown = shownOf(root);
        return shown.loadCount == view->loadCount() && shown.painted;
    }
    for (GtkWidget* child = gtk_widget_get_first_child(root); child; child = gtk_widget_get_next_sibling(child))
        if (!webPagesShown(child))
            return false;
    return true;
}

namespace {

void collectShownWebViews(GtkWidget* root, std::vector<GtkWidget*>& out)
{
    if (!root || !gtk_widget_get_mapped(root))
        return;
    if (WEBKIT_IS_WEB_VIEW(root)) {
        auto view = std::dynamic_pointer_cast<WebView>(kitObjectOf(root));
        if (view && view->loadCount() > 0 && !view->html().empty())
            out.push_back(root);
        return;
    }
    for (GtkWidget* child = gtk_widget_get_first_child(root); child; child = gtk_widget_get_next_sibling(child))
        collectShownWebViews(child, out);
}

} // namespace

bool webPagesPainted(GtkWidget* window, GdkTexture* texture)
{
    std::vector<GtkWidget*> webViews;
    collectShownWebViews(window, webViews);
    if (webViews.empty())
        return true;
    int width = gdk_texture_get_width(texture), height = gdk_texture_get_height(texture);
    std::vector<guchar> pixels(std::size_t(width) * std::size_t(height) * 4);
    gdk_texture_download(texture, pixels.data(), std::size_t(width) * 4);
    for (GtkWidget* web : webViews) {
        graphene_rect_t bounds;
        if (!gtk_widget_compute_bounds(web, window, &bounds))
            continue;
        // Inside its edge, which a frame may draw in a colour of its own.
        int left = std::max(0, int(bounds.origin.x) + 2), top = std::max(0, int(bounds.origin.y) + 2);
        int right = std::min(width, int(bounds.origin.x + bounds.size.width) - 2);
        int bottom = std::min(height, int(bounds.origin.y + bounds.size.height) - 2);
        if (right <= left || bottom <= top)
            continue;
        const guchar* first = &pixels[(std::size_t(top) * width + left) * 4];
        bool painted = false;
        for (int y = top; y < bottom && !painted; ++y)
            for (int x = left; x < right && !painted; ++x) {
                const guchar* pixel = &pixels[(std::size_t(y) * width + x) * 4];
                for (int channel = 0; channel < 3; ++channel)
                    painted = painted || std::abs(int(pixel[channel]) - int(first[channel])) > 48;
            }
        if (!painted)
            return false;
    }
    return true;
}

bool followWebLink(GtkWidget* widget, std::string_view link)
{
    if (!WEBKIT_IS_WEB_VIEW(widget))
        return false;
    auto view = std::dynamic_pointer_cast<WebView>(kitObjectOf(widget));
    if (!view)
        return false;
    const WebLink* found = nullptr;
    for (const auto& candidate : view->links())
        if (candidate.href == link || candidate.id == link || candidate.text == link)
            found = &candidate;
    if (!found)
        return false;
    // The page's own click on the link, so the navigation starts inside WebKit as a person's would.
    std::string script = "(function(){for(const a of document.querySelectorAll('a')){if(a.getAttribute('href')===" + nlohmann::json(found->href).dump()
        + "){a.click();return true;}}return false;})()";
    webkit_web_view_evaluate_javascript(WEBKIT_WEB_VIEW(widget), script.c_str(), gssize(script.size()), nullptr, nullptr, nullptr, nullptr, nullptr);
    return true;
}

std::optional<ShownPage> shownPage(Window& window, std::string_view identifier)
{
    auto* widget = static_cast<GtkWidget*>(shownWidget(window, identifier));
    if (!widget || !WEBKIT_IS_WEB_VIEW(widget))
        return std::nullopt;
    const char* uri = webkit_web_view_get_uri(WEBKIT_WEB_VIEW(widget));
    const char* title = webkit_web_view_get_title(WEBKIT_WEB_VIEW(widget));
    return ShownPage { uri ? uri : "", title ? title : "", shownOf(widget).finished };
}

} // namespace platform::ui::gtk
