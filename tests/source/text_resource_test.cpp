// The built-in Pages script is embedded byte for byte as it stands in the source tree.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "text/source/pages_text.js.h"

TEST(TextResources, PagesScriptIsEmbeddedWhole) {
  std::ifstream file(QB_SOURCE_DIR "/src/source/pages_text.js", std::ios::binary);
  std::stringstream text;
  text << file.rdbuf();
  ASSERT_FALSE(text.str().empty());
  EXPECT_EQ(qb::text::source_pages_text_js, text.str());
}
