// A request from the page, as the bridge takes it apart: one JSON object
// with the command's name and its arguments, every argument then decoded as
// each kind of argument a command may take.

#include <nlohmann/json.hpp>

#include "app/args.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using nlohmann::json;
  const auto message = json::parse(qb::fuzz::as_text(data, size), nullptr, false);
  if (!message.is_object() || !message.contains("name") || !message["name"].is_string()) return 0;
  const qb::app::Args args(message["name"].get<std::string>(), message.value("args", json::object()));
  std::vector<std::string> keys{"path", "paths", "text", ""};
  if (const auto found = message.find("args"); found != message.end() && found->is_object())
    for (const auto& [key, value] : found->items()) keys.push_back(key);
  for (const std::string& key : keys) {
    (void)args.text(key);
    (void)args.boolean(key);
    (void)args.whole(key);
    (void)args.number(key);
    (void)args.optional_text(key);
    (void)args.texts(key);
    (void)args.optional_texts(key);
    (void)args.object_of_texts(key);
    (void)args.list(key);
    (void)args.optional_list(key);
    (void)args.invalid(key, "why");
  }
  return 0;
}
