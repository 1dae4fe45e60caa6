/*
 * Runs install_release and remove_leftover_staging on real folders. The fixture lays out an
 * installed 6.6.0 bundle, `offer` signs an archive and serves it from the local server, and
 * `setup` supplies the key, identifier and limits to check it with. Tests of failed installs take
 * a snapshot with `tree` first and compare it afterwards, so a change left behind shows up even
 * when the error text is right.
 */
#include "update/install.h"

#include "support/http_server.h"
#include "support/minisign_keys.h"
#include "support/tar_archive.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

namespace qb::update {
namespace {

namespace fs = std::filesystem;
using testing::HttpTestServer;
using testing::MinisignKeys;
using testing::TarEntry;
using Type = TarEntry::Type;

// The manifests and the install setup both use this value; a bundle whose manifest names a
// different one is refused.
constexpr const char* kIdentifier = "invalid.quillbrook.desktop";

std::string manifest(const std::string& version, const std::string& identifier = kIdentifier) {
  return R"({"identifier":")" + identifier + R"(","version":")" + version + R"("})";
}

// An honest release's entries: the bundle folder, its program and manifest.
std::vector<TarEntry> release_entries(const std::string& version, const std::string& program = "#!/bin/sh\n") {
  // Tests change these entries by position: index 1 is the program and index 2 the manifest, so
  // keep the order. The icons folder has no entry of its own, which means the installer has to
  // create it for the file inside.
  return {{.path = "Quillbrook/", .type = Type::folder, .mode = 0755},
          {.path = "Quillbrook/quillbrook", .content = program, .mode = 0755},
          {.path = "Quillbrook/bundle.json", .content = manifest(version)},
          {.path = "Quillbrook/icons/32x32.png", .content = "png"}};
}

// Everything under a folder: each path with its type, mode and bytes.
std::string tree(const fs::path& root) {
  std::vector<std::string> rows;
  for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it) {
    // lstat describes a link itself and not its target, so a file swapped for a link changes the
    // snapshot. st_mode holds both the type and the permission bits.
    struct stat info {};
    ::lstat(it->path().c_str(), &info);
    std::string row = fs::relative(it->path(), root).string() + " " + std::to_string(info.st_mode);
    // Only regular files are opened; reading a pipe could block the test.
    if (S_ISREG(info.st_mode)) row += " " + testing::read_file(it->path());
    rows.push_back(row);
  }
  // Directory order is unspecified, so rows are sorted to make two snapshots comparable.
  std::ranges::sort(rows);
  std::string out;
  for (const auto& row : rows) out += row + "\n";
  return out;
}

// Lists direct children only, names starting with a dot included, so a staging folder left beside
// the bundle is seen.
std::vector<std::string> names_in(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
  std::ranges::sort(names);
  return names;
}

// Members are initialised in the order declared: `apps` needs `dir`, and `bundle` needs `apps`.
// The keys live in a temporary folder of their own, so signing does not disturb a snapshot of
// `dir`.
class Install : public ::testing::Test {
 protected:
  testing::TempDir dir;
  fs::path apps = dir / "apps";
  fs::path bundle = apps / "Quillbrook";
  HttpTestServer server;
  MinisignKeys keys;
  int offers = 0;

  // The old files differ from those in release_entries, so a test can tell a replaced file from
  // one that was kept.
  Install() {
    fs::create_directories(bundle / "icons");
    testing::write_file(bundle / "quillbrook", "the running program");
    fs::permissions(bundle / "quillbrook", fs::perms(0755));
    testing::write_file(bundle / "bundle.json", manifest("6.6.0"));
    testing::write_file(bundle / "icons" / "32x32.png", "old png");
  }

  // The trusted key is always the fixture's own, which is why a release signed by a second
  // MinisignKeys must fail.
  InstallSetup setup(ExtractLimits limits = {}) {
    return {.bundle = bundle,
            .identifier = kIdentifier,
            .key = *parse_public_key(keys.public_key_file()),
            .extract = limits};
  }

