#pragma once
// The named pipe on which the writer's LibreOffice listens for this program's
// scripts: named for the user, so no other user's program shares it, and
// never a network port, which any local user could reach.

#include <string>
#include <string_view>

namespace qb::platform {

// "quillbrook-<uid>".
std::string office_pipe_name();

// Whether a LibreOffice listens on the pipe of that name.
bool office_pipe_answers(std::string_view name);

}  // namespace qb::platform
