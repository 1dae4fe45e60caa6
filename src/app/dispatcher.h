#pragma once
// The command dispatcher: one table of named commands, each run on the main
// thread (sync) or on the worker pool (async), each answering exactly once
// with a JSON value or an error text.

#include "app/args.h"

#include <nlohmann/json.hpp>

#include <expected>
#include <functional>
#include <span>
#include <string>
#include <string_view>

namespace qb::app {

class App;

// A reply keeps its keys in the order the command wrote them (records such as
// Files and DocumentInfo have a fixed key order).
using Reply = std::expected<nlohmann::ordered_json, std::string>;
using Respond = std::function<void(Reply)>;

enum class Runs { sync, async };

using CommandBody = Reply (*)(App& app, const Args& args);

struct Command {
  std::string_view name;
  Runs runs;
  CommandBody body;
};

// The program's command table (commands.cpp).
std::span<const Command> command_table();

// Finds the command by exact name and runs it. Answers false, without
// responding, when no such command exists.
bool dispatch(App& app, std::span<const Command> table, const std::string& name, nlohmann::json args, Respond respond);

// Null for success, else the error text: the answer of commands that only act.
inline Reply null_or(const std::expected<void, std::string>& result) {
  if (!result) return std::unexpected(result.error());
  return nullptr;
}

// The shell's own answer for a name no table knows.
std::string command_not_found(std::string_view name);

// The text an error coming out of a decoded argument gives, for bodies:
// returns the error when the decoding failed.
#define QB_TRY_ARG(var, expr)                                        \
  auto var##_decoded = (expr);                                       \
  if (!var##_decoded) return std::unexpected(var##_decoded.error()); \
  auto var = std::move(*var##_decoded)  // NOLINT(bugprone-macro-parentheses): var names the variable declared

}  // namespace qb::app
