// Text recognition with tesseract: one engine for the process, built on
// first use (loading the English model is what takes time) and used by one
// reading at a time. A single block of text is what a document view shows.
#include <tesseract/baseapi.h>
#include <tesseract/resultiterator.h>

#include <memory>
#include <mutex>

#include "platform/screen_reading.h"

namespace qb::platform {

namespace {

struct Engine {
  std::mutex lock;
  std::unique_ptr<tesseract::TessBaseAPI> api;
  bool failed = false;
};

Engine& engine() {
  static Engine e;
  return e;
}

// With the engine's lock held.
tesseract::TessBaseAPI* built(Engine& e) {
  if (e.api || e.failed) return e.api.get();
  auto api = std::make_unique<tesseract::TessBaseAPI>();
  if (api->Init(nullptr, "eng", tesseract::OEM_LSTM_ONLY) != 0) {
    e.failed = true;
    return nullptr;
  }
  api->SetPageSegMode(tesseract::PSM_SINGLE_BLOCK);
  e.api = std::move(api);
  return e.api.get();
}

PixelBox box_at(tesseract::ResultIterator& it, tesseract::PageIteratorLevel level) {
  PixelBox b;
  it.BoundingBox(level, &b.left, &b.top, &b.right, &b.bottom);
  return b;
}

}  // namespace

void warm_recogniser() {
  auto& e = engine();
  std::lock_guard lock(e.lock);
  built(e);
}

std::optional<std::vector<GlyphLine>> recognise_lines(const Image& image) {
  auto& e = engine();
  std::lock_guard lock(e.lock);
  auto* api = built(e);
  if (!api || image.width <= 0 || image.height <= 0) return std::nullopt;
  api->SetImage(image.rgb.data(), image.width, image.height, 3, image.width * 3);
  if (api->Recognize(nullptr) != 0) {
    api->Clear();
    return std::nullopt;
  }
  std::vector<GlyphLine> lines;
  std::unique_ptr<tesseract::ResultIterator> it(api->GetIterator());
  if (it) {
    constexpr auto kGlyph = tesseract::RIL_SYMBOL;
    do {
      if (it->Empty(kGlyph)) continue;
      if (lines.empty() || it->IsAtBeginningOf(tesseract::RIL_TEXTLINE)) {
        lines.push_back(GlyphLine{box_at(*it, tesseract::RIL_TEXTLINE), {}});
      }
      auto& words = lines.back().words;
      if (words.empty() || it->IsAtBeginningOf(tesseract::RIL_WORD)) words.emplace_back();
      const std::unique_ptr<char[]> text(it->GetUTF8Text(kGlyph));
      words.back().push_back(Glyph{text ? std::string(text.get()) : std::string(), box_at(*it, kGlyph)});
    } while (it->Next(kGlyph));
  }
  api->Clear();
  return lines;
}

}  // namespace qb::platform
