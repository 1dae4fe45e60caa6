// Choosing the reader for a document's kind.

#include "source/read.h"

#include "source/pages.h"

namespace qb::source {

// Hands a document to the reader for its kind and returns that reader's result unchanged; only
// Scrivener uses `sleep` and only Pages uses `runner`.
std::expected<Files, std::string> read(const std::filesystem::path& path, Kind kind, platform::ScriptRunner& runner,
                                       const Sleep& sleep) {
  switch (kind) {
    case Kind::scrivener: return read_scrivener(path, sleep);
    case Kind::docx: return read_docx(path);
    case Kind::pages: return read_pages(path, runner);
    case Kind::odt: return read_odt(path);
    case Kind::vellum: return read_vellum(path);
  }
  // Reached only if kind holds none of the values listed above.
  return std::unexpected("Unknown document kind");
}

}  // namespace qb::source
