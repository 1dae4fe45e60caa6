// Appends a line; restarts the file once it has outgrown its limit.
#include "app/log.h"

#include "util/unique_fd.h"

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <system_error>

namespace qb::app {
namespace {

// Control characters are written as escapes, so a value holding a line break
// (a file name, a page's text) can never start a line of its own.
void append_escaped(std::string& line, std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x20 && byte != 0x7f) {
      line += c;
    } else if (c == '\n') {
      line += "\\n";
    } else if (c == '\r') {
      line += "\\r";
    } else if (c == '\t') {
      line += "\\t";
    } else {
      line += "\\x";
      line += kHex[byte >> 4];
      line += kHex[byte & 0xf];
    }
  }
}

}  // namespace

void log_to(const std::filesystem::path& data_folder, std::string_view text) {
  const auto path = data_folder / "quillbrook.log";
  std::error_code error;
  if (const auto size = std::filesystem::file_size(path, error); !error && size > kLogLimitBytes)
    std::filesystem::remove(path, error);

  const auto since_epoch = std::chrono::system_clock::now().time_since_epoch();
  const auto ms = std::max<long long>(0, std::chrono::duration_cast<std::chrono::milliseconds>(since_epoch).count());
  std::string line = "[" + std::to_string(ms) + "] ";
  append_escaped(line, text);
  line += '\n';

  util::unique_fd fd(::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666));
  if (!fd) return;
  // One write, so lines from several threads never interleave.
  [[maybe_unused]] const auto written = ::write(fd.get(), line.data(), line.size());
}

}  // namespace qb::app
