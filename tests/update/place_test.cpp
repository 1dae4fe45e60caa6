/*
 * Moves a program bundle between real temporary folders and checks what is left on disk, in the
 * log, in the shell and in the relaunch call. The questions about paths, which executable belongs
 * to a bundle and which folder counts as an applications folder, are tested on their own first.
 * The rest goes through a fixture that puts a bundle in Downloads and points both applications
 * folders into its temporary folder, so the machine's own folders stay out of it. Relaunching is a
 * callback here: no script starts, and its arguments can be compared. The failure cases check that
 * the source bundle or the target is as it was.
 */
#include "update/place.h"

#include "app/prefs.h"
#include "support/test_app.h"
#include "update/bundle.h"
#include "util/write_all.h"

#include <gtest/gtest.h>

#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace qb::update {
namespace {

namespace fs = std::filesystem;

constexpr const char* kIdentifier = "invalid.quillbrook.desktop";

// Writes over what is already in the folder but removes nothing, so a test can call it first and
// then damage one part. The parent folders are made along the way. The program text can be chosen
// so that a test can tell afterwards which of two bundles a file came from.
void make_bundle(const fs::path& folder, const std::string& identifier = kIdentifier,
                 const std::string& program = "program") {
  fs::create_directories(folder / "icons");
  testing::write_file(folder / "quillbrook", program);
  // The mode is set explicitly because a freshly written file is not executable, and a later test
  // checks that 0755 survives the move.
  fs::permissions(folder / "quillbrook", fs::perms(0755));
  testing::write_file(folder / "bundle.json", R"({"identifier":")" + identifier + R"(","version":"6.6.0"})");
  testing::write_file(folder / "icons" / "32x32.png", "png");
}

TEST(Bundles, WhichFoldersAreBundles) {
  testing::TempDir dir;
  make_bundle(dir / "Quillbrook");
  make_bundle(dir / "Other", "com.example.other");
  fs::create_directories(dir / "build");
  testing::write_file(dir / "build" / "quillbrook", "program");
  // From here on each folder starts as a complete bundle and has one thing broken, so a refusal
  // can only come from that one thing: a manifest that doesn't parse, a manifest path that is a
  // folder, a program that is a link.
  make_bundle(dir / "Broken");
  testing::write_file(dir / "Broken" / "bundle.json", "{not json");
  make_bundle(dir / "FolderManifest");
  fs::remove(dir / "FolderManifest" / "bundle.json");
  fs::create_directory(dir / "FolderManifest" / "bundle.json");
  make_bundle(dir / "LinkedProgram");
  fs::remove(dir / "LinkedProgram" / "quillbrook");
  // The link leads to the program of a valid bundle. Resolving it would find that bundle, yet the
  // expected answer is no.
  fs::create_symlink(dir / "Quillbrook" / "quillbrook", dir / "LinkedProgram" / "quillbrook");
  fs::create_directories(dir / "home" / "bin");
  testing::write_file(dir / "home" / "bin" / "quillbrook", "program");
  struct Case {
    fs::path executable;
    bool bundle;
  };
  // The right identifier alone is not enough: the file name must match too, so "other" inside the
  // good bundle is refused. A relative path and an empty one give no bundle either, rather than an
  // error.
  for (const auto& c :
       {Case{dir / "Quillbrook" / "quillbrook", true}, Case{dir / "Quillbrook" / "other", false},
        Case{dir / "Other" / "quillbrook", false}, Case{dir / "build" / "quillbrook", false},
        Case{dir / "Broken" / "quillbrook", false}, Case{dir / "FolderManifest" / "quillbrook", false},
        Case{dir / "LinkedProgram" / "quillbrook", false}, Case{dir / "home" / "bin" / "quillbrook", false},
        Case{fs::path("Quillbrook/quillbrook"), false}, Case{fs::path(), false}})
    EXPECT_EQ(bundle_of(c.executable, kIdentifier).has_value(), c.bundle) << c.executable;
}

TEST(Bundles, WhatIsInsideAnApplicationsFolder) {
  testing::TempDir dir;
  const ApplicationsFolders folders{.system = dir / "opt", .user = dir / "home" / "Applications"};
  struct Case {
    fs::path path;
    bool inside;
  };
  // Paths are compared by whole components: "optional" begins with the letters of "opt" but is not
  // inside it. The folder itself counts as inside, and so does any depth below it. The ".." case
  // starts with the applications folder as text but ends up in Downloads, so it must be resolved
  // before comparing.
  for (const auto& c :
       {Case{dir / "opt" / "Quillbrook", true}, Case{dir / "opt", true}, Case{dir / "optional" / "Quillbrook", false},
        Case{dir / "home" / "Applications" / "Quillbrook", true},
        Case{dir / "home" / "Applications" / "Tools" / "Quillbrook", true},
        Case{dir / "home" / "ApplicationsOld" / "Quillbrook", false},
        Case{dir / "home" / "Applications" / ".." / "Downloads" / "Quillbrook", false},
        Case{dir / "home" / "Downloads" / "Quillbrook", false}})
    EXPECT_EQ(inside_applications(c.path, folders), c.inside) << c.path;
  // With no user folder given, the same path that was inside above is now outside; the unset
  // folder must not match everything.
  EXPECT_FALSE(inside_applications(dir / "home" / "Applications" / "Quillbrook", {.system = dir / "opt"}));
  // A link into an applications folder is inside it.
  fs::create_directories(dir / "opt" / "Quillbrook");
  // As text, the path through "shortcut" starts with neither folder, so it is found only by
  // following the link on disk. That is why the real folder has to exist first.
  fs::create_directory_symlink(dir / "opt", dir / "shortcut");
  EXPECT_TRUE(inside_applications(dir / "shortcut" / "Quillbrook", folders));
}

// The member order matters: the paths below are built from t.dir, so t has to be initialized
// before them.
class Move : public ::testing::Test {
 protected:
  testing::TestApp t;
  fs::path home = t.dir / "home";
  fs::path downloads = home / "Downloads";
  fs::path bundle = downloads / "Quillbrook";
  fs::path user_apps = home / "Applications";
  std::vector<std::vector<std::string>> relaunched;
  // When set, the relaunch callback fails with this text.
  std::optional<std::string> relaunch_error;

