// One web context per program with our scheme registered as secure and
// CORS-enabled, so the page gets crypto.subtle, workers and randomUUID.
#include "platform/linux/gtk_page.h"

#include "platform/linux/held_events.h"
#include "platform/linux/main_thread.h"
#include "platform/linux/reply_envelope.h"
#include "platform/linux/shell_script.h"

#include <libsoup/soup.h>

#include <deque>
#include <memory>
#include <string>
#include <utility>

namespace qb::platform::gtk {
namespace {

// A page whose process keeps dying is reloaded at most this often.
constexpr std::size_t kReloadsPerMinute = 3;

struct PageState {
  PageSetup setup;
  PageCallbacks callbacks;
  std::string origin;
  WebKitWebView* view = nullptr;
  std::deque<gint64> reloads;  // monotonic times of the last reloads
  guint reload_later = 0;      // a reload waiting for the minute to pass
  HeldEvents events;           // the program's events while no page listens
};

// The view's key for its PageState, so an event sent to the view finds it.
constexpr const char* kPageStateKey = "quillbrook-page-state";

bool is_own_page(const PageState& page, const char* uri) {
  return uri != nullptr && std::string_view(uri).starts_with(page.origin + "/");
}

// Answers a page request with a status, a type and a body, the content
// policy sent with it.
void answer_page_request(WebKitURISchemeRequest* request, const PageState& page, GBytes* body, guint status,
                         const char* reason, const std::string& type) {
  const gsize size = g_bytes_get_size(body);
  GInputStream* stream = g_memory_input_stream_new_from_bytes(body);
  WebKitURISchemeResponse* response = webkit_uri_scheme_response_new(stream, static_cast<gint64>(size));
  g_object_unref(stream);
  webkit_uri_scheme_response_set_content_type(response, type.c_str());
  webkit_uri_scheme_response_set_status(response, status, reason);
  SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
  soup_message_headers_append(headers, "Content-Type", type.c_str());
  soup_message_headers_append(headers, "Content-Security-Policy", page.setup.content_policy.c_str());
  soup_message_headers_append(headers, "X-Content-Type-Options", "nosniff");
  webkit_uri_scheme_response_set_http_headers(response, headers);
  webkit_uri_scheme_request_finish_with_response(request, response);
  g_object_unref(response);
}

void serve_page_file(WebKitURISchemeRequest* request, gpointer data) {
  const auto* page = static_cast<const PageState*>(data);
  const std::string uri = webkit_uri_scheme_request_get_uri(request);
  std::string path = webkit_uri_scheme_request_get_path(request);
  if (!uri.starts_with(page->origin + "/") || path.find("/../") != std::string::npos || path.ends_with("/..")) {
    GError* error = g_error_new_literal(G_IO_ERROR, G_IO_ERROR_NOT_FOUND, "Not one of the page's files");
    webkit_uri_scheme_request_finish_error(request, error);
    g_error_free(error);
    return;
  }
  GBytes* bytes =
      g_resources_lookup_data((page->setup.resource_prefix + path).c_str(), G_RESOURCE_LOOKUP_FLAGS_NONE, nullptr);
  if (bytes == nullptr) {
    // A file the program does not have answers 404, so a worker's synchronous
    // read and the page's fetch both see a status they can tell apart.
    static constexpr std::string_view kMissing = "Not found";
    GBytes* body = g_bytes_new_static(kMissing.data(), kMissing.size());
    answer_page_request(request, *page, body, 404, "Not Found", "text/plain; charset=utf-8");
    g_bytes_unref(body);
    return;
  }
  const std::string type = page->setup.mime_type ? page->setup.mime_type(path) : "application/octet-stream";
  answer_page_request(request, *page, bytes, 200, "OK", type);
  g_bytes_unref(bytes);
}

// Answers one page request, once, on the main thread.
//
// The answer travels as text only, through the reply's message channel: no
// script value of the web view's JavaScript engine is ever made or held here.
// A reply built from a script context captured when the request came, and
// let go of on the worker that ran the command, made that worker a thread of
// the engine's heap; the engine's collector then stopped and scanned our
// pool threads (seen in the debugger: SIGUSR1 to BlockingPool::work_loop),
// and with hundreds of replies outstanding the program crashed in
// JSLockHolder. The page's side reads the text back (shell_script.h); how
// it is written is in reply_envelope.h.
class PageReply {
 public:
  explicit PageReply(WebKitScriptMessageReply* reply) : reply_(webkit_script_message_reply_ref(reply)) {}
  PageReply(const PageReply&) = delete;
  PageReply& operator=(const PageReply&) = delete;
  ~PageReply() {
    // Never answered (cannot happen through `respond`): the web view's own
    // empty answer must come from the main thread too.
    if (reply_ != nullptr) run_on_main([reply = reply_] { webkit_script_message_reply_unref(reply); });
  }
  // Main thread.
  void send(const std::string& envelope) {
    if (reply_ == nullptr) return;
    webkit_script_message_reply_return_error_message(reply_, envelope.c_str());
    webkit_script_message_reply_unref(std::exchange(reply_, nullptr));
  }

