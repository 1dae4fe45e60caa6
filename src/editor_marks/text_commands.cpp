// editor_text reads on the blocking worker it runs on; the accessibility
// commands answer on the main thread, each bus call bounded.
#include "editor_marks/text_commands.h"

#include <pthread.h>

#include <chrono>

#include "app/app.h"
#include "documents/path_checks.h"
#include "editor_marks/editor_text.h"
#include "platform/accessibility_switch.h"
#include "seen/read.h"
#include "util/spawn_thread.h"

namespace qb::editor_marks {

namespace {

// An absent string becomes JSON null, so the key stays in the reply.
nlohmann::ordered_json or_null(const std::optional<std::string>& value) {
  return value ? nlohmann::ordered_json(*value) : nlohmann::ordered_json(nullptr);
}

}  // namespace

app::Reply cmd_editor_text(app::App& app, const app::Args& args) {
  QB_TRY_ARG(path, args.text("path"));
  const auto tracked = documents::tracked_doc(app, "editor_text", path);
  // An untracked path ends here, before any editor is looked at, and the reply holds the error key
  // alone.
  if (!tracked) return nlohmann::ordered_json{{"error", "not-tracked"}};

  const auto started = std::chrono::steady_clock::now();
  auto world = system_world();
  world.libreoffice_as_openoffice = app.settings().libreoffice_as_openoffice;
  auto& warmed = app.state().recogniser_warmed;
  const TextReading reading{
      .accessibility_on = platform::accessibility_bus_answers,
      .warm_recogniser =
          [&warmed] {
            // The once flag lives in the app's state, so later calls start no second warm-up. The
            // thread is detached and its lambda captures nothing, so it may outlive this call's
            // locals.
            std::call_once(warmed, [] {
              util::spawn_thread([] {
                // Linux takes at most 15 characters for a thread name, which this one fills
                // exactly; a longer one would be refused.
                pthread_setname_np(pthread_self(), "recogniser-warm");
                seen::warm();
              }).detach();
            });
          },
  };
  const auto answer = text(world, reading, tracked->string());
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started);
  // Only the outcome and the time are logged, not the text read.
  app.log("marks text: " + answer.error.value_or("ok") + " (" + std::to_string(ms.count()) + " ms)");

  nlohmann::ordered_json out{
      {"text", or_null(answer.text)}, {"error", or_null(answer.error)}, {"app", or_null(answer.app)}};
  // Without marks the key is left out, unlike the three above, which turn null.
  if (answer.marks) out["marks"] = *answer.marks;
  return out;
}

app::Reply cmd_accessibility_allowed(app::App& app, const app::Args&) {
  const bool allowed = platform::accessibility_bus_answers();
  if (allowed) app.log("accessibility: allowed");
  return allowed;
}

app::Reply cmd_accessibility_ask(app::App& app, const app::Args&) {
  // The reply comes from asking the bus afterwards, not from this call's result. At 500 ms each,
  // the two calls can hold the main thread for about a second.
  platform::switch_accessibility_on();
  const bool allowed = platform::accessibility_bus_answers();
  app.log(allowed ? "setup: accessibility allowed" : "setup: accessibility asked");
  return allowed;
}

}  // namespace qb::editor_marks
