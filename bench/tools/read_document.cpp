// Reads one document into its Files record, as read_document does, and prints
// the record's JSON: the native half of the end-to-end reading benchmark.
// Usage: qb_read_document <path>
#include "platform/script_runner.h"
#include "source/detect.h"
#include "source/files.h"
#include "source/read.h"

#include <cstdio>

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: qb_read_document <path>\n", stderr);
    return 2;
  }
  const auto detected = qb::source::detect(argv[1]);
  if (!detected) {
    std::fprintf(stderr, "%s is not a document Quillbrook reads\n", argv[1]);
    return 1;
  }
  auto runner = qb::platform::make_script_runner();
  auto files = qb::source::read(detected->path, detected->kind, *runner);
  if (!files) {
    std::fprintf(stderr, "%s\n", files.error().c_str());
    return 1;
  }
  const auto text = qb::source::to_json(*files).dump();
  std::fwrite(text.data(), 1, text.size(), stdout);
  return 0;
}
