#pragma once
// A script runner for tests: records each request and answers what the test set.

#include <functional>

#include "platform/script_runner.h"

namespace qb::testing {

struct ScriptRequest {
  std::string program;
  std::vector<std::string> args;
  std::optional<std::string> input;
};

class FakeScriptRunner : public platform::ScriptRunner {
 public:
  std::expected<platform::ProgramRun, std::string> answer =
      platform::ProgramRun{0, "{\"error\":\"not-running\"}\n", ""};
  // Called while the request "runs", before the answer is given.
  std::function<void()> while_running;
  std::vector<ScriptRequest> requests;

  std::expected<platform::ProgramRun, std::string> run(const std::string& program, const std::vector<std::string>& args,
                                                       const std::optional<std::string>& input) override {
    requests.push_back({program, args, input});
    if (while_running) while_running();
    return answer;
  }

  std::expected<platform::ProgramRun, std::string> run_within(const std::string& program,
                                                              const std::vector<std::string>& args,
                                                              const std::string& input,
                                                              std::chrono::milliseconds) override {
    return run(program, args, input);
  }
};

}  // namespace qb::testing
