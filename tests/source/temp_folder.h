#pragma once
// A temporary folder for one test, with helpers to lay out documents in it;
// removed with everything in it at the end of the test.

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <string_view>

namespace qb::testing {

class TempFolder {
 public:
  TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "qb-source-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    path_ = std::filesystem::canonical(pattern);
  }
  ~TempFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(const std::filesystem::path& relative) const { return path_ / relative; }

  // Writes a file (making its folders) and answers its path.
  std::filesystem::path write(const std::filesystem::path& relative, std::string_view bytes) const {
    std::filesystem::path file = path_ / relative;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("could not write " + file.string());
    return file;
  }

  std::filesystem::path folder(const std::filesystem::path& relative) const {
    std::filesystem::path made = path_ / relative;
    std::filesystem::create_directories(made);
    return made;
  }

  // A file of `size` bytes that takes no room: zeros, as a sparse file.
  std::filesystem::path sparse(const std::filesystem::path& relative, std::uintmax_t size) const {
    std::filesystem::path file = write(relative, "");
    std::filesystem::resize_file(file, size);
    return file;
  }

  std::filesystem::path fifo(const std::filesystem::path& relative) const {
    std::filesystem::path made = path_ / relative;
    std::filesystem::create_directories(made.parent_path());
    if (::mkfifo(made.c_str(), 0600) != 0) throw std::runtime_error("mkfifo failed");
    return made;
  }

  std::filesystem::path symlink(const std::filesystem::path& relative, const std::filesystem::path& target) const {
    std::filesystem::path made = path_ / relative;
    std::filesystem::create_directories(made.parent_path());
    std::filesystem::create_symlink(target, made);
    return made;
  }

 private:
  std::filesystem::path path_;
};

}  // namespace qb::testing
