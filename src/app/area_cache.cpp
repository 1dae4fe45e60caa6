// Keeps an area's members as texts and joins them into the area's file text.
#include "app/area_cache.h"

#include <nlohmann/json.hpp>

namespace qb::app {

// Keeps each member as text in a list of slots that fixes the output order, beside a map from key
// to slot index and a running length of the joined text. Both take and apply write through put, so
// slots, map and length change together, and text() reserves that length before joining.
// Forgetting assigns a fresh object, which clears the loaded and unsaved flags too.
void AreaCache::forget() { *this = AreaCache(); }

void AreaCache::put(const std::string& key, std::string key_json, std::string value) {
  // A known key keeps its slot and its first spelling; only the value's length enters the count.
  if (auto found = places_.find(key); found != places_.end()) {
    auto& entry = *entries_[found->second];
    bytes_ += value.size();
    bytes_ -= entry.value.size();
    entry.value = std::move(value);
    return;
  }
  // {"a":1} counts 2 + 3 + 1 + 1 = 7 bytes; adding "b":2 brings 5 and a comma, 13 in all.
  bytes_ += key_json.size() + 1 + value.size() + (places_.empty() ? 0 : 1);
  places_.emplace(key, entries_.size());
  entries_.push_back(Entry{key, std::move(key_json), std::move(value)});
}

void AreaCache::take(const std::vector<AreaMember>& members) {
  forget();
  for (const auto& member : members) put(member.key, std::string(member.key_json), std::string(member.value));
  loaded_ = true;
}

std::expected<void, std::string> AreaCache::apply(const AreaChanges& changes) {
  // All values are checked before the first put, so a refusal leaves the area as it was.
  for (const auto& [key, value] : changes.set)
    if (!is_json_value(value)) return std::unexpected("the value of " + nlohmann::json(key).dump() + " is not JSON");
  for (const auto& [key, value] : changes.set) put(key, nlohmann::json(key).dump(), value);
  // Removals follow the sets: a key named in both ends up gone.
  for (const auto& key : changes.remove) {
    auto found = places_.find(key);
    if (found == places_.end()) continue;
    auto& slot = entries_[found->second];
    bytes_ -= slot->key_json.size() + 1 + slot->value.size() + (places_.size() == 1 ? 0 : 1);
    slot.reset();
    places_.erase(found);
    ++removed_;
  }
  // Slots of removed keys are given back once they are as many as the rest.
  if (removed_ > places_.size()) {
    std::erase_if(entries_, [](const auto& slot) { return !slot.has_value(); });
    // Packing keeps the order but shifts the indexes, so each key's place is written anew.
    for (std::size_t i = 0; i < entries_.size(); ++i) places_[entries_[i]->key] = i;
    removed_ = 0;
  }
  loaded_ = true;
  unsaved_ = true;
  return {};
}

std::string AreaCache::text() const {
  std::string out;
  out.reserve(bytes_);
  out += '{';
  bool first = true;
  for (const auto& slot : entries_) {
    if (!slot) continue;
    if (!first) out += ',';
    first = false;
    out += slot->key_json;
    out += ':';
    out += slot->value;
  }
  out += '}';
  return out;
}

}  // namespace qb::app