 private:
  WebKitScriptMessageReply* reply_;
};

void log_line(const PageState& page, const std::string& line) {
  if (page.callbacks.log) page.callbacks.log(line);
}

// Event name and payload go in as arguments, never spliced into script text.
void send_to_page(WebKitWebView* view, const PageEvent& event) {
  GVariantBuilder args;
  g_variant_builder_init(&args, G_VARIANT_TYPE("a{sv}"));
  g_variant_builder_add(&args, "{sv}", "name", g_variant_new_string(event.name.c_str()));
  const auto text = event.payload.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
  g_variant_builder_add(&args, "{sv}", "payload", g_variant_new_string(text.c_str()));
  webkit_web_view_call_async_javascript_function(
      view, "if (window.__QB_SHELL__) window.__QB_SHELL__.deliver(name, payload);", -1, g_variant_builder_end(&args),
      nullptr, nullptr, nullptr, nullptr, nullptr);
}

// The page's listeners are in place: what was held for it goes now, in order.
void page_listening(PageState& page) {
  const auto held = page.events.page_listening();
  if (!held.empty()) log_line(page, "window: the page listens; " + std::to_string(held.size()) + " held events sent");
  for (const auto& event : held) send_to_page(page.view, event);
}

gboolean on_page_message(WebKitUserContentManager*, JSCValue* value, WebKitScriptMessageReply* reply, gpointer data) {
  auto* page = static_cast<PageState*>(data);
  auto answer = std::make_shared<PageReply>(reply);
  if (!is_own_page(*page, webkit_web_view_get_uri(page->view))) {
    answer->send(reply_envelope(std::unexpected(std::string("Refused: not the program's own page"))));
    return TRUE;
  }
  gchar* text = jsc_value_to_string(value);
  auto message = nlohmann::json::parse(text != nullptr ? text : "", nullptr, false);
  g_free(text);
  if (!message.is_object() || !message.contains("name") || !message["name"].is_string()) {
    answer->send(reply_envelope(std::unexpected(std::string("Malformed request"))));
    return TRUE;
  }
  if (message["name"] == kPageListeningRequest) {
    page_listening(*page);
    answer->send(reply_envelope(nlohmann::ordered_json(nullptr)));
    return TRUE;
  }
  auto respond =
      [answer, once = std::make_shared<std::once_flag>()](std::expected<nlohmann::ordered_json, std::string> result) {
        std::call_once(
            *once, [&] { run_on_main([answer, text = reply_envelope(std::move(result))] { answer->send(text); }); });
      };
  page->callbacks.request(message["name"].get<std::string>(), message.value("args", nlohmann::json::object()),
                          std::move(respond));
  return TRUE;
}  // NOLINT(clang-analyzer-cplusplus.NewDeleteLeaks): the reply's shared count owns it; the analyser cannot follow one

void reload_page(PageState& page) {
  page.reloads.push_back(g_get_monotonic_time());
  webkit_web_view_load_uri(page.view, (page.origin + "/" + page.setup.page).c_str());
}

// The page's process died (killed, or taken by the out-of-memory killer): the
// window would stay blank and nothing be counted. The page is loaded afresh,
// at most a few times a minute, so a page that kills its process every time
// cannot spin.
void on_page_process_ended(WebKitWebView*, WebKitWebProcessTerminationReason reason, gpointer data) {
  auto& page = *static_cast<PageState*>(data);
  page.events.page_replaced();
  const char* why = reason == WEBKIT_WEB_PROCESS_EXCEEDED_MEMORY_LIMIT ? "its memory ran out"
                    : reason == WEBKIT_WEB_PROCESS_TERMINATED_BY_API   ? "the program ended it"
                                                                       : "it crashed";
  const gint64 now = g_get_monotonic_time();
  while (!page.reloads.empty() && now - page.reloads.front() >= 60 * G_USEC_PER_SEC) page.reloads.pop_front();
  if (page.reloads.size() < kReloadsPerMinute) {
    log_line(page, std::string("window: the page's process ended (") + why + "); loading the page again");
    reload_page(page);
    return;
  }
  if (page.reload_later != 0) return;
  const gint64 wait_us = page.reloads.front() + 60 * G_USEC_PER_SEC - now;
  log_line(page, std::string("window: the page's process ended (") + why + ") again; loading the page again in " +
                     std::to_string(wait_us / G_USEC_PER_SEC + 1) + " s");
  page.reload_later = g_timeout_add(
      static_cast<guint>(wait_us / 1000 + 1),
      +[](gpointer data) -> gboolean {
        auto& later = *static_cast<PageState*>(data);
        later.reload_later = 0;
        reload_page(later);
        return G_SOURCE_REMOVE;
      },
      &page);
}

// A new document took the view's place (a reload): it has no listeners until
// its scripts say so, and events wait for it.
void on_load_changed(WebKitWebView*, WebKitLoadEvent load, gpointer data) {
  if (load == WEBKIT_LOAD_COMMITTED) static_cast<PageState*>(data)->events.page_replaced();
}

gboolean on_decide_policy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type,
                          gpointer data) {
  auto* page = static_cast<PageState*>(data);
  if (type == WEBKIT_POLICY_DECISION_TYPE_RESPONSE) return FALSE;
  WebKitNavigationAction* action =
      webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(decision));
  const std::string uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
  const bool link_click = webkit_navigation_action_get_navigation_type(action) == WEBKIT_NAVIGATION_TYPE_LINK_CLICKED;
  const guint modifiers = webkit_navigation_action_get_modifiers(action);
  const bool wants_outside =
      type == WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION || (modifiers & (GDK_CONTROL_MASK | GDK_SHIFT_MASK)) != 0;
  if (link_click && wants_outside && openable_from_page(uri)) {
    webkit_policy_decision_ignore(decision);
    page->callbacks.open_outside(uri);
    return TRUE;
  }
  if (type == WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION && is_own_page(*page, uri.c_str())) {
    webkit_policy_decision_use(decision);
    return TRUE;
  }
  webkit_policy_decision_ignore(decision);
  return TRUE;
}

}  // namespace

