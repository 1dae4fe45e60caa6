// Runs the real shell with a small test page and a few test commands. The
// page exercises the page <-> native transport, events, the content policy
// and the link policy, then reports what it saw; the probe prints the report
// and ends.
#include "app/app.h"
#include "app/config.h"
#include "app/page_requests.h"
#include "app/settings.h"
#include "platform/data_folder.h"
#include "platform/shell_host.h"

#include <array>
#include <chrono>
#include <cstdio>
#include <memory>
#include <thread>

extern "C" void qb_probe_page_register_resource(void);

namespace {

using namespace qb;

app::Reply echo(app::App&, const app::Args& args) {
  auto text = args.text("text");
  if (!text) return std::unexpected(text.error());
  return *text;
}

// Answers after the page has sent nothing for a while: long enough for the
// web view to let go of the script context the request arrived in.
app::Reply echo_later(app::App& app, const app::Args& args) {
  auto ms = args.whole("ms");
  if (!ms) return std::unexpected(ms.error());
  std::this_thread::sleep_for(std::chrono::milliseconds(*ms));
  return echo(app, args);
}

app::Reply fail(app::App&, const app::Args&) {
  return std::unexpected(std::string("Couldn\u2019t do that: \"quoted\" \u00fc"));
}

// Answers the list the page sent, long texts and all.
app::Reply echo_list(app::App&, const app::Args& args) {
  auto value = args.list("value");
  if (!value) return std::unexpected(value.error());
  return nlohmann::ordered_json(*value);
}

// Long texts the page could never send: a byte that is not UTF-8 reaches the
// page as U+FFFD.
app::Reply long_odd_texts(app::App&, const app::Args&) {
  const std::string run(20000, 'x');
  return nlohmann::ordered_json{{"bad", run + "\xFF" + "y"}, {"good", run + "\""}};
}

app::Reply fail_long(app::App&, const app::Args&) {
  return std::unexpected(std::string(20000, 'x') + " \"\\ \u00fc \U0001F58B");
}

app::Reply emit_three(app::App& app, const app::Args&) {
  app.emit("probe-event", 1);
  app.emit("probe-event", nlohmann::json{{"a", "\u00fc"}, {"list", {1, 2}}});
  app.emit("probe-event", "three");
  return nullptr;
}

app::Reply report(app::App& app, const app::Args& args) {
  auto result = args.text("result");
  if (!result) return std::unexpected(result.error());
  std::printf("PROBE-RESULT %s\n", result->c_str());
  std::fflush(stdout);
  app.shell().quit(0);
  return nullptr;
}

constexpr std::array kProbeCommands = {
    app::Command{"echo", app::Runs::sync, echo},
    app::Command{"echo_async", app::Runs::async, echo},
    app::Command{"echo_later", app::Runs::async, echo_later},
    app::Command{"fail", app::Runs::async, fail},
    app::Command{"echo_list", app::Runs::async, echo_list},
    app::Command{"long_odd_texts", app::Runs::async, long_odd_texts},
    app::Command{"fail_long", app::Runs::async, fail_long},
    app::Command{"emit_three", app::Runs::sync, emit_three},
    app::Command{"report", app::Runs::sync, report},
};

}  // namespace

int main() {
  if (!platform::display_available()) {
    std::fputs("no display\n", stderr);
    return 2;
  }
  qb_probe_page_register_resource();
  const app::Settings& settings = app::settings();
  std::unique_ptr<app::App> probe;
  platform::ShellHandlers handlers{
      .setup = [&](platform::Shell& shell) -> platform::Status {
        probe = std::make_unique<app::App>(shell, settings);
        auto dir = platform::application_data_folder(settings.bundle_identifier);
        if (!dir) return std::unexpected(dir.error());
        std::filesystem::create_directories(*dir);
        probe->install_state(std::make_unique<app::AppState>(*dir));
        return {};
      },
      .page_request =
          [&](const std::string& name, nlohmann::json args, platform::PageRespond respond) {
            app::handle_page_request(*probe, kProbeCommands, name, std::move(args), std::move(respond));
          },
  };
  platform::PageSetup page{
      .resource_prefix = "/probe",
      .page = "index.html",
      .content_policy = app::content_policy(settings),
      .mime_type = [](std::string_view path) { return std::string(app::page_mime_type(path)); },
      .page_settings = app::page_settings(settings),
  };
  return platform::run_shell({.title = "Quillbrook", .width = 400, .height = 680}, page, std::move(handlers));
}