  // Serves the archive and answers the release that offers it, signed for `signed_version`.
  Release offer(const std::string& archive, const std::string& version = "6.7.0", const MinisignKeys* signer = nullptr,
                const std::string& signed_version = "6.7.0") {
    // Each offer gets its own path. The refusal table builds all its offers before the first
    // install, and with a shared path every case would download the last archive.
    const std::string path = "/q" + std::to_string(++offers) + ".tar.gz";
    server.answer(path, {.body = archive});
    // The signature covers the archive bytes, and its trusted comment names the version. Passing a
    // `signed_version` other than `version` imitates an old signed archive offered as a new one.
    const auto signature = (signer != nullptr ? *signer : keys).sign_text(archive, "version:" + signed_version);
    return {.version = version, .url = server.url(path), .signature = signature};
  }
};

TEST_F(Install, AVerifiedReleaseReplacesTheBundle) {
  const auto result = install_release(offer(testing::make_tar_gz(release_entries("6.7.0", "new program"))), setup());
  ASSERT_TRUE(result) << result.error();
  EXPECT_EQ(testing::read_file(bundle / "quillbrook"), "new program");
  EXPECT_EQ(fs::status(bundle / "quillbrook").permissions(), fs::perms(0755));
  EXPECT_EQ(testing::read_file(bundle / "bundle.json"), manifest("6.7.0"));
  EXPECT_EQ(testing::read_file(bundle / "icons" / "32x32.png"), "png");
  EXPECT_EQ(names_in(apps), std::vector<std::string>{"Quillbrook"});  // the old version and the staging are gone
}

TEST_F(Install, RefusedArchivesChangeNothing) {
  const MinisignKeys other;
  // Adds entries to an otherwise honest release, so the extra entry is the only reason to refuse
  // it.
  const auto with = [](std::vector<TarEntry> extra) {
    auto entries = release_entries("6.7.0");
    entries.insert(entries.end(), extra.begin(), extra.end());
    return testing::make_tar_gz(entries);
  };
  std::vector<TarEntry> many = release_entries("6.7.0");
  // 4 + 30 = 34 entries, above the limit of 20 used below.
  for (int i = 0; i < 30; ++i) many.push_back({.path = "Quillbrook/f" + std::to_string(i), .content = "x"});
  auto wrong_identifier = release_entries("6.7.0");
  wrong_identifier[2].content = manifest("6.7.0", "com.example.other");
  auto no_program = release_entries("6.7.0");
  no_program.erase(no_program.begin() + 1);
  std::string deep = "Quillbrook/";
  // The path grows to about 60,000 characters, longer than Linux accepts in a single call. The
  // refusal must therefore come from counting folders, not from a failed system call.
  for (int i = 0; i < 30000; ++i) deep += "d/";
  auto program_a_folder = release_entries("6.7.0");
  // The program's name is present but belongs to a folder, so checking that the path exists would
  // not be enough.
  program_a_folder[1] = {.path = "Quillbrook/quillbrook/", .type = Type::folder};
  struct Case {
    const char* what;
    Release release;
    const char* error;
  };
  // The rows up to "not an archive" carry a good signature for 6.7.0, so the refusal comes from
  // what the archive holds. The 6.8.0 bundle is also signed and offered as 6.7.0, which leaves its
  // manifest as the only sign of the mismatch. The last two rows have honest contents and fail on
  // the signature alone.
  const Case cases[] = {
      {"a path out of its folder", offer(with({{.path = "Quillbrook/../../escaped", .content = "x"}})),
       "out of its folder"},
      {"an absolute path", offer(with({{.path = "/tmp/qb-escaped", .content = "x"}})), "absolute path"},
      {"a symbolic link", offer(with({{.path = "Quillbrook/lib", .type = Type::symlink, .link = "/etc"}})), "link"},
      {"a hard link",
       offer(with({{.path = "Quillbrook/again", .type = Type::hardlink, .link = "Quillbrook/quillbrook"}})), "link"},
      {"a pipe", offer(with({{.path = "Quillbrook/pipe", .type = Type::fifo}})), "pipe"},
      {"a link then a file through it",
       offer(with({{.path = "Quillbrook/up", .type = Type::symlink, .link = ".."},
                   {.path = "Quillbrook/up/escaped", .content = "x"}})),
       "link"},
      {"another program's bundle", offer(testing::make_tar_gz(wrong_identifier)), "another program"},
      {"a bundle of another version", offer(testing::make_tar_gz(release_entries("6.8.0"))), "holds version 6.8.0"},
      {"no program in the bundle", offer(testing::make_tar_gz(no_program)), "no program"},
      {"the program a folder", offer(testing::make_tar_gz(program_a_folder)), "no program"},
      {"no bundle folder", offer(testing::make_tar_gz({{.path = "other/quillbrook", .content = "x"}})),
       "no Quillbrook"},
      {"too many entries", offer(testing::make_tar_gz(many)), "more than 20 entries"},
      {"a file 30,000 folders deep", offer(with({{.path = deep + "f", .content = "x"}})), "more than 64 folders deep"},
      {"a folder 30,000 folders deep", offer(with({{.path = deep, .type = Type::folder}})),
       "more than 64 folders deep"},
      {"too large unpacked", offer(with({{.path = "Quillbrook/big", .content = std::string(20000, 'z')}})),
       "more than 10000 bytes"},
      {"not an archive", offer("plain text, not a tar"), "damaged"},
      {"signed with another key", offer(testing::make_tar_gz(release_entries("6.7.0")), "6.7.0", &other),
       "another key"},
      {"an old archive offered as new",
       offer(testing::make_tar_gz(release_entries("6.7.0")), "6.7.0", nullptr, "6.6.0"), "signed for version 6.6.0"},
  };
  // Covers the test's whole folder, not just the bundle, so a file that climbs out of the
  // unpacking folder is noticed as well.
  const auto before = tree(dir.path());
  for (const auto& c : cases) {
    // An honest release, with four entries and well under 10,000 bytes, fits these limits; only
    // the cases made to exceed them should hit them.
    const auto result = install_release(c.release, setup({.max_entries = 20, .max_bytes = 10000}));
    ASSERT_FALSE(result) << c.what;
    EXPECT_NE(result.error().find(c.error), std::string::npos) << c.what << ": " << result.error();
    EXPECT_EQ(tree(dir.path()), before) << c.what;
    // An absolute path would land outside the snapshot, so it is checked separately.
    EXPECT_FALSE(fs::exists("/tmp/qb-escaped")) << c.what;
  }
}

TEST_F(Install, ADownloadThatFailsChangesNothing) {
  const auto before = tree(dir.path());
  auto release = offer(testing::make_tar_gz(release_entries("6.7.0")));
  // The signature stays valid and only the address is wrong: nothing was registered there, so the
  // server answers 404.
  release.url = server.url("/gone.tar.gz");
  const auto result = install_release(release, setup());
  ASSERT_FALSE(result);
  EXPECT_EQ(result.error(), "the server answered 404");
  EXPECT_EQ(tree(dir.path()), before);
}

TEST_F(Install, ModesAreKeptWithin0755) {
  auto entries = release_entries("6.7.0");
  // 04777 loses the setuid bit and the write bits for group and others, leaving 0755. The folder's
  // 0777 is cut the same way.
  entries.push_back({.path = "Quillbrook/setuid", .content = "x", .mode = 04777});
  entries.push_back({.path = "Quillbrook/shared/", .type = Type::folder, .mode = 0777});
  ASSERT_TRUE(install_release(offer(testing::make_tar_gz(entries)), setup()));
  EXPECT_EQ(fs::status(bundle / "setuid").permissions(), fs::perms(0755));
  EXPECT_EQ(fs::status(bundle / "shared").permissions(), fs::perms(0755));
}

TEST_F(Install, LeftoverStagingFoldersAreRemoved) {
  // A folder with this prefix counts as leftover staging. The file and the link below share the
  // prefix but are not folders, and both must stay.
  fs::create_directories(apps / ".quillbrook-update-AbC123" / "new");
  testing::write_file(apps / ".quillbrook-update-file", "not a folder, not ours to judge");
  fs::create_directory(apps / "Other");
  testing::write_file(apps / "Other" / "kept", "kept");
  fs::create_directory_symlink(apps / "Other", apps / ".quillbrook-update-link");
  // Links inside a leftover are removed, never followed.
  fs::create_directory_symlink(apps / "Other", apps / ".quillbrook-update-AbC123" / "new" / "other");
  testing::write_file(apps / ".quillbrook-update-AbC123" / "download.tar.gz", "partial");
  // What an earlier version left after unpacking a very deep archive: deeper
  // than any path the system takes whole (3,000 folders make a path of 6,000
  // characters), so the tree is made one folder at a time.
  fs::create_directory(apps / ".quillbrook-update-Deep12");
  {
    // Each step opens the next folder relative to the current descriptor, so no call is given the
    // long path.
    int folder = ::open((apps / ".quillbrook-update-Deep12").c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    for (int depth = 0; depth < 3000 && folder >= 0; ++depth) {
      ::mkdirat(folder, "d", 0700);
      // Puts a file at depths 0, 500 and so on up to 2500, so the removal meets files as well as
      // folders on its way down.
      if (depth % 500 == 0) ::close(::openat(folder, "file", O_WRONLY | O_CREAT | O_CLOEXEC, 0600));
      const int next = ::openat(folder, "d", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
      ::close(folder);
      // The parent is closed once its child is open, so descriptors do not pile up. A failed open
      // leaves -1 here, which ends the loop and fails the assertion after it.
      folder = next;
    }
    ASSERT_GE(folder, 0);
    ::close(folder);
  }
  {
    // With few descriptors to spare: one per folder of the tree is far too many.
    rlimit before{};
    ::getrlimit(RLIMIT_NOFILE, &before);
    rlimit few = before;
    // Only the soft limit is lowered, so it can be raised again. It applies to the whole process
    // and is restored before the checks, which open folders themselves.
    few.rlim_cur = 256;
    ::setrlimit(RLIMIT_NOFILE, &few);
    // Takes the bundle's path but cleans the folder that holds it.
    remove_leftover_staging(bundle);
    ::setrlimit(RLIMIT_NOFILE, &before);
  }
  // Both leftover folders are gone, the 3,000-deep one included. Names starting with a dot sort
  // ahead of the capitals.
  EXPECT_EQ(names_in(apps),
            (std::vector<std::string>{".quillbrook-update-file", ".quillbrook-update-link", "Other", "Quillbrook"}));
  // Two links led to this folder, one inside a leftover; the file survives only if neither was
  // followed.
  EXPECT_EQ(testing::read_file(apps / "Other" / "kept"), "kept");
}

}  // namespace
}  // namespace qb::update
