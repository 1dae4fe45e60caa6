// The fuzzing targets' private folder and folder layouts.

#include "fuzz_support.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <vector>

#include "util/remove_tree.h"

namespace qb::fuzz {
namespace {

namespace fs = std::filesystem;

[[noreturn]] void give_up(const std::string& why) {
  std::fprintf(stderr, "fuzz: %s\n", why.c_str());
  std::abort();
}

// Not copyable, since each copy's destructor would remove the same tree. An abort skips the
// destructor, so a run that ends that way leaves its folder behind.
struct OwnFolder {
  fs::path path;
  OwnFolder() {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/qb-fuzz-XXXXXX";
    // mkdtemp replaces the six X's in `pattern` itself, so the path is taken from it only after
    // the call.
    if (::mkdtemp(pattern.data()) == nullptr) give_up("cannot make a temporary folder");
    path = pattern;
  }
  ~OwnFolder() { util::remove_tree(path); }
  OwnFolder(const OwnFolder&) = delete;
  OwnFolder& operator=(const OwnFolder&) = delete;
};

// The relative path a record names, with only the components that stay inside the root.
fs::path inside_path(std::string_view written) {
  fs::path path;
  while (!written.empty()) {
    const std::size_t slash = written.find('/');
    const std::string_view part = written.substr(0, slash);
    // A part holds no slash, so appending it can't restart the path at "/": "/../a//./b" becomes
    // "a/b".
    if (!part.empty() && part != "." && part != "..") path /= std::string(part);
    if (slash == std::string_view::npos) break;
    written.remove_prefix(slash + 1);
  }
  return path;
}

bool try_write(const fs::path& file, std::string_view bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

// Makes the folders along `relative` under `root`, never through a link (a
// link the layout made may point outside the root). False when something
// other than a folder stands in the way.
bool make_folders(const fs::path& root, const fs::path& relative) {
  fs::path path = root;
  for (const fs::path& part : relative) {
    path /= part;
    // symlink_status doesn't follow links, so a link to a folder counts as something in the way
    // and ends the walk.
    const fs::file_status status = fs::symlink_status(path);
    if (fs::is_directory(status)) continue;
    std::error_code error;
    if (fs::exists(status) || !fs::create_directory(path, error)) return false;
  }
  return true;
}

}  // namespace

const fs::path& fresh_folder() {
  static const OwnFolder own;
  static const fs::path folder = own.path / "input";
  // What an earlier call's caller put here is gone after this, though the path returned stays the
  // same.
  if (fs::exists(fs::symlink_status(folder)) && !util::remove_tree(folder)) give_up("cannot empty " + folder.string());
  std::error_code error;
  fs::create_directory(folder, error);
  if (error) give_up("cannot make " + folder.string());
  return folder;
}

void write_file(const fs::path& file, std::string_view bytes) {
  if (!try_write(file, bytes)) give_up("cannot write " + file.string());
}

Layout lay_out(const fs::path& root, std::string_view layout) {
  Layout made;
  while (!layout.empty()) {
    const std::size_t end = layout.find('\0');
    std::string_view record = layout.substr(0, end);
    layout = end == std::string_view::npos ? std::string_view() : layout.substr(end + 1);

    // Only the first newline divides the record; later ones belong to the file's bytes.
    const std::size_t newline = record.find('\n');
    std::string_view name = record.substr(0, newline);
    const std::string_view bytes = newline == std::string_view::npos ? std::string_view() : record.substr(newline + 1);
    const bool link = name.starts_with('@');
    if (link) name.remove_prefix(1);
    const bool folder = name.ends_with('/');
    const fs::path relative = inside_path(name);
    // A name such as "../" or a lone "@" leaves no path, which would mean the root itself.
    if (relative.empty()) continue;
    const fs::path path = root / relative;

    // The first record to take a path keeps it. This also keeps try_write from opening a link made
    // earlier and writing to its target.
    if (!make_folders(root, relative.parent_path()) || fs::exists(fs::symlink_status(path))) continue;
    std::error_code error;
    // Tested before `link`, so "@a/" makes a folder named "a" and its bytes go unused.
    if (folder) {
      fs::create_directory(path, error);
    } else if (link) {
      fs::create_symlink(std::string(bytes), path, error);
    } else if (try_write(path, bytes)) {
      // Only regular files are recorded, and two with the same bytes share one entry.
      made.contents.emplace(bytes);
    }
  }
  return made;
}

}  // namespace qb::fuzz
