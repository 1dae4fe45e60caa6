// Bodies of the app-level commands.
#include "app/app_commands.h"

#include "app/app.h"
#include "app/atomic_file.h"
#include "app/prefs.h"
#include "app/quoted.h"
#include "app/storage_areas.h"
#include "app/system_locale.h"
#include "app/window_presentation.h"
#include "editor/open.h"
#include "util/base64.h"
#include "util/unique_fd.h"
#include "util/write_all.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <future>

namespace qb::app {
namespace {

// Serves the switches that only store a value; keeping the window on top goes through
// set_keep_on_top instead.
Reply store_pref(App& app, const Args& args, std::string_view key) {
  QB_TRY_ARG(on, args.boolean("on"));
  return null_or(set_pref(app.state().dir(), key, on));
}

// A plain write: this is the writer's own file, saved where they chose.
std::expected<void, std::string> write_plain(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  // The umask narrows mode 0666 when the file is created; an existing file keeps its own mode.
  util::unique_fd fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666));
  // Reads errno when called, so it has to run straight after the call that failed, before anything
  // else can change errno.
  auto fail = [&path] { return std::unexpected("Couldn't save " + path + ": " + std::strerror(errno)); };
  if (!fd) return fail();
  if (!util::write_all(fd.get(), std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size())))
    return fail();
  // Closed by hand because some file systems report a failed write only at close. The release
  // comes first so that the destructor doesn't close the descriptor a second time.
  if (::close(fd.release()) != 0) return fail();
  return {};
}

}  // namespace

Reply cmd_ext_storage_load(App& app, const Args& args) {
  QB_TRY_ARG(area, args.text("area"));
  auto text = load_ext_storage(app.state(), area);
  if (!text) {
    if (auto path = ext_storage_path(app.state(), area))
      app.log("ext_storage_load: couldn't read " + path->string() + ": " + text.error());
    return std::unexpected(text.error());
  }
  // Three outcomes are kept apart: a failed read is an error, an area with nothing saved is null,
  // and a saved text is returned even when it is empty.
  if (!*text) return nullptr;
  return **text;
}

Reply cmd_ext_storage_save(App& app, const Args& args) {
  QB_TRY_ARG(area, args.text("area"));
  QB_TRY_ARG(json, args.text("json"));
  return null_or(save_ext_storage(app.state(), area, json));
}

// {text, members: [[key, from, to], ...]} with each value's place in the
// text in UTF-16 code units, or null for an area never saved.
Reply cmd_ext_storage_read(App& app, const Args& args) {
  QB_TRY_ARG(area, args.text("area"));
  auto read = read_ext_storage(app.state(), area);
  if (!read) {
    if (auto path = ext_storage_path(app.state(), area))
      app.log("ext_storage_read: couldn't read " + path->string() + ": " + read.error());
    return std::unexpected(read.error());
  }
  if (!*read) return nullptr;
  auto members = nlohmann::ordered_json::array();
  // Each member becomes an array of three, such as ["notes", 9, 14]. Key and text are moved out,
  // so `read` must not be used after the answer is built.
  for (auto& member : (*read)->members) members.push_back({std::move(member.key), member.from, member.to});
  return nlohmann::ordered_json{{"text", std::move((*read)->text)}, {"members", std::move(members)}};
}

Reply cmd_ext_storage_update(App& app, const Args& args) {
  QB_TRY_ARG(area, args.text("area"));
  QB_TRY_ARG(set, args.object_of_texts("set"));
  QB_TRY_ARG(remove, args.texts("remove"));
  // Both kinds of change travel in one call, so the page needs only one update to set some keys
  // and remove others.
  return null_or(update_ext_storage(app.state(), area, AreaChanges{std::move(set), std::move(remove)}));
}

std::string save_base_name(std::string_view name) {
  std::string out(name);
  for (char& c : out) {
    // Compared as unsigned, because the bytes of a non-ASCII character can be negative as plain
    // char and would pass for control characters.
    const auto byte = static_cast<unsigned char>(c);
    if (c == '/' || byte < 0x20 || byte == 0x7f) c = ' ';
  }
  // Trimming follows the replacement, so spaces left by slashes at the ends go too: "../a/b.txt"
  // becomes ".. a b.txt" and then "a b.txt". A name with nothing else in it, such as "" or "../",
  // becomes "Untitled".
  const auto first = out.find_first_not_of(". ");
  if (first == std::string::npos) return "Untitled";
  const auto last = out.find_last_not_of(". ");
  return out.substr(first, last - first + 1);
}

