#pragma once
// Whether the system keeps documents from the program behind a privacy
// setting of its own (macOS's Files & Folders), and what the writer is told then.

#include <optional>
#include <string_view>

namespace qb::platform {

// What the writer is told on macOS when the system refused a document.
inline constexpr std::string_view MACOS_FILES_REFUSAL =
    "macOS hasn\u2019t let Quillbrook open this document. Allow Quillbrook under System Settings \u2192 "
    "Privacy & Security \u2192 Files & Folders.";

// The sentence for a document the system refused the program, or none where
// no such setting exists and a refusal comes from the file's own permissions
// (it is then told in the system's own words).
std::optional<std::string_view> files_refusal_sentence();

}  // namespace qb::platform
