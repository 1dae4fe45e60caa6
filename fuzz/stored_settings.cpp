// The small files of the program's own it reads back from the data folder:
// the preferences (desktop.json) and the stored Google account (google.json).

#include "app/prefs.h"
#include "cloud/google_account.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace qb;
  const auto& folder = fuzz::fresh_folder();
  const std::string_view text = fuzz::as_text(data, size);
  fuzz::write_file(folder / "desktop.json", text);
  for (auto key : {app::pref_key::kKeepOnTop, app::pref_key::kAskNewDocuments, app::pref_key::kSetupPending})
    (void)app::pref(folder, key);
  fuzz::write_file(google::account_path(folder), text);
  (void)google::load(folder);
  return 0;
}
