// Argument decoding for the command table's types.
#include "app/args.h"

#include <cmath>

namespace qb::app {

// Looks arguments up in one JSON object and turns them into C++ values, or into an error text.
// Each reader calls find, checks the JSON type before converting, since a mismatched get would
// throw, and hands failures to wrong, which words them through invalid. Arguments that are not an
// object at all act as if every key were missing. The pointer find gives looks into args_, so it
// must not outlive this object.
const nlohmann::json* Args::find(std::string_view key) const {
  if (!args_.is_object()) return nullptr;
  const auto it = args_.find(key);
  return it == args_.end() ? nullptr : &*it;
}

std::unexpected<std::string> Args::invalid(std::string_view key, std::string_view why) const {
  return std::unexpected("invalid args `" + std::string(key) + "` for command `" + command_ + "`: " + std::string(why));
}

// Looks the key up again to tell absence from a wrong type. A number where a text belongs ends in
// "expected a text, got number"; an absent key ends in "expected a text, it is missing".
std::unexpected<std::string> Args::wrong(std::string_view key, std::string_view expected) const {
  const auto* value = find(key);
  const std::string what = value == nullptr ? "it is missing" : std::string("got ") + value->type_name();
  return invalid(key, "expected " + std::string(expected) + ", " + what);
}

Decoded<std::string> Args::text(std::string_view key) const {
  const auto* v = find(key);
  if (v == nullptr || !v->is_string()) return wrong(key, "a text");
  return v->get<std::string>();
}

Decoded<bool> Args::boolean(std::string_view key) const {
  const auto* v = find(key);
  if (v == nullptr || !v->is_boolean()) return wrong(key, "a boolean");
  return v->get<bool>();
}

std::optional<std::uint64_t> whole_number(const nlohmann::json& v) {
  // Unsigned goes first: is_number_integer is true for it as well, and a value above the signed
  // 64-bit maximum would turn negative in the next line's conversion.
  if (v.is_number_unsigned()) return v.get<std::uint64_t>();
  if (v.is_number_integer() && v.get<std::int64_t>() >= 0) return static_cast<std::uint64_t>(v.get<std::int64_t>());
  if (v.is_number_float()) {
    // 1e3 arrives as a float; a whole value within exact range still counts.
    const double d = v.get<double>();
    // The bound is 2^53, beyond which a double can no longer hold every whole number; it also
    // keeps the cast in range. 1e3 gives 1000, while 1.5 fails because its floor is 1.
    if (d >= 0 && d <= 9007199254740992.0 && std::floor(d) == d) return static_cast<std::uint64_t>(d);
  }
  return std::nullopt;
}

Decoded<std::uint64_t> Args::whole(std::string_view key) const {
  const auto* v = find(key);
  if (v != nullptr)
    if (const auto n = whole_number(*v)) return *n;
  // Reached for an absent key and for an unsuitable number alike, so -1 reads "expected a whole
  // number, got number".
  return wrong(key, "a whole number");
}

Decoded<double> Args::number(std::string_view key) const {
  const auto* v = find(key);
  // Integers pass too and are converted to double.
  if (v == nullptr || !v->is_number()) return wrong(key, "a number");
  return v->get<double>();
}

Decoded<std::optional<std::string>> Args::optional_text(std::string_view key) const {
  const auto* v = find(key);
  // Absent and null both mean none; an empty text is still a value.
  if (v == nullptr || v->is_null()) return std::optional<std::string>();
  if (!v->is_string()) return wrong(key, "a text or null");
  return std::optional<std::string>(v->get<std::string>());
}

Decoded<std::vector<std::string>> Args::texts(std::string_view key) const {
  const auto* v = find(key);
  if (v == nullptr || !v->is_array()) return wrong(key, "a list of texts");
  std::vector<std::string> out;
  out.reserve(v->size());
  for (const auto& item : *v) {
    // One item of another type refuses the whole list, and the message names the argument's own
    // type, array, not the item's.
    if (!item.is_string()) return wrong(key, "a list of texts");
    out.push_back(item.get<std::string>());
  }
  return out;
}

Decoded<std::optional<std::vector<std::string>>> Args::optional_texts(std::string_view key) const {
  const auto* v = find(key);
  if (v == nullptr || v->is_null()) return std::optional<std::vector<std::string>>();
  // Absent and null are dealt with above, so an error from here means a wrong type.
  auto list = texts(key);
  if (!list) return std::unexpected(list.error());
  return std::optional<std::vector<std::string>>(std::move(*list));
}

Decoded<std::map<std::string, std::string>> Args::object_of_texts(std::string_view key) const {
  const auto* v = find(key);
  if (v == nullptr || !v->is_object()) return wrong(key, "an object of texts");
  std::map<std::string, std::string> out;
  for (const auto& [name, value] : v->items()) {
    if (!value.is_string()) return wrong(key, "an object of texts");
    out.emplace(name, value.get<std::string>());
  }
  return out;
}

Decoded<nlohmann::json> Args::list(std::string_view key) const {
  const auto* v = find(key);
  if (v == nullptr || !v->is_array()) return wrong(key, "a list");
  // Answers a copy, with the items unchecked.
  return *v;
}

Decoded<std::optional<nlohmann::json>> Args::optional_list(std::string_view key) const {
  const auto* v = find(key);
  if (v == nullptr || v->is_null()) return std::optional<nlohmann::json>();
  if (!v->is_array()) return wrong(key, "a list or null");
  return std::optional<nlohmann::json>(*v);
}

}  // namespace qb::app
