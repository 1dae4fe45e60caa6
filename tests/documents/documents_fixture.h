#pragma once
// A test application with the document list: a stand-in watcher that records
// which documents are watched (and can be told to fail), real documents made
// in a temporary folder, and readers for project.json, the log and the events.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "app/startup_loader.h"
#include "documents/tracker.h"
#include "source/zip_files.h"
#include "support/eventually.h"
#include "support/fake_metadata_search.h"
#include "support/test_app.h"

namespace qb::testing {

// Which documents have a running watch, and which paths refuse one.
struct WatchRecord {
  std::mutex lock;
  std::multiset<std::string> running;
  std::map<std::string, std::string> failing;  // path -> the watcher's error

  std::size_t running_for(const std::filesystem::path& path) {
    std::lock_guard hold(lock);
    return running.count(path.string());
  }
};

class FakeWatch final : public source::Watch {
 public:
  FakeWatch(std::shared_ptr<WatchRecord> record, std::string path)
      : record_(std::move(record)), path_(std::move(path)) {
    std::lock_guard hold(record_->lock);
    record_->running.insert(path_);
  }
  ~FakeWatch() override {
    std::lock_guard hold(record_->lock);
    record_->running.erase(record_->running.find(path_));
  }

 private:
  std::shared_ptr<WatchRecord> record_;
  std::string path_;
};

// The refusal of a path that is no document the program reads.
inline std::string not_readable(const std::string& text) {
  return text +
         " isn't a Scrivener project, Word, Pages, LibreOffice or OpenOffice document, or Vellum book Quillbrook can "
         "read.";
}

// The waits a blocking worker was asked to make, made at once.
struct SleepRecord {
  std::mutex lock;
  std::vector<std::chrono::milliseconds> slept;
  std::function<void()> meanwhile;  // what happens while a worker waits

  std::vector<std::chrono::milliseconds> waits() {
    std::lock_guard hold(lock);
    return slept;
  }
};

class DocumentsTest : public ::testing::Test {
 protected:
  DocumentsTest() {
    // The documents folder is the writer's home folder for the searches.
    t.app.set_search_place({spotlight, docs.path()});
    t.app.set_sleep([record = sleeps](std::chrono::milliseconds duration) {
      std::function<void()> meanwhile;
      {
        std::lock_guard hold(record->lock);
        record->slept.push_back(duration);
        meanwhile = record->meanwhile;
      }
      if (meanwhile) meanwhile();
    });
    t.app.set_watch_starter([record = watches](source::Kind, const std::filesystem::path& path)
                                -> std::expected<std::unique_ptr<source::Watch>, std::string> {
      {
        std::lock_guard hold(record->lock);
        if (auto failing = record->failing.find(path.string()); failing != record->failing.end())
          return std::unexpected(failing->second);
      }
      return std::make_unique<FakeWatch>(record, path.string());
    });
  }

  // A small Word document made here with libzip: one paragraph of text.
  std::filesystem::path docx(const std::string& name, const std::string& text = "Chapter one.") {
    const auto path = docs / name;
    std::filesystem::create_directories(path.parent_path());
    write_zip(path, {{"[Content_Types].xml", "<Types/>"},
                     {"word/document.xml",
                      "<w:document><w:body><w:p><w:r><w:t>" + text + "</w:t></w:r></w:p></w:body></w:document>"}});
    return path;
  }

  // A Scrivener project folder holding its project file.
  std::filesystem::path scrivener(const std::string& name) {
    const auto package = docs / (name + ".scriv");
    std::filesystem::create_directories(package);
    write_file(package / (name + ".scrivx"), "<ScrivenerProject/>");
    return package;
  }

  void write_project(const nlohmann::json& file) { write_file(t.dir / "project.json", file.dump()); }
  nlohmann::json project() { return nlohmann::json::parse(read_file(t.dir / "project.json")); }

  // The start-up load as the loader thread runs it.
  void load() { app::load_and_install(t.app); }
  void load_empty() { t.app.state().loaded(documents::Tracker{}); }

  // The log's lines without their time stamps.
  std::vector<std::string> log_lines() {
    std::vector<std::string> lines;
    std::istringstream in(read_file(t.dir / "quillbrook.log"));
    for (std::string line; std::getline(in, line);) lines.push_back(line.substr(line.find("] ") + 2));
    return lines;
  }

  std::vector<std::string> event_names() {
    std::vector<std::string> names;
    for (const auto& event : t.shell.events()) names.push_back(event.name);
    return names;
  }

  std::shared_ptr<WatchRecord> watches = std::make_shared<WatchRecord>();
  std::shared_ptr<FakeMetadataSearch> spotlight = std::make_shared<FakeMetadataSearch>();
  std::shared_ptr<SleepRecord> sleeps = std::make_shared<SleepRecord>();
  TempDir docs;
  TestApp t;
};

}  // namespace qb::testing
