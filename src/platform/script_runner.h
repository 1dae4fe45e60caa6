#pragma once
// Runs another program with an explicit argument list (never through a shell)
// and hands back how it ended with everything it printed.

#include <chrono>
#include <expected>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace qb::platform {

struct ProgramRun {
  // The exit status; none when the program was ended by a signal.
  std::optional<int> exit_status;
  std::string out;
  std::string err;
  // Ended by the runner at its time limit (run_within only).
  bool timed_out = false;

  bool succeeded() const { return exit_status == 0; }
};

class ScriptRunner {
 public:
  virtual ~ScriptRunner() = default;

  // Runs `program` (looked up on PATH when it has no "/") with `args` after
  // the program's own name, writes `input` to its standard input when given
  // (otherwise standard input is empty) and waits for it to end. The error is
  // the system's words for why the program could not be started.
  virtual std::expected<ProgramRun, std::string> run(const std::string& program, const std::vector<std::string>& args,
                                                     const std::optional<std::string>& input = std::nullopt) = 0;

  // Like run, but never lasts longer than `limit`: the input is written while
  // the output is read, so a program that never reads it cannot hold the
  // caller, and at the limit the program and every process of its group are
  // killed and the run answers with `timed_out` set. The error is the
  // system's words for why the program could not be started or watched.
  virtual std::expected<ProgramRun, std::string> run_within(const std::string& program,
                                                            const std::vector<std::string>& args,
                                                            const std::string& input,
                                                            std::chrono::milliseconds limit) = 0;
};

// The runner of the platform the program is built for.
std::unique_ptr<ScriptRunner> make_script_runner();

}  // namespace qb::platform
