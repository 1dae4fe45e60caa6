// What the document script prints when asked for a Pages document's text:
// the first byte says how the script ended, the rest is what it printed
// (to standard output when it succeeded, to standard error when it failed).

#include "fuzz_support.h"
#include "source/pages.h"

namespace {

using namespace qb;

class Answering : public platform::ScriptRunner {
 public:
  explicit Answering(platform::ProgramRun run) : run_(std::move(run)) {}
  std::expected<platform::ProgramRun, std::string> run(const std::string&, const std::vector<std::string>&,
                                                       const std::optional<std::string>&) override {
    return run_;
  }
  std::expected<platform::ProgramRun, std::string> run_within(const std::string&, const std::vector<std::string>&,
                                                              const std::string&, std::chrono::milliseconds) override {
    return run_;
  }

 private:
  platform::ProgramRun run_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  platform::ProgramRun run;
  const std::string printed(fuzz::as_text(data + 1, size - 1));
  if (data[0] % 3 == 0) {
    run.exit_status = 0;
    run.out = printed;
  } else {
    if (data[0] % 3 == 1) run.exit_status = data[0];
    run.err = printed;
  }
  Answering runner(std::move(run));
  auto files = source::read_pages("/Documents/Chapter \xff.pages", runner);
  if (files) (void)source::to_json(std::move(*files)).dump();
  return 0;
}