bool openable_from_page(const std::string& uri) {
  for (const char* scheme : {"http://", "https://", "mailto:", "tel:"})
    if (uri.starts_with(scheme)) return true;
  return false;
}

WebKitWebView* create_page_view(const PageSetup& setup, PageCallbacks callbacks) {
  // The page lives as long as the program.
  static PageState page;
  page.setup = setup;
  page.callbacks = std::move(callbacks);
  page.origin = page_origin(setup);

  WebKitWebContext* context = webkit_web_context_new_ephemeral();
  webkit_web_context_register_uri_scheme(context, setup.scheme.c_str(), serve_page_file, &page, nullptr);
  WebKitSecurityManager* security = webkit_web_context_get_security_manager(context);
  webkit_security_manager_register_uri_scheme_as_secure(security, setup.scheme.c_str());
  webkit_security_manager_register_uri_scheme_as_cors_enabled(security, setup.scheme.c_str());

  WebKitUserContentManager* content = webkit_user_content_manager_new();
  webkit_user_content_manager_register_script_message_handler_with_reply(content, "quillbrook", nullptr);
  g_signal_connect(content, "script-message-with-reply-received::quillbrook", G_CALLBACK(on_page_message), &page);
  const std::string allowed = page.origin + "/*";
  const gchar* allow_list[] = {allowed.c_str(), nullptr};
  // The settings are the program's own values, written as a JSON literal.
  const std::string source = std::string(kShellScript) + "(" +
                             setup.page_settings.dump(-1, ' ', true, nlohmann::json::error_handler_t::replace) + ");";
  WebKitUserScript* script = webkit_user_script_new(source.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                                    WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, allow_list, nullptr);
  webkit_user_content_manager_add_script(content, script);
  webkit_user_script_unref(script);

  auto* view = WEBKIT_WEB_VIEW(
      g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context, "user-content-manager", content, nullptr));
  g_object_unref(content);
  g_object_unref(context);
  page.view = view;
  g_object_set_data(G_OBJECT(view), kPageStateKey, &page);

  WebKitSettings* settings = webkit_web_view_get_settings(view);
  webkit_settings_set_enable_developer_extras(settings, setup.developer_extras);
  // New windows are never made (every one is refused by the navigation policy);
  // allowing them lets a clicked "_blank" link reach that policy, which hands
  // web links to the default browser.
  webkit_settings_set_javascript_can_open_windows_automatically(settings, TRUE);
  webkit_settings_set_enable_back_forward_navigation_gestures(settings, FALSE);
  g_signal_connect(view, "decide-policy", G_CALLBACK(on_decide_policy), &page);
  g_signal_connect(view, "web-process-terminated", G_CALLBACK(on_page_process_ended), &page);
  g_signal_connect(view, "load-changed", G_CALLBACK(on_load_changed), &page);
  if (!setup.developer_extras)
    g_signal_connect(view, "context-menu",
                     G_CALLBACK(+[](WebKitWebView*, WebKitContextMenu*, GdkEvent*, WebKitHitTestResult*,
                                    gpointer) -> gboolean { return TRUE; }),
                     nullptr);
  webkit_web_view_load_uri(view, (page.origin + "/" + setup.page).c_str());
  return view;
}

void deliver_event(WebKitWebView* view, const std::string& event, const nlohmann::ordered_json& payload) {
  auto* page = static_cast<PageState*>(g_object_get_data(G_OBJECT(view), kPageStateKey));
  if (page == nullptr || page->events.page_listens()) {
    send_to_page(view, {event, payload});
    return;
  }
  if (auto dropped = page->events.hold({event, payload})) {
    log_line(*page, "window: the page does not listen yet and " + std::to_string(page->events.held()) +
                        " events wait for it; the oldest, " + dropped->name + ", is dropped");
  }
}

}  // namespace qb::platform::gtk
