// Word, OpenDocument and Vellum documents: the parts the panel's readers need,
// taken out of the zip archive (or a flat .fodt file, or a Vellum package folder).

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>

#include <fmt/format.h>

#include "source/archive.h"
#include "source/path_parts.h"
#include "source/read.h"
#include "util/base64.h"

namespace qb::source {
namespace {

namespace fs = std::filesystem;

// Collects the raw parts of Word, OpenDocument and Vellum documents without interpreting them.
// Zipped documents go through open_document_archive, and their parts are then read under a budget
// that starts at DOCUMENT_LIMIT. A part read has two layers: the outer one carries an error, the
// inner one is empty when the archive lacks the part. A missing main part ends the read with a
// message, while missing styles or comments are passed on as absent. Flat .fodt files and Vellum
// folders skip the archive steps.
constexpr std::string_view VELLUM_CONTENT = "content.vellumcontent";

// The document file opened and read as a zip archive; `what` names the kind of
// document in the message for a file that is not a readable archive.
std::expected<Archive, std::string> open_document_archive(const fs::path& path, std::string_view what) {
  // O_NONBLOCK keeps the open from hanging if the path turns out to be a named pipe, and O_CLOEXEC
  // keeps the descriptor out of programs started meanwhile.
  util::unique_fd file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
  if (!file) return std::unexpected(open_error(path, errno, "open"));
  auto archive = open_archive(file);
  if (!archive)
    return std::unexpected(fmt::format("{} isn't a readable {}: {}", path_text(path), what, archive.error()));
  return archive;
}

std::string no_document_body(const fs::path& path) { return fmt::format("{} has no document body.", path_text(path)); }

bool is_folder(const fs::path& path) {
  std::error_code error;
  return fs::is_directory(path, error);
}

}  // namespace

std::expected<Files, std::string> read_docx(const fs::path& path) {
  auto archive = open_document_archive(path, "Word document");
  if (!archive) return std::unexpected(archive.error());
  // Checked before the first part is read, so a document refused here costs no unpacking.
  if (auto total = check_recorded_total(
          archive->get(), {"word/document.xml", "word/styles.xml", "word/comments.xml", "word/commentsExtended.xml"},
          path);
      !total)
    return std::unexpected(total.error());
  // One budget object serves all four parts, so the limit is for the document and not for each
  // part.
  PartBudget budget{DOCUMENT_LIMIT};
  auto document = read_part_up_to(archive->get(), "word/document.xml", path, budget);
  if (!document) return std::unexpected(document.error());
  // The archive was readable but has no main part, so it is reported as a document without a body,
  // not as a read error.
  if (!*document) return std::unexpected(no_document_body(path));
  DocxParts parts{.document = std::move(**document)};
  for (auto [name, slot] :
       {std::pair{"word/styles.xml", &parts.styles}, std::pair{"word/comments.xml", &parts.comments},
        std::pair{"word/commentsExtended.xml", &parts.comments_extended}}) {
    auto part = read_part_up_to(archive->get(), name, path, budget);
    if (!part) return std::unexpected(part.error());
    *slot = std::move(*part);
  }
  return Files{path, std::move(parts)};
}

std::expected<Files, std::string> read_odt(const fs::path& path) {
  std::optional<std::string_view> name = file_name(path.native());
  std::optional<std::string_view> extension = name ? extension_of(*name) : std::nullopt;
  // A flat file is a single XML document, so the whole text goes into content and styles stays
  // empty. The extension alone decides this, in any letter case; a path without one is treated as
  // an archive.
  if (extension && ascii_iequals(*extension, "fodt")) {
    auto whole = read_document_text(path);
    if (!whole) return std::unexpected(whole.error());
    return Files{path, OdtParts{.content = std::move(*whole), .styles = std::nullopt}};
  }
  auto archive = open_document_archive(path, "LibreOffice or OpenOffice document");
  if (!archive) return std::unexpected(archive.error());
  if (auto total = check_recorded_total(archive->get(), {"content.xml", "styles.xml"}, path); !total)
    return std::unexpected(total.error());
  PartBudget budget{DOCUMENT_LIMIT};
  auto content = read_part_up_to(archive->get(), "content.xml", path, budget);
  if (!content) return std::unexpected(content.error());
  if (!*content) return std::unexpected(no_document_body(path));
  auto styles = read_part_up_to(archive->get(), "styles.xml", path, budget);
  if (!styles) return std::unexpected(styles.error());
  return Files{path, OdtParts{.content = std::move(**content), .styles = std::move(*styles)}};
}

std::expected<Files, std::string> read_vellum(const fs::path& path) {
  std::string content;
  // is_folder also gives false when the path cannot be examined, so a missing book ends up in the
  // archive branch, where the failed open supplies the message.
  if (is_folder(path)) {
    auto bytes = read_package_file(path, std::string(VELLUM_CONTENT), path);
    if (!bytes) return std::unexpected(bytes.error());
    content = std::move(*bytes);
  } else {
    auto archive = open_document_archive(path, "Vellum book");
    if (!archive) return std::unexpected(archive.error());
    PartBudget budget{DOCUMENT_LIMIT};
    auto bytes = read_part_bytes(archive->get(), std::string(VELLUM_CONTENT), path, budget);
    if (!bytes) return std::unexpected(bytes.error());
    if (!*bytes) return std::unexpected(fmt::format("{} has no text in it Quillbrook can find.", path_text(path)));
    content = std::move(**bytes);
  }
  // Base64 carries the bytes through as they are, with no need for them to be valid UTF-8.
  return Files{path, VellumParts{.content_base64 = util::base64_encode(content)}};
}

}  // namespace qb::source
