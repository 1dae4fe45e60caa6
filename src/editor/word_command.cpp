// word_script reads top to bottom: check the request, make sure LibreOffice
// listens on our pipe, run the script, log one line, answer its text.
#include "editor/word_command.h"

#include <nlohmann/json.hpp>

#include "app/app.h"
#include "documents/tracked_list.h"
#include "editor/document_script.h"
#include "editor/office_bridge.h"
#include "editor/word_outcome.h"
#include "editor/word_request.h"
#include "platform/office_pipe.h"

namespace qb::editor {

namespace {

// cmd_word_script passes the panel's request through word_request and runs only the text that
// comes back, never the panel's own when it was refused. An untracked document and a LibreOffice
// that is not running are answered as ordinary JSON with an error key, while a failed bridge or
// script run becomes the reply's error.
constexpr std::string_view NOT_TRACKED = R"({"error":"not-tracked"})";
constexpr std::string_view NOT_RUNNING = R"({"error":"not-running"})";

std::string action_of(const std::string& request) {
  // A request that is not an object with a text action gives an empty string instead of an
  // exception.
  const auto parsed = nlohmann::json::parse(request, nullptr, false);
  if (!parsed.is_object()) return "";
  const auto action = parsed.find("action");
  return action != parsed.end() && action->is_string() ? action->get<std::string>() : "";
}

std::expected<std::string, std::string> ask(const std::string& request) {
  const auto runner = platform::make_script_runner();
  // The bridge and the script must use the same pipe name, so it is fetched once and handed to
  // both.
  const std::string pipe = platform::office_pipe_name();
  const auto bridge = bridge_on(system_bridge_world(*runner), pipe);
  if (!bridge) return std::unexpected(bridge.error());
  if (*bridge == Bridge::not_running) return std::string(NOT_RUNNING);
  return word(*runner, request, pipe);
}

}  // namespace

app::Reply cmd_word_script(app::App& app, const app::Args& args) {
  QB_TRY_ARG(request, args.text("request"));
  const auto to_run = word_request(documents::lists(app), request);
  if (!to_run) {
    app.log("word_script: refused, not a tracked document");
    return std::string(NOT_TRACKED);
  }
  const auto answer = ask(*to_run);
  // Logging comes before the error check so that failed runs leave a line too.
  app.log("word " + action_of(*to_run) + ": " + word_outcome(answer));
  if (!answer) return std::unexpected(answer.error());
  return *answer;
}

}  // namespace qb::editor
