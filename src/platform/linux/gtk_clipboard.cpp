// The X11 CLIPBOARD through GTK, on the main thread, where GTK lives.
#include <gtk/gtk.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <string_view>

#include "platform/clipboard.h"
#include "platform/linux/main_thread.h"

namespace qb::platform {

namespace {

// Forms that describe the selection rather than hold its content.
bool is_meta_form(std::string_view form) {
  static constexpr std::array<std::string_view, 5> kMeta{"TARGETS", "MULTIPLE", "TIMESTAMP", "DELETE", "SAVE_TARGETS"};
  // Asking an owner for DELETE or one of the INSERT_ targets makes it act on the selection rather
  // than hand over data, so these must never be requested as content.
  return std::ranges::find(kMeta, form) != kMeta.end() || form.starts_with("INSERT_");
}

std::string atom_name(GdkAtom atom) {
  gchar* name = gdk_atom_name(atom);
  std::string out = name ? name : "";
  g_free(name);
  return out;
}

std::optional<std::string> contents(GtkClipboard* clipboard, const char* form) {
  // The wait runs the main loop until the owner replies, so other events may be handled before
  // this call returns.
  GtkSelectionData* data = gtk_clipboard_wait_for_contents(clipboard, gdk_atom_intern(form, FALSE));
  if (!data) return std::nullopt;
  gint length = 0;
  const guchar* bytes = gtk_selection_data_get_data_with_length(data, &length);
  std::optional<std::string> out;
  // A negative length means the retrieval failed and gives nullopt; a length of 0 is a real, empty
  // form and comes back as an empty string.
  if (length >= 0) out = std::string(reinterpret_cast<const char*>(bytes), std::size_t(length));
  gtk_selection_data_free(data);
  return out;
}

class GtkClipboardAccess final : public Clipboard {
 public:
  KeptClipboard keep() override {
    return gtk::call_on_main([this] {
      KeptClipboard kept;
      GtkClipboard* clipboard = board();
      GdkAtom* targets = nullptr;
      gint n = 0;
      // With no targets to read, the result has no forms, which put_back later turns into an empty
      // clipboard.
      if (!gtk_clipboard_wait_for_targets(clipboard, &targets, &n)) return kept;
      for (gint i = 0; i < n; ++i) {
        const auto form = atom_name(targets[i]);
        if (is_meta_form(form)) continue;
        // A form that is listed but not delivered is left out; the others keep the owner's order.
        if (auto bytes = contents(clipboard, form.c_str())) kept.forms.emplace_back(form, std::move(*bytes));
      }
      g_free(targets);
      return kept;
    });
  }

  void put_back(KeptClipboard kept) override {
    gtk::call_on_main([this, kept = std::move(kept)]() mutable {
      auto* served = new KeptClipboard(std::move(kept));  // owned by the clipboard until it is cleared
      std::vector<GtkTargetEntry> entries;
      for (std::size_t i = 0; i < served->forms.size(); ++i) {
        // The entry's last field is the form's index, which GTK hands back to serve as info: a
        // request for the third form arrives as 2 and is answered from forms[2].
        entries.push_back(GtkTargetEntry{const_cast<gchar*>(served->forms[i].first.c_str()), 0, guint(i)});
      }
      static GtkTargetEntry none{};
      // With no forms the program still takes the clipboard, offering nothing: an empty clipboard.
      if (!gtk_clipboard_set_with_data(board(), entries.empty() ? &none : entries.data(), guint(entries.size()), serve,
                                       forget, served)) {
        // When GTK refuses the data it calls neither callback, so forget will not free it and it
        // must be deleted here.
        delete served;
      }
    });
  }

  std::uint64_t count() override {
    // Going through board() starts the watch before the first number is given out. The counter is
    // atomic because it is raised on the main thread but read here on the caller's.
    gtk::call_on_main([this] { board(); });
    return changes_.load();
  }

  std::optional<std::string> text() override {
    return gtk::call_on_main([this]() -> std::optional<std::string> {
      // An empty UTF8_STRING still counts as an answer; the second form is asked for only when the
      // first yields nothing.
      if (auto utf8 = contents(board(), "UTF8_STRING")) return utf8;
      return contents(board(), "text/plain;charset=utf-8");
    });
  }

 private:
  // The clipboard, watched for changes of owner from the first use on.
  GtkClipboard* board() {
    GtkClipboard* clipboard = gtk_clipboard_get(GDK_SELECTION_CLIPBOARD);
    // Without this guard each call would connect another handler, and one change of owner would be
    // counted several times.
    if (!watching_) {
      watching_ = true;
      g_signal_connect(clipboard, "owner-change", G_CALLBACK(+[](GtkClipboard*, GdkEvent*, gpointer self) {
                         ++static_cast<GtkClipboardAccess*>(self)->changes_;
                       }),
                       this);
    }
    return clipboard;
  }

  static void serve(GtkClipboard*, GtkSelectionData* selection, guint info, gpointer data) {
    const auto* served = static_cast<KeptClipboard*>(data);
    if (info >= served->forms.size()) return;
    const auto& [form, bytes] = served->forms[info];
    gtk_selection_data_set(selection, gdk_atom_intern(form.c_str(), FALSE), 8,
                           reinterpret_cast<const guchar*>(bytes.data()), gint(bytes.size()));
  }

  // GTK calls this once the offered data is replaced or cleared, which ends the life of the copy
  // made in put_back.
  static void forget(GtkClipboard*, gpointer data) { delete static_cast<KeptClipboard*>(data); }

  bool watching_ = false;  // main thread only
  std::atomic<std::uint64_t> changes_ = 0;
};

}  // namespace

std::shared_ptr<Clipboard> session_clipboard() {
  // One watcher of the session's clipboard for the process.
  static const auto clipboard = std::make_shared<GtkClipboardAccess>();
  return clipboard;
}

}  // namespace qb::platform
