#pragma once
// The fake cloud (fake-cloud.js) for C++ tests: started as a Node program on
// 127.0.0.1, stopped when dropped; its knobs and its record of requests over
// its control host; and a following browser that goes through a sign-in
// page's redirects to the program's loopback listener.

#include "app/settings.h"
#include "cloud/google_sign_in.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include <sys/types.h>

namespace qb::testing {

inline constexpr std::string_view kFakeGoogleClientId = "fake-google-client.apps.googleusercontent.localhost";
inline constexpr std::string_view kFakeGoogleClientSecret = "fake-google-secret-4f1c";

class FakeCloud {
 public:
  FakeCloud();
  ~FakeCloud();
  FakeCloud(const FakeCloud&) = delete;
  FakeCloud& operator=(const FakeCloud&) = delete;

  int port() const { return port_; }
  const std::filesystem::path& ca_file() const { return ca_file_; }
  // A host by its role in fake-cloud.js ("googleAccounts", "drive", ...).
  std::string host(std::string_view role) const;
  // "https://<host>:<port>".
  std::string origin(std::string_view role) const;

  // The program's variables that point every cloud address at the fake.
  std::map<std::string, std::string> environment() const;
  // Settings read from those variables, with `extra` on top.
  app::Settings settings(const std::map<std::string, std::string>& extra = {}) const;

  // Makes a path misbehave ({"status": 500}, {"cut": true}, {"hang": true}, ...).
  void knob(std::string_view role, std::string_view path, nlohmann::json knob) const;
  // Clears the knobs and the record.
  void reset() const;
  // Where the address sends a browser (its Location), fetched without following.
  std::string redirect_of(const std::string& url) const;
  // Every request the fake saw (but those to its control host).
  nlohmann::json requests() const;
  std::vector<nlohmann::json> requests_to(std::string_view role, std::string_view path = "") const;

 private:
  nlohmann::json control(const std::string& method, const std::string& path, const std::string& body = "") const;

  pid_t pid_ = -1;
  int stdin_fd_ = -1;
  int port_ = 0;
  std::filesystem::path ca_file_;
  nlohmann::json hosts_;
};

// The follow-browser script as the program's opener: each address opened
// runs it in the background; the destructor waits for every run.
class FollowBrowser {
 public:
  explicit FollowBrowser(const FakeCloud& cloud);
  ~FollowBrowser();
  FollowBrowser(const FollowBrowser&) = delete;
  FollowBrowser& operator=(const FollowBrowser&) = delete;

  google::Opener opener();
  std::vector<std::string> opened() const;
  // The last page the browser was shown.
  std::string last_page() const;
  // Waits for the runs started so far.
  void finish();

 private:
  std::filesystem::path ca_file_;
  std::filesystem::path folder_;
  mutable std::mutex lock_;
  std::vector<std::string> opened_;
  std::vector<std::thread> runs_;
};

// One fake cloud for a whole suite (starting it makes certificates), its
// knobs and record cleared before each test.
class WithFakeCloud : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { cloud_ = std::make_unique<FakeCloud>(); }
  static void TearDownTestSuite() { cloud_.reset(); }
  void SetUp() override { cloud_->reset(); }

  inline static std::unique_ptr<FakeCloud> cloud_;
};

// Runs a program with arguments to its end: its exit status.
int run_program(const std::vector<std::string>& argv);

}  // namespace qb::testing
