// Finds the writer's LibreOffice and asks that very instance to listen on
// this program's pipe: the same program file, the same user profile.
#include "editor/office_bridge.h"

#include <algorithm>
#include <cstdlib>
#include <thread>

#include "editor_marks/editor_apps.h"
#include "platform/office_pipe.h"
#include "platform/processes.h"

namespace qb::editor {

namespace {

// bridge_on works on the first LibreOffice process found on this display. Unless the pipe already
// answers, it runs that process's own executable once more with an --accept argument, then polls
// the pipe until it answers or the limit passes. Contact with the system goes through the
// functions in BridgeWorld, which system_bridge_world fills with the real ones. The process list
// taken before the call later tells instances that were already there from one the call started.
constexpr std::string_view PROFILE_OPTION = "-env:UserInstallation=";
constexpr auto PIPE_WAIT = std::chrono::milliseconds(100);

std::vector<int> libreoffice_processes(const BridgeWorld& world) {
  std::vector<int> found;
  for (const int pid : world.process_ids()) {
    const auto exe = world.executable_of(pid);
    if (exe && editor_marks::runs_editor(editor_marks::Editor::LibreOffice, *exe) && world.on_our_display(pid)) {
      found.push_back(pid);
    }
  }
  return found;
}

bool still_libreoffice(const BridgeWorld& world, int pid, const std::string& exe) {
  const auto now = world.executable_of(pid);
  return now && *now == exe;
}

}  // namespace

// The run function holds `runner` by reference, so the runner must outlive the returned world.
BridgeWorld system_bridge_world(platform::ScriptRunner& runner) {
  return BridgeWorld{
      .process_ids = platform::process_ids,
      .executable_of = platform::executable_of,
      .command_line_of = platform::command_line_of,
      .on_our_display =
          [](int pid) {
            const char* ours = std::getenv("DISPLAY");
            // Without a DISPLAY of our own there is nothing to compare, so every process passes.
            return ours == nullptr || platform::environment_of(pid, "DISPLAY") == std::string(ours);
          },
      .pipe_answers = [](const std::string& pipe) { return platform::office_pipe_answers(pipe); },
      .run = [&runner](const std::string& program, const std::vector<std::string>& args,
                       std::chrono::milliseconds limit) { return runner.run_within(program, args, "", limit); },
      .end_process = platform::end_process,
      .sleep = [](std::chrono::milliseconds ms) { std::this_thread::sleep_for(ms); },
  };
}

std::expected<Bridge, std::string> bridge_on(const BridgeWorld& world, const std::string& pipe) {
  const auto before = libreoffice_processes(world);
  if (before.empty()) return Bridge::not_running;
  if (world.pipe_answers(pipe)) return Bridge::on;

  const int pid = before.front();
  const auto exe = world.executable_of(pid);
  if (!exe) return Bridge::not_running;
  // The same profile as the running one, so the call reaches that instance.
  std::vector<std::string> args;
  for (const auto& word : world.command_line_of(pid)) {
    if (word.starts_with(PROFILE_OPTION)) args.push_back(word);
  }
  args.push_back("--accept=pipe,name=" + pipe + ";urp;");

  // The clock starts before the call, so the call and the polling share one limit: with 10 s, a
  // call that takes 4 s leaves 6 s for the pipe to answer.
  const auto started = std::chrono::steady_clock::now();
  const auto called = world.run(*exe, args, world.limit);
  if (!called) return std::unexpected("Couldn't ask LibreOffice: " + called.error());

  // A pid can be reused, so the executable is compared as well. If the instance has quit, the call
  // may have become a LibreOffice of its own, and only processes absent from `before` are ended.
  if (!still_libreoffice(world, pid, *exe)) {
    for (const int other : libreoffice_processes(world)) {
      if (std::ranges::find(before, other) == before.end()) world.end_process(other);
    }
    return Bridge::not_running;
  }
  while (!world.pipe_answers(pipe)) {
    if (std::chrono::steady_clock::now() - started >= world.limit) {
      return std::unexpected("LibreOffice didn't answer in time");
    }
    world.sleep(PIPE_WAIT);
  }
  return Bridge::on;
}

}  // namespace qb::editor
