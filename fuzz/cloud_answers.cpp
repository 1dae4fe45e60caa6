// What the cloud services answer: the token endpoint's JSON and the id
// token's claims read from it.

#include "cloud/google_account.h"
#include "cloud/token_answer.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace qb;
  const std::string_view text = fuzz::as_text(data, size);
  if (auto answer = google::read_token_answer(text); answer && answer->id_token)
    (void)google::email_from_id_token(*answer->id_token);
  (void)google::email_from_id_token(text);
  return 0;
}
