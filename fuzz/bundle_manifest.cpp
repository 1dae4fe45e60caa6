// bundle.json as the update and the move into the applications folder read
// it from a bundle on disk.

#include "fuzz_support.h"
#include "update/bundle.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace qb;
  const auto& folder = fuzz::fresh_folder();
  fuzz::write_file(folder / update::kBundleManifestName, fuzz::as_text(data, size));
  (void)update::read_bundle_info(folder);
  return 0;
}
