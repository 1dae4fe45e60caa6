#pragma once
// Runs the built-in document script once: Python over LibreOffice's UNO
// bridge, one JSON request on its standard input, one JSON answer back.

#include <chrono>
#include <expected>
#include <string>
#include <string_view>

#include "platform/script_runner.h"

namespace qb::editor {

struct DocumentScript {
  // -I keeps the writer's PYTHONPATH and user site folder out of the script.
  std::string python = "/usr/bin/python3";
  std::string_view text;  // empty: the built-in script
  std::chrono::milliseconds fix_limit{120'000};
  std::chrono::milliseconds limit{10'000};
};

// The script's standard output, trimmed, when it ended with status 0; else
// its trimmed error output, "LibreOffice didn't answer in time" (the run is
// killed at its limit: the fix limit for "fix", the other for any other or
// unreadable action) or "Couldn't ask LibreOffice: <system error>".
std::expected<std::string, std::string> word(platform::ScriptRunner& runner, const std::string& request,
                                             const std::string& pipe, const DocumentScript& script = {});

}  // namespace qb::editor
