#pragma once
// Minisign key pairs made at test time with the minisign tool, and
// signatures made with them; no private key is ever stored in the repository.

#include "platform/script_runner.h"
#include "support/temp_dir.h"
#include "util/base64.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace qb::testing {

class MinisignKeys {
 public:
  MinisignKeys() {
    const auto made = run({"-G", "-W", "-p", (dir_ / "key.pub").string(), "-s", (dir_ / "key.sec").string()});
    EXPECT_TRUE(made) << "minisign -G failed";
  }

  // The public-key file as minisign wrote it.
  std::string public_key_file() const { return read_file(dir_ / "key.pub"); }
  // The program's setting form: the public-key file in base64.
  std::string public_key_setting() const { return util::base64_encode(public_key_file()); }

  // The .minisig text for `file`, with the trusted comment given.
  std::string sign(const std::filesystem::path& file, const std::string& trusted_comment, bool legacy = false) const {
    const auto signature = dir_ / "out.minisig";
    std::vector<std::string> args{
        "-S", "-s", (dir_ / "key.sec").string(), "-m", file.string(), "-x", signature.string(), "-t", trusted_comment};
    if (legacy) args.insert(args.begin() + 1, "-l");
    EXPECT_TRUE(run(args)) << "minisign -S failed";
    return read_file(signature);
  }

  std::string sign_text(const std::string& bytes, const std::string& trusted_comment, bool legacy = false) const {
    write_file(dir_ / "content", bytes);
    return sign(dir_ / "content", trusted_comment, legacy);
  }

 private:
  bool run(const std::vector<std::string>& args) const {
    auto ran = platform::make_script_runner()->run("minisign", args);
    return ran && ran->succeeded();
  }

  TempDir dir_;
};

}  // namespace qb::testing
