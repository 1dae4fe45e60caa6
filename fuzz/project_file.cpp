// project.json as the program finds it in the data folder: whatever it
// holds, what is read from it is written back and read again unchanged.

#include <cstdlib>

#include "documents/project_file.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace qb::documents;
  const auto& folder = qb::fuzz::fresh_folder();
  qb::fuzz::write_file(folder / PROJECT_FILE, qb::fuzz::as_text(data, size));
  const SavedList list = saved_list(folder);
  const SavedKnown known = saved_known(folder);
  if (list.problem) return 0;
  const std::string text =
      project_text({.documents = list.documents, .active = list.active, .known = known.known, .seeded = known.seeded});
  qb::fuzz::write_file(folder / PROJECT_FILE, text);
  const SavedList again = saved_list(folder);
  const SavedKnown known_again = saved_known(folder);
  if (again.problem || again.documents != list.documents || again.active != list.active ||
      known_again.known != known.known || known_again.seeded != known.seeded)
    std::abort();
  return 0;
}
