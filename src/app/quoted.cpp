// Quotes, backslashes and control characters are escaped; everything else stays.
#include "app/quoted.h"

#include <fmt/format.h>

namespace qb::app {
namespace {

// Copies a text character by character and writes control characters as escapes. Both public
// functions share it; the quoting flag alone decides whether quotes and backslashes are escaped
// too.
void append_escaped(std::string& out, std::string_view text, bool quoting) {
  for (const char c : text) {
    switch (c) {
      case '"': out += quoting ? "\\\"" : "\""; break;
      case '\\': out += quoting ? "\\\\" : "\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      case '\0': out += "\\0"; break;
      default:
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
          out += fmt::format("\\u{{{:x}}}", static_cast<unsigned char>(c));
        else
          out += c;
    }
  }
}

}  // namespace

std::string quoted_literal(std::string_view text) {
  std::string out = "\"";
  append_escaped(out, text, true);
  out += '"';
  return out;
}

// Backslashes stay single, so a real line feed and a typed \n look alike in the result.
std::string controls_escaped(std::string_view text) {
  std::string out;
  append_escaped(out, text, false);
  return out;
}

}  // namespace qb::app
