// A downloaded release archive (gzip-compressed tar) unpacked as the update
// does it: whatever it holds, nothing lands outside the folder it is
// unpacked into, and only folders and regular files within mode 0755 do.

#include <fcntl.h>

#include <cstdlib>

#include "fuzz_support.h"
#include "update/install.h"
#include "util/unique_fd.h"

namespace {

namespace fs = std::filesystem;

void expect(bool holds) {
  if (!holds) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace qb;
  const fs::path& folder = fuzz::fresh_folder();
  fuzz::write_file(folder / "download.tar.gz", fuzz::as_text(data, size));
  fs::create_directory(folder / "new");
  util::unique_fd archive(::open((folder / "download.tar.gz").c_str(), O_RDONLY | O_CLOEXEC));
  util::unique_fd into(::open((folder / "new").c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  expect(archive && into);
  (void)update::extract_archive(archive.get(), into.get(), {.max_entries = 64, .max_depth = 8, .max_bytes = 1 << 20});

  expect(std::distance(fs::directory_iterator(folder), fs::directory_iterator()) == 2);
  for (const auto& entry : fs::recursive_directory_iterator(folder / "new")) {
    const fs::file_status status = entry.symlink_status();
    expect(fs::is_directory(status) || fs::is_regular_file(status));
    expect((status.permissions() & (fs::perms::group_write | fs::perms::others_write | fs::perms::set_uid |
                                    fs::perms::set_gid | fs::perms::sticky_bit)) == fs::perms::none);
  }
  return 0;
}
