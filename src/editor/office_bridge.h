#pragma once
// Turning on the UNO bridge of the writer's running LibreOffice, on this
// program's named pipe, before a document script runs. A running LibreOffice
// does not listen by default; a second call of its own program with
// --accept makes the running one listen, without a restart.

#include <chrono>
#include <expected>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/script_runner.h"

namespace qb::editor {

// What turning the bridge on asks of the system, so tests can stand in for it.
struct BridgeWorld {
  std::function<std::vector<int>()> process_ids;
  std::function<std::optional<std::string>(int pid)> executable_of;
  std::function<std::vector<std::string>(int pid)> command_line_of;
  // Whether a process shows its windows where this program does.
  std::function<bool(int pid)> on_our_display;
  std::function<bool(const std::string& pipe)> pipe_answers;
  std::function<std::expected<platform::ProgramRun, std::string>(
      const std::string& program, const std::vector<std::string>& args, std::chrono::milliseconds limit)>
      run;
  std::function<void(int pid)> end_process;
  std::function<void(std::chrono::milliseconds)> sleep;
  std::chrono::milliseconds limit{10'000};
};

// The real system, its programs run by `runner`.
BridgeWorld system_bridge_world(platform::ScriptRunner& runner);

enum class Bridge { on, not_running };

// `on` once LibreOffice answers on `pipe`; `not_running` when no LibreOffice
// runs on this program's display (another session's is not the writer's), or the one found quit meanwhile (a
// LibreOffice the call started instead is ended: the writer never gets one they did not start). The error is "Couldn't
// ask LibreOffice: <system error>" or "LibreOffice didn't answer in time".
std::expected<Bridge, std::string> bridge_on(const BridgeWorld& world, const std::string& pipe);

}  // namespace qb::editor