  Move() {
    // This folder doesn't exist, so moves go to the user's folder unless a test points the setting
    // elsewhere. The user's folder isn't made here either; the move has to create it.
    t.settings.applications_folder = (t.dir / "no-such-opt").string();
    t.settings.user_applications_folder = user_apps.string();
    make_bundle(bundle, kIdentifier, "the program from Downloads");
  }

  // Runs the move as if the program in Downloads were the running one. A failing relaunch returns
  // before its arguments are recorded, so an entry in relaunched means a relaunch that succeeded.
  std::expected<void, std::string> move() {
    return move_to_applications(t.app, bundle / "quillbrook",
                                [this](const std::vector<std::string>& args) -> std::expected<void, std::string> {
                                  if (relaunch_error) return std::unexpected(*relaunch_error);
                                  relaunched.push_back(args);
                                  return {};
                                });
  }
  std::string log() { return testing::read_file(t.dir / "quillbrook.log"); }
};

TEST_F(Move, FromDownloadsIntoTheWritersApplications) {
  ASSERT_EQ(move_offer(t.app, bundle / "quillbrook")->can_update, true);
  const auto moved = move();
  ASSERT_TRUE(moved) << moved.error();
  EXPECT_EQ(testing::read_file(user_apps / "Quillbrook" / "quillbrook"), "the program from Downloads");
  EXPECT_EQ(fs::status(user_apps / "Quillbrook" / "quillbrook").permissions(), fs::perms(0755));
  EXPECT_EQ(testing::read_file(user_apps / "Quillbrook" / "icons" / "32x32.png"), "png");
  EXPECT_FALSE(fs::exists(bundle));
  // One entry means that no temporary folder from the copy is left beside the bundle.
  EXPECT_EQ(std::distance(fs::directory_iterator(user_apps), fs::directory_iterator()), 1);
  ASSERT_EQ(relaunched.size(), 1u);
  // The arguments after "sh" reach the script as its parameters: first the id of this process,
  // then the program to open, at its new place and not in Downloads.
  EXPECT_EQ(relaunched[0], (std::vector<std::string>{"-c", kRelaunchScript, "sh", std::to_string(::getpid()),
                                                     (user_apps / "Quillbrook" / "quillbrook").string()}));
  EXPECT_EQ(t.shell.quit_status, 0);
  EXPECT_NE(log().find("place: moving " + bundle.string() + " to " + (user_apps / "Quillbrook").string()),
            std::string::npos);
  // From there no offer, and a second move has nothing to do.
  EXPECT_FALSE(move_offer(t.app, user_apps / "Quillbrook" / "quillbrook"));
}

// A writable system folder wins over the user's, which must not even be created.
TEST_F(Move, IntoTheSystemFolderWhenItIsWritable) {
  t.settings.applications_folder = (t.dir / "opt").string();
  fs::create_directories(t.dir / "opt");
  ASSERT_TRUE(move());
  EXPECT_TRUE(fs::exists(t.dir / "opt" / "Quillbrook" / "bundle.json"));
  EXPECT_FALSE(fs::exists(user_apps));
}

TEST_F(Move, AnEarlierQuillbrookIsReplaced) {
  make_bundle(user_apps / "Quillbrook", kIdentifier, "an older program");
  // A file that the new bundle lacks shows whether the old folder is replaced whole. Merging the
  // copy into it would leave this file behind.
  testing::write_file(user_apps / "Quillbrook" / "left-over", "x");
  ASSERT_TRUE(move());
  EXPECT_EQ(testing::read_file(user_apps / "Quillbrook" / "quillbrook"), "the program from Downloads");
  EXPECT_FALSE(fs::exists(user_apps / "Quillbrook" / "left-over"));
  EXPECT_EQ(std::distance(fs::directory_iterator(user_apps), fs::directory_iterator()), 1);
}

// Each case prepares a target, lists the whole temporary folder, tries the move and lists it
// again. The listings have to be equal, which covers the source and any temporary copy as well as
// the target.
TEST_F(Move, RefusalsLeaveTheTargetUntouched) {
  struct Case {
    const char* what;
    std::function<void(const fs::path& target)> make;
    const char* error;
    bool started;  // whether the move got as far as copying (and says so in the log)
  };
  const Case cases[] = {
      {"a folder of the writer's own",
       [](const fs::path& target) {
         fs::create_directories(target);
         testing::write_file(target / "notes.txt", "mine");
       },
       "Couldn't replace the Quillbrook in Applications: ", false},
      {"another program's bundle", [](const fs::path& target) { make_bundle(target, "com.example.other"); },
       "Couldn't replace the Quillbrook in Applications: ", false},
      {"a file", [](const fs::path& target) { testing::write_file(target, "a file"); },
       "Couldn't replace the Quillbrook in Applications: ", false},
      {"a link to a bundle",
       [this](const fs::path& target) {
         make_bundle(t.dir / "elsewhere" / "Quillbrook");
         // The link leads to a bundle that could be replaced if it were a plain folder. Its
         // destination lies inside the listed tree, so a change made through the link would show
         // up too.
         fs::create_directory_symlink(t.dir / "elsewhere" / "Quillbrook", target);
       },
       "Couldn't replace the Quillbrook in Applications: ", false},
      {"a bundle when the copy fails",
       [this](const fs::path& target) {
         // The target is acceptable this time, so the move gets past that check and fails while
         // copying. The older program has to survive that.
         make_bundle(target, kIdentifier, "an older program");
         ::mkfifo((bundle / "pipe").c_str(), 0644);  // nothing a copy can take
       },
       "Couldn\u2019t copy Quillbrook to Applications: ", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The cases share one fixture, so what the last one made is cleared first. If the target is a
    // link, remove_all deletes the link itself and not what it leads to; that folder is removed
    // separately.
    fs::remove_all(user_apps);
    fs::remove_all(t.dir / "elsewhere");
    fs::remove(bundle / "pipe");
    fs::create_directories(user_apps);
    const auto target = user_apps / "Quillbrook";
    c.make(target);
    const auto before = [&] {
      std::string listing;
      for (auto it = fs::recursive_directory_iterator(t.dir.path()); it != fs::recursive_directory_iterator(); ++it) {
        listing += it->path().string();
        // The status of the entry itself is asked for, so links are listed by path only. The pipe
        // is skipped as well, since opening it for reading would block with no writer.
        if (fs::is_regular_file(it->symlink_status())) listing += "=" + testing::read_file(it->path());
        listing += "\n";
      }
      return listing;
    };
    const auto listed = before();
    const auto moved = move();
    ASSERT_FALSE(moved);
    EXPECT_TRUE(moved.error().starts_with(c.error)) << moved.error();
    EXPECT_EQ(log().find("place: moving") != std::string::npos, c.started) << log();
    // The log lies inside the listed folder and was written after the first listing, so it has to
    // go before the second. This also gives the next case an empty log to search.
    fs::remove(t.dir / "quillbrook.log");
    EXPECT_EQ(before(), listed);
    EXPECT_TRUE(relaunched.empty());
    EXPECT_FALSE(t.shell.quit_status);
  }
}

// A small file system of its own over a folder, so a copy into it runs out
// of room part way. Mounting needs root, as the tests run.
class SmallDisk {
 public:
  SmallDisk(const fs::path& folder, std::size_t bytes) : folder_(folder) {
    const std::string options = "size=" + std::to_string(bytes);
    // The size option caps the tmpfs at that many bytes. Whether the mount worked is kept, so the
    // destructor unmounts only what was mounted.
    mounted_ = ::mount("qb-small-disk", folder.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options.c_str()) == 0;
  }
  ~SmallDisk() {
    // A detached unmount works even while something still has a file open there. A test's local
    // disk goes before the fixture, so the temporary folder is no longer a mount point when it is
    // removed.
    if (mounted_) ::umount2(folder_.c_str(), MNT_DETACH);
  }
  explicit operator bool() const { return mounted_; }

 private:
  fs::path folder_;
  bool mounted_ = false;
};

TEST_F(Move, AFullDiskIsSaidToBeFull) {
  fs::create_directories(user_apps);
  SmallDisk disk(user_apps, 256 * 1024);
  if (!disk) GTEST_SKIP() << "a small file system could not be mounted: " << std::strerror(errno);
  // The program is 1 MiB and the disk holds 256 KiB, so the copy starts and fails part way. The
  // source lies outside the mount and has room for it.
  testing::write_file(bundle / "quillbrook", std::string(1 << 20, 'q'));
  const auto moved = move();
  ASSERT_FALSE(moved);
  EXPECT_EQ(moved.error(), "Couldn\u2019t copy Quillbrook to Applications: the disk is full");
  EXPECT_NE(log().find("place: couldn't copy: the disk is full"), std::string::npos) << log();
  EXPECT_TRUE(fs::is_empty(user_apps));  // the partial copy is gone
  EXPECT_EQ(fs::file_size(bundle / "quillbrook"), 1u << 20);
  EXPECT_TRUE(relaunched.empty());
}

// Two errors have wording of their own; EACCES stands for the rest, which get the system's text.
TEST(WriteErrorWords, AFullDiskIsSaidPlainly) {
  const std::pair<int, std::string> cases[] = {
      {ENOSPC, "the disk is full"}, {EDQUOT, "your disk quota is used up"}, {EACCES, std::strerror(EACCES)}};
  for (const auto& [error, words] : cases) EXPECT_EQ(util::write_error_words(error), words) << error;
}

TEST_F(Move, WithNothingToDo) {
  make_bundle(user_apps / "Quillbrook");
  // The callback is null because neither call may get as far as relaunching: a bundle already in
  // place succeeds at once, and a path outside any bundle is refused.
  EXPECT_TRUE(move_to_applications(t.app, user_apps / "Quillbrook" / "quillbrook", nullptr));
  const auto not_a_bundle = move_to_applications(t.app, t.dir / "build" / "quillbrook", nullptr);
  ASSERT_FALSE(not_a_bundle);
  EXPECT_EQ(not_a_bundle.error(), "Quillbrook isn't running from an app bundle.");
  EXPECT_FALSE(t.shell.quit_status);
}

TEST_F(Move, WithoutAHomeFolderOrAPlaceToMakeOne) {
  t.settings.user_applications_folder = (t.dir / "a-file" / "Applications").string();
  // A regular file where a parent folder is needed makes creating the folder fail even for root,
  // which permissions would not stop.
  testing::write_file(t.dir / "a-file", "x");
  const auto moved = move();
  ASSERT_FALSE(moved);
  EXPECT_TRUE(moved.error().starts_with("Couldn't make your Applications folder: ")) << moved.error();
  EXPECT_TRUE(fs::exists(bundle));
}

// By the time the relaunch fails the copy is complete, so both bundles exist. The source may go
// only after the script has started.
TEST_F(Move, AScriptThatCannotStartLeavesTheProgramRunning) {
  relaunch_error = "No such file or directory";
  const auto moved = move();
  ASSERT_FALSE(moved);
  EXPECT_EQ(moved.error(), "Couldn\u2019t open Quillbrook again: No such file or directory");
  EXPECT_TRUE(fs::exists(user_apps / "Quillbrook" / "quillbrook"));
  EXPECT_TRUE(fs::exists(bundle / "quillbrook"));  // the program it runs as is kept
  EXPECT_FALSE(t.shell.quit_status);
}

TEST_F(Move, TheOffer) {
  EXPECT_EQ(t.call("move_offer"), nlohmann::ordered_json(nullptr));  // the test program is no bundle
  EXPECT_EQ(move_offer(t.app, bundle / "quillbrook")->can_update, true);
  // A folder where no file can be made (the probe's name is taken by a folder).
  fs::create_directory(downloads / (".quillbrook-probe-" + std::to_string(::getpid())));
  // The offer is still made but says that updating isn't possible from here. The probe's name
  // contains the process id, so the folder has to be named by this same process. Taking away write
  // permission would not do, as root can write anyway.
  EXPECT_EQ(move_offer(t.app, bundle / "quillbrook")->can_update, false);
  // Turning the question off removes the offer altogether, even though the bundle is still in
  // Downloads.
  ASSERT_TRUE(app::set_pref(t.dir.path(), app::pref_key::kAskMoveToApplications, false));
  EXPECT_FALSE(move_offer(t.app, bundle / "quillbrook"));
}

}  // namespace
}  // namespace qb::update
