// One run of the document script under its time limit.
#include "editor/document_script.h"

#include <nlohmann/json.hpp>

#include "source/utf8.h"
#include "text/editor/document_script.py.h"

namespace qb::editor {

namespace {

// Hands one JSON request to a Python run and turns the way it ended into text or an error. word
// picks the time limit by looking at the request's action, passes the script as an argument and
// the request as input, then checks for a failed run, a timeout and the exit status, in that
// order, before trimming the output.
bool is_fix(const std::string& request) {
  // The false turns parse exceptions off: bad JSON gives a discarded value, which is no object, so
  // the ordinary limit applies.
  const auto parsed = nlohmann::json::parse(request, nullptr, false);
  if (!parsed.is_object()) return false;
  const auto action = parsed.find("action");
  return action != parsed.end() && action->is_string() && action->get_ref<const std::string&>() == "fix";
}

std::string trimmed(std::string_view bytes) {
  std::string text = source::utf8_lossy(bytes);
  constexpr std::string_view SPACE = " \t\r\n\f\v";
  const auto first = text.find_first_not_of(SPACE);
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(SPACE) - first + 1);
}

}  // namespace

std::expected<std::string, std::string> word(platform::ScriptRunner& runner, const std::string& request,
                                             const std::string& pipe, const DocumentScript& script) {
  const auto limit = is_fix(request) ? script.fix_limit : script.limit;
  const std::string_view text = script.text.empty() ? text::editor_document_script_py : script.text;
  auto ran = runner.run_within(script.python, {"-I", "-c", std::string(text), pipe}, request, limit);
  if (!ran) return std::unexpected("Couldn't ask LibreOffice: " + ran.error());
  if (ran->timed_out) return std::unexpected("LibreOffice didn't answer in time");
  if (!ran->succeeded()) return std::unexpected(trimmed(ran->err));
  return trimmed(ran->out);
}

}  // namespace qb::editor
