// Times matching LibreOffice's paragraphs on screen to the book: building
// the book's lookups for 5,000 of Austen's paragraphs and placing 8 areas on
// screen 1,000 times (as the follow loop does tick after tick), beside the
// anchor in the same run: each area found by a linear search of the
// paragraphs. Prints both and the ratio; ours should be at least 20 times faster.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <vector>

#include "editor_marks/para_marks.h"

namespace {

using qb::editor_marks::ParaMarks;

constexpr int kParagraphs = 5000;
constexpr int kPlacings = 1000;
constexpr int kAreas = 8;

// Austen's paragraphs through the Node helper that reads the prose corpus.
std::vector<std::string> austen() {
  const std::string command = "node " QB_SOURCE_DIR "/bench/tools/austen_paragraphs.js " + std::to_string(kParagraphs);
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) throw std::runtime_error("cannot run node");
  std::string out;
  char buffer[65536];
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
  if (pclose(pipe) != 0) throw std::runtime_error("bench/tools/austen_paragraphs.js failed");
  std::vector<std::string> paras;
  for (std::size_t at = 0; at < out.size();) {
    const auto end = out.find('\n', at);
    paras.push_back(nlohmann::json::parse(out.substr(at, end - at)).get<std::string>());
    at = end == std::string::npos ? out.size() : end + 1;
  }
  return paras;
}

const std::vector<std::string>& book() {
  static const auto paras = austen();
  return paras;
}

// Eight paragraphs in a row from a place that moves through the book, as a scroll would.
std::vector<std::vector<std::string>> screens() {
  std::vector<std::vector<std::string>> out;
  const auto& paras = book();
  for (int i = 0; i < kPlacings; ++i) {
    const auto first = std::size_t(i) * 37 % (paras.size() - kAreas);
    out.emplace_back(paras.begin() + std::ptrdiff_t(first), paras.begin() + std::ptrdiff_t(first + kAreas));
  }
  return out;
}

// The book is handed over as the command hands over the paragraphs it read.
std::size_t ours(std::vector<std::string> paras, const std::vector<std::vector<std::string>>& shown) {
  const ParaMarks marks({}, std::move(paras));
  std::size_t placed = 0;
  for (const auto& areas : shown) {
    for (const auto& p : marks.place(areas)) placed += p ? 1 : 0;
  }
  return placed;
}

// Each area's text looked for in every paragraph: whether it stands there exactly once.
std::size_t linear(const std::vector<std::vector<std::string>>& shown) {
  const auto& paras = book();
  std::size_t placed = 0;
  for (const auto& areas : shown) {
    for (const auto& text : areas) {
      std::size_t seen = 0;
      for (const auto& p : paras) seen += p == text ? 1 : 0;
      placed += seen == 1 ? 1 : 0;
    }
  }
  return placed;
}

void BM_PlaceWithLookups(benchmark::State& state) {
  const auto shown = screens();
  for (auto _ : state) {
    state.PauseTiming();
    auto paras = book();
    state.ResumeTiming();
    benchmark::DoNotOptimize(ours(std::move(paras), shown));
  }
}
BENCHMARK(BM_PlaceWithLookups)->Unit(benchmark::kMillisecond);

void BM_PlaceByLinearSearch(benchmark::State& state) {
  const auto shown = screens();
  for (auto _ : state) benchmark::DoNotOptimize(linear(shown));
}
BENCHMARK(BM_PlaceByLinearSearch)->Unit(benchmark::kMillisecond);

template <typename F>
double best_ms(F run) {
  double best = 1e300;
  for (int i = 0; i < 5; ++i) {
    auto paras = book();
    const auto start = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(run(std::move(paras)));
    best = std::min(best, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
  }
  return best;
}

}  // namespace

int main(int argc, char** argv) {
  const auto shown = screens();
  const double a = best_ms([&](std::vector<std::string> paras) { return ours(std::move(paras), shown); });
  const double b = best_ms([&](std::vector<std::string>) { return linear(shown); });
  std::printf(
      "para_place: %zu paragraphs, %d placings of %d areas: lookups %.2f ms (with building them), "
      "linear search %.2f ms, %.0fx faster\n",
      book().size(), kPlacings, kAreas, a, b, b / a);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
