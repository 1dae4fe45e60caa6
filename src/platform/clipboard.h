#pragma once
// The desktop's clipboard as the writer's editor shares it: kept whole before
// the program copies text out of the editor, and put back afterwards, so the
// writer's own clipboard is never lost.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace qb::platform {

// Every form the clipboard offered its content in (a type name such as
// "UTF8_STRING" or "image/png", and the bytes), in the order it listed them.
struct KeptClipboard {
  std::vector<std::pair<std::string, std::string>> forms;
};

class Clipboard {
 public:
  virtual ~Clipboard() = default;
  virtual KeptClipboard keep() = 0;
  // Makes the program the clipboard's owner serving exactly the kept forms;
  // nothing kept leaves the clipboard empty.
  virtual void put_back(KeptClipboard kept) = 0;
  // Moves on every change of the clipboard's owner.
  virtual std::uint64_t count() = 0;
  // The clipboard's text, if it has any.
  virtual std::optional<std::string> text() = 0;
};

// The session's clipboard, reached through the toolkit on the main thread.
std::shared_ptr<Clipboard> session_clipboard();

}  // namespace qb::platform
