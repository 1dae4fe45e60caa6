#pragma once
// The built-in application configuration: product, window, content policy,
// updater settings and what the page may call in the shell. Built once at
// start-up and handed to the shell; constant afterwards.

#include "app/settings.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <expected>
#include <string>
#include <string_view>
#include <vector>

namespace qb::app {

struct ProductConfig {
  std::string name;
  std::string version;
  std::string description;
  std::string package_name;
  std::string bundle_identifier;
};

struct WindowConfig {
  std::string label;
  std::string title;
  std::string page;  // a path inside the program's page files
  int width = 0;     // points
  int height = 0;
  bool resizable = true;
  bool decorations = true;
  bool visible = true;
  bool focused = true;
  bool always_on_top = false;
  bool on_all_workspaces = false;
};

struct UpdaterConfig {
  std::vector<std::string> endpoints;
  std::string public_key;  // minisign public-key file, base64
  bool require_signed_version = true;
};

struct Config {
  ProductConfig product;
  WindowConfig window;
  std::string content_policy;
  UpdaterConfig updater;
};

inline constexpr std::string_view kProductName = "Quillbrook";
inline constexpr std::string_view kVersion = QB_VERSION;

// The policy sent with every page file.
std::string content_policy(const Settings& settings);

std::expected<Config, std::string> build_config(const Settings& settings);

// Shell services the page may call directly (names of the form
// "plugin:<service>|<operation>"); the program's own commands are not here.
bool page_may_call_shell(std::string_view name);

// The settings the page itself needs: the maker's site, its data access word,
// review page and name, the support address, the keys that seal the checks'
// rules files, and whether the document in front can be seen.
nlohmann::json page_settings(const Settings& settings);

// The MIME type a page file is served with, by its extension.
std::string_view page_mime_type(std::string_view path);

}  // namespace qb::app