Reply cmd_save_file(App& app, const Args& args) {
  QB_TRY_ARG(name, args.text("name"));
  QB_TRY_ARG(data, args.text("data"));
  // Decoded before the dialog opens, so bad data fails without asking the writer for a place.
  auto bytes = util::base64_decode(data);
  if (!bytes) return std::unexpected(bytes.error());
  std::promise<std::optional<std::string>> chosen;
  auto answer = chosen.get_future();
  app.shell().choose_save_path({.suggested_name = save_base_name(name)},
                               [&chosen](std::optional<std::string> path) { chosen.set_value(std::move(path)); });
  // Blocks until the dialog answers, which also keeps `chosen` alive for the callback that refers
  // to it. The callback must therefore be able to run while this thread waits, and must run only
  // once, since a second set_value throws. No path means the writer cancelled: the answer is
  // false, not an error.
  const auto path = answer.get();
  if (!path) return false;
  if (auto written = write_plain(*path, *bytes); !written) return std::unexpected(written.error());
  return true;
}

Reply cmd_system_locale(App&, const Args&) {
  auto locale = system_locale();
  if (!locale) return nullptr;
  return *locale;
}

Reply cmd_setup_pending(App& app, const Args&) {
  // With no value stored, set-up counts as not pending.
  return pref(app.state().dir(), pref_key::kSetupPending).value_or(false);
}

Reply cmd_setup_done(App& app, const Args&) {
  return null_or(set_pref(app.state().dir(), pref_key::kSetupPending, false));
}

Reply cmd_open_external(App& app, const Args& args) {
  const auto url = args.text("url");
  if (!url) return std::unexpected(url.error());
  if (!url->starts_with("https://") && !url->starts_with("http://") && !url->starts_with("mailto:"))
    return std::unexpected("Won't open " + quoted_literal(*url));
  return null_or(app.shell().open_with_default(*url));
}

Reply cmd_open_accessibility_settings(App& app, const Args&) {
  // This desktop has no Accessibility settings page to open, so the opener
  // finds no handler and the writer gets the failure, not a pretend success.
  return null_or(
      editor::open(app.shell(), "x-apple.systempreferences:com.apple.preference.security?Privacy_Accessibility"));
}

Reply cmd_log_line(App& app, const Args& args) {
  QB_TRY_ARG(line, args.text("line"));
  // The prefix tells lines sent by the page from the program's own in the same log.
  app.log("window: " + line);
  return nullptr;
}

Reply cmd_set_ask_move(App& app, const Args& args) { return store_pref(app, args, pref_key::kAskMoveToApplications); }

Reply cmd_ask_new_documents(App& app, const Args&) {
  // Asking is on until the writer turns it off, unlike the set-up flag, which defaults to false.
  return pref(app.state().dir(), pref_key::kAskNewDocuments).value_or(true);
}

Reply cmd_set_ask_new_documents(App& app, const Args& args) {
  return store_pref(app, args, pref_key::kAskNewDocuments);
}

Reply cmd_keep_on_top(App& app, const Args&) { return keep_on_top_pref(app.state().dir()); }

Reply cmd_set_keep_on_top(App& app, const Args& args) {
  QB_TRY_ARG(on, args.boolean("on"));
  return null_or(set_keep_on_top(app, on));
}

Reply cmd_set_interface_mode(App& app, const Args& args) {
  QB_TRY_ARG(mode, args.text("mode"));
  return null_or(apply_interface_mode(app, mode));
}

Reply cmd_fit_badge(App& app, const Args& args) {
  QB_TRY_ARG(height, args.number("height"));
  return null_or(fit_badge(app, height));
}

Reply cmd_not_built(App&, const Args& args) {
  // The message opens with the command's own name, so this one body can stand behind several
  // commands.
  return std::unexpected(args.command() + " isn\u2019t available in this version of Quillbrook yet.");
}

}  // namespace qb::app
