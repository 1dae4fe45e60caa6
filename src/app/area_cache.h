#pragma once
// One storage area as the native side keeps it between saves: each key with
// its value's stored JSON text, in the order they are written. A save of a
// few changed keys replaces only their texts; the area is still written whole,
// in the same layout (one JSON object), so every reader of the file is served
// as before. It also knows whether it holds changes its file does not have
// yet (a write failed), which the program writes when it quits.

#include "app/area_text.h"

#include <cstddef>
#include <expected>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace qb::app {

// What one save changes: keys with their new JSON texts, keys taken out.
struct AreaChanges {
  std::map<std::string, std::string> set;
  std::vector<std::string> remove;
};

class AreaCache {
 public:
  bool loaded() const { return loaded_; }
  bool unsaved() const { return unsaved_; }
  void mark_saved() { unsaved_ = false; }
  // Forgets everything: the next use reads the file again.
  void forget();

  // Takes the members of a stored text (area_members), the file as it stands.
  void take(const std::vector<AreaMember>& members);
  // Applies a save's changes, all or none: a value that is not JSON refuses them.
  std::expected<void, std::string> apply(const AreaChanges& changes);
  // The whole area as one JSON object.
  std::string text() const;

 private:
  struct Entry {
    std::string key;
    std::string key_json;
    std::string value;
  };
  void put(const std::string& key, std::string key_json, std::string value);

  std::vector<std::optional<Entry>> entries_;  // taken out: empty, until compacted
  std::unordered_map<std::string, std::size_t> places_;
  std::size_t removed_ = 0;
  std::size_t bytes_ = 2;  // the text's length: braces, members and commas
  bool loaded_ = false;
  bool unsaved_ = false;
};

}  // namespace qb::app
