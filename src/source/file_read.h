#pragma once
// Reading files of a document from disk, with the texts the writer sees when
// that fails. Every open is non-blocking and only regular files are read, so
// a FIFO or a device in a document's place can neither hang nor flood a read.

#include <chrono>
#include <expected>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/files_permission.h"

namespace qb::source {

// The most bytes taken from one part of a document ("100 MB" in messages).
inline constexpr std::size_t PART_LIMIT = 104'857'600;

// The most one document may bring in across all its parts, and the most read
// of a document file read directly ("128 MB" in messages). The longest novels
// are a few MB of text and their XML some tens of MB: far below, while a
// document made to fill the memory is refused.
inline constexpr std::size_t DOCUMENT_LIMIT = 134'217'728;

// "<document> is too big to read (its parts come to over 128 MB unzipped)."
// for an archive, "<document> is too big to read (over 128 MB)." for a file
// read as it is.
std::string too_big_in_all(const std::filesystem::path& document, bool zipped);

using Sleep = std::function<void(std::chrono::milliseconds)>;
void sleep_for_real(std::chrono::milliseconds duration);

// The system's words for an errno value.
std::string system_words(int error);

// Why a file that is not a regular file is not read.
std::string not_regular_words(bool is_directory);

// "Couldn't <verb> <path>: <error>", or, where the system keeps documents
// behind a privacy setting, the one text that tells the writer to allow
// access when it refused one.
std::string open_error(const std::filesystem::path& path, int error, std::string_view verb,
                       std::optional<std::string_view> refusal_sentence = platform::files_refusal_sentence());

// "<document> is too big to read (its <part> is over 100 MB unzipped)."
std::string too_big(const std::filesystem::path& document, std::string_view part);

// The whole file as text, invalid UTF-8 replaced by U+FFFD.
std::expected<std::string, std::string> read_text(const std::filesystem::path& file);

// As read_text for a document read whole, refused past DOCUMENT_LIMIT (by
// its size before reading, and by the bytes that came).
std::expected<std::string, std::string> read_document_text(const std::filesystem::path& file);

// As read_text, tried once more after 200 ms when the first try fails.
std::expected<std::string, std::string> read_text_again(const std::filesystem::path& file,
                                                        const Sleep& sleep = sleep_for_real);

// A read tried once more after 200 ms when the first try fails.
template <typename Read>
auto retry_once(const Sleep& sleep, Read read) {
  auto first = read();
  if (first) return first;
  sleep(std::chrono::milliseconds(200));
  return read();
}

// The bytes of the file at `part` (a relative path) inside a package folder.
// The file must be a regular file whose canonical path stays inside the
// package, and at most PART_LIMIT bytes. Failures to open or read name
// `shown`; the size message names the package and the part.
std::expected<std::string, std::string> read_package_file(const std::filesystem::path& package, const std::string& part,
                                                          const std::filesystem::path& shown);

}  // namespace qb::source
