// Times how a count is stored natively when the panel's store holds 10,000
// documents' records (about 45 MB, as a restored backup leaves it): the
// whole area sent as one text in the page's request, parsed and written (how
// saves were first made, kept here as the anchor), beside the request that
// carries only the changed record, applied to the area kept in memory and
// written whole. Both write the real file atomically (flushed to disk) in a
// temporary folder. Also times reading the area for the page, each value's
// place found. The page's half is bench/store-save.js.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "app/app_state.h"
#include "app/storage_areas.h"

namespace {

constexpr int kRecords = 10'000;

std::string day(int offset) {
  char text[16];
  std::snprintf(text, sizeof text, "2027-%02d-%02d", 1 + (offset / 28) % 12, 1 + offset % 28);
  return text;
}

// One document's record of about 5 KB: two weeks of counts and their times,
// a year of writing days, markers and the usual small fields.
std::string record(int i, int total) {
  nlohmann::ordered_json r = {{"mode", "write"}, {"dailyGoal", 1000}, {"totalWordGoal", 80000}, {"finalGoal", 1000}};
  for (int d = 0; d < 14; ++d) r["history"][day(d)] = total + d * 37;
  for (int d = 0; d < 14; ++d) r["historyAt"][day(d)] = 1806000000000LL + d * 86400000LL + i;
  for (int d = 0; d < 400; d += 2) r["writeActivityHistory"][day(d)] = true;
  for (int d = 0; d < 14; d += 3) r["editHistory"][day(d)] = 100 + d;
  for (int c = 0; c < 4; ++c)
    r["chapterMarkers"].push_back({{"id", "m" + std::to_string(i) + "x" + std::to_string(c)},
                                   {"type", "chapter"},
                                   {"label", "Chapter " + std::to_string(c + 1)},
                                   {"wordCount", 1500 + c}});
  r["trackedCharacters"] = {"Emma", "Harriet", "Mr Knightley"};
  r["docTitle"] = "Chapter " + std::to_string(i);
  r["lastScanAt"] = 1806000000000LL + i;
  r["lastKnownTotal"] = std::to_string(total);
  return r.dump();
}

std::string record_key(int i) {
  return "tabState_url:https://documents.quillbrook.invalid/docx/%2Fhome%2Fwriter%2FBooks%2FChapter%20" +
         std::to_string(i) + ".docx";
}

const std::string& restored_store() {
  static const std::string text = [] {
    std::string out = "{\"interfaceMode\":\"sidebar\",\"theme\":\"paper\"";
    for (int i = 0; i < kRecords; ++i) out += "," + nlohmann::json(record_key(i)).dump() + ":" + record(i, 2000 + i);
    return out + "}";
  }();
  return text;
}

struct Folder {
  std::filesystem::path path;
  Folder() {
    std::string name = (std::filesystem::temp_directory_path() / "quillbrook-store-bench-XXXXXX").string();
    path = ::mkdtemp(name.data());
  }
  ~Folder() { std::filesystem::remove_all(path); }
};

// The anchor: the page sends the whole area; the shell parses its request.
void WholeAreaSent(benchmark::State& state) {
  Folder folder;
  qb::app::AppState app(folder.path);
  const std::string request =
      nlohmann::json{{"name", "ext_storage_save"}, {"args", {{"area", "local"}, {"json", restored_store()}}}}.dump();
  for (auto _ : state) {
    auto message = nlohmann::json::parse(request);
    const auto& json = message["args"]["json"].get_ref<const std::string&>();
    if (!qb::app::save_ext_storage(app, "local", json)) state.SkipWithError("save failed");
  }
  state.counters["MB"] = static_cast<double>(restored_store().size()) / 1e6;
}

// Now: only the changed record travels; the area kept natively is written whole.
void ChangedKeySent(benchmark::State& state) {
  Folder folder;
  qb::app::AppState app(folder.path);
  if (!qb::app::save_ext_storage(app, "local", restored_store()) || !qb::app::read_ext_storage(app, "local"))
    state.SkipWithError("no store");
  int count = 0;
  for (auto _ : state) {
    const std::string request = nlohmann::json{{"name", "ext_storage_update"},
                                               {"args",
                                                {{"area", "local"},
                                                 {"set", {{record_key(7), record(7, 9000 + ++count)}}},
                                                 {"remove", nlohmann::json::array()}}}}
                                    .dump();
    auto message = nlohmann::json::parse(request);
    qb::app::AreaChanges changes;
    for (const auto& [key, value] : message["args"]["set"].items()) changes.set[key] = value.get<std::string>();
    if (!qb::app::update_ext_storage(app, "local", changes)) state.SkipWithError("save failed");
  }
}

// Reading the area for the page: the file and each value's place in it.
void AreaRead(benchmark::State& state) {
  Folder folder;
  qb::app::AppState app(folder.path);
  if (!qb::app::save_ext_storage(app, "local", restored_store())) state.SkipWithError("no store");
  for (auto _ : state) benchmark::DoNotOptimize(qb::app::read_ext_storage(app, "local"));
}

BENCHMARK(WholeAreaSent)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(ChangedKeySent)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(AreaRead)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
