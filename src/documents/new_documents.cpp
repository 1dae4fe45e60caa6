// New documents: the rules for a changed path, bursts, searches and offers.
#include "documents/new_documents.h"

#include <algorithm>

#include "app/app.h"
#include "app/prefs.h"
#include "app/window_presentation.h"
#include "documents/records.h"
#include "source/names.h"
#include "source/path_match.h"
#include "source/search.h"

namespace qb::documents {
namespace {

namespace fs = std::filesystem;

// What the start's search marks as there already, and how many a sweep takes.
constexpr std::size_t START_MOST = 100;
constexpr std::size_t SWEEP_MOST = 10;

std::vector<source::Detected> recently_created(app::App& app, std::size_t most) {
  return new_documents(
      source::search(app.search_place(), source::Created{static_cast<int>(NEW_DOCUMENT_AGE.count())}, {}, most));
}

// The path, or the first of its folders (at most DOCUMENT_ANCESTORS up) that is a document.
std::optional<source::Detected> document_holding(const fs::path& changed) {
  fs::path at = changed;
  for (int up = 0; up <= DOCUMENT_ANCESTORS; ++up) {
    if (auto detected = source::detect(at)) return detected;
    if (!at.has_relative_path()) break;
    at = at.parent_path();
  }
  return std::nullopt;
}

}  // namespace

std::vector<source::Detected> new_documents(std::vector<source::Detected> found) {
  std::erase_if(found, [](const source::Detected& d) { return source::is_untitled(d.path); });
  return found;
}

std::optional<source::Detected> new_document_at(const fs::path& changed, FileTime now) {
  auto document = document_holding(changed);
  if (!document || !source::is_suggestible(document->path) || source::is_untitled(document->path)) return std::nullopt;
  const auto created = creation_time(document->path);
  if (!created || !at_most_before(*created, now, NEW_DOCUMENT_AGE)) return std::nullopt;
  return document;
}

void BurstCollector::add(fs::path path, util::SteadyTime now) {
  if (!began_) began_ = now;
  paths_.push_back(std::move(path));
}

std::optional<util::SteadyTime> BurstCollector::wait_until(util::SteadyTime now) const {
  if (!began_ || now - *began_ >= BURST_LENGTH) return std::nullopt;
  return now + BURST_QUIET;
}

std::vector<fs::path> BurstCollector::take() {
  std::vector<fs::path> paths = std::exchange(paths_, {});
  began_.reset();
  std::ranges::sort(paths);
  const auto repeated = std::ranges::unique(paths);
  paths.erase(repeated.begin(), repeated.end());
  return paths;
}

void NewDocumentFinder::start(util::SteadyTime now) {
  for (const source::Detected& there : recently_created(app_, START_MOST)) seen_.insert(there.path);
  last_sweep_ = now;
}

void NewDocumentFinder::on_burst(const std::vector<fs::path>& paths, FileTime now) {
  for (const fs::path& path : paths)
    if (auto document = new_document_at(path, now)) found_.push_back(std::move(*document));
}

void NewDocumentFinder::maybe_sweep(util::SteadyTime now) {
  if (now - last_sweep_ < SWEEP_EVERY) return;
  last_sweep_ = now;
  std::ranges::move(recently_created(app_, SWEEP_MOST), std::back_inserter(found_));
}

void NewDocumentFinder::offer_found() {
  std::vector<source::Detected> found = std::exchange(found_, {});
  if (found.empty()) return;
  // Read at every pass, so the writer's answer counts from the next document on.
  // While it is off nothing is marked as seen: turned on again, a document
  // still new is offered.
  if (!app::pref(app_.state().dir(), app::pref_key::kAskNewDocuments).value_or(true)) return;
  std::vector<fs::path> tracked;
  {
    auto tracker = app_.state().tracker();
    tracked = tracker->tracked_paths();
  }
  for (const source::Detected& document : found) {
    if (std::ranges::any_of(tracked, [&](const fs::path& t) { return source::same_path(t, document.path); })) continue;
    if (!seen_.insert(document.path).second) continue;
    {
      auto tracker = app_.state().tracker();
      remember(tracker->offered, document.path);
    }
    app::show_window_unfocused(app_);
    app_.emit("new-document", to_json(document_info(document.path, document.kind)));
  }
}

}  // namespace qb::documents
