// Starts fake-cloud.js and talks to its control host with libcurl alone, so
// the fake's record does not lean on the client under test.
#include "support/fake_cloud.h"

#include <curl/curl.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <stdexcept>

// posix_spawnp takes the child's variables as an argument; handing over this list lets `node` and
// the scripts start with the test's own environment.
extern char** environ;

namespace qb::testing {
namespace {

// Appends received bytes to the std::string given as CURLOPT_WRITEDATA. The data has no ending
// zero, so its length is size * count; returning any other number would make libcurl abort the
// transfer.
std::size_t collect(char* data, std::size_t size, std::size_t count, void* user) {
  static_cast<std::string*>(user)->append(data, size * count);
  return size * count;
}

// The pointers lead into the strings of `args`, so the caller keeps that vector alive and
// unchanged until the spawn returns. The closing null marks the end of the list.
std::vector<char*> argv_of(std::vector<std::string>& args) {
  std::vector<char*> argv;
  for (auto& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  return argv;
}

}  // namespace

// Blocks until the program ends. -1 stands both for a program that couldn't be started and for one
// ended by a signal; a normal exit gives 0 to 255.
int run_program(const std::vector<std::string>& args) {
  std::vector<std::string> copy = args;
  auto argv = argv_of(copy);
  pid_t pid = -1;
  if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return -1;
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

FakeCloud::FakeCloud() {
  int to_child[2];
  int from_child[2];
  // O_CLOEXEC keeps the test's pipe ends out of every child. If the fake, or a program started
  // later, inherited the write end of the fake's standard input, closing it in the destructor
  // would not read as end of input and the wait there would hang. The two dup2 actions below still
  // give the fake its ends, as descriptors 0 and 1.
  if (::pipe2(to_child, O_CLOEXEC) != 0 || ::pipe2(from_child, O_CLOEXEC) != 0)
    throw std::runtime_error("no pipes for the fake cloud");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, to_child[0], 0);
  posix_spawn_file_actions_adddup2(&actions, from_child[1], 1);
  std::vector<std::string> args = {"node", std::string(QB_SOURCE_DIR) + "/tests/support/fake-cloud.js"};
  auto argv = argv_of(args);
  const int spawned = posix_spawnp(&pid_, "node", &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(to_child[0]);
  ::close(from_child[1]);
  stdin_fd_ = to_child[1];
  if (spawned != 0) throw std::runtime_error("couldn't start the fake cloud");
  // The fake reports itself in one line of JSON. The test's copy of the write end is already
  // closed, so a fake that dies early ends the loop below rather than blocking it.
  std::string line;
  char c = 0;
  while (::read(from_child[0], &c, 1) == 1 && c != '\n') line += c;
  ::close(from_child[0]);
  // An empty or broken line throws here, and at() throws for a missing "port", "ca" or "hosts", so
  // a constructed FakeCloud has all three.
  const auto started = nlohmann::json::parse(line);
  port_ = started.at("port").get<int>();
  ca_file_ = started.at("ca").get<std::string>();
  hosts_ = started.at("hosts");
}

FakeCloud::~FakeCloud() {
  // The fake stops when its standard input closes.
  if (stdin_fd_ >= 0) ::close(stdin_fd_);
  // Waiting after the close lets the fake finish and leaves no zombie process behind.
  if (pid_ > 0) {
    int status = 0;
    ::waitpid(pid_, &status, 0);
  }
}

// Throws for a role that the fake did not announce.
std::string FakeCloud::host(std::string_view role) const { return hosts_.at(std::string(role)).get<std::string>(); }

std::string FakeCloud::origin(std::string_view role) const {
  return "https://" + host(role) + ":" + std::to_string(port_);
}

std::map<std::string, std::string> FakeCloud::environment() const {
  return {
      {"QUILLBROOK_SITE_URL", origin("relay")},
      {"QUILLBROOK_GOOGLE_AUTHORIZE_URL", origin("googleAccounts") + "/o/oauth2/v2/auth"},
      {"QUILLBROOK_GOOGLE_TOKEN_URL", origin("googleOAuth") + "/token"},
      {"QUILLBROOK_DRIVE_API_ORIGIN", origin("drive")},
      {"QUILLBROOK_DROPBOX_WEB_ORIGIN", origin("dropboxWeb")},
      {"QUILLBROOK_DROPBOX_API_ORIGIN", origin("dropboxApi")},
      {"QUILLBROOK_DROPBOX_CONTENT_ORIGIN", origin("dropboxContent")},
      {"QUILLBROOK_MICROSOFT_LOGIN_ORIGIN", origin("microsoftLogin")},
      {"QUILLBROOK_GRAPH_ORIGIN", origin("graph")},
      {"QUILLBROOK_ONEDRIVE_DOWNLOAD_DOMAINS", ".1drv.localhost"},
      {"QUILLBROOK_GOOGLE_CLIENT_ID", std::string(kFakeGoogleClientId)},
      {"QUILLBROOK_GOOGLE_CLIENT_SECRET", std::string(kFakeGoogleClientSecret)},
      {"QUILLBROOK_DROPBOX_CLIENT_ID", "fake-dropbox-app-key"},
      {"QUILLBROOK_ONEDRIVE_CLIENT_ID", "00000000-fake-0000-onedrive-client"},
      {"QUILLBROOK_TEST_CA_FILE", ca_file_.string()},
  };
}

app::Settings FakeCloud::settings(const std::map<std::string, std::string>& extra) const {
  auto variables = environment();
  // Assignment lets `extra` replace a variable already pointing at the fake; insert would keep the
  // old value.
  for (const auto& [name, value] : extra) variables[name] = value;
  // Answers like getenv, with null for a name not in the map. The pointers lead into `variables`,
  // which lives until this function returns.
  return app::settings_from([&variables](const char* name) -> const char* {
    const auto found = variables.find(name);
    return found == variables.end() ? nullptr : found->second.c_str();
  });
}

// One request to the control host, its answer parsed as JSON. The certificate is checked against
// the fake's own authority, the one the program under test is given too.
nlohmann::json FakeCloud::control(const std::string& method, const std::string& path, const std::string& body) const {
  std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), &curl_easy_cleanup);
  const std::string url = origin("control") + path;
  std::string answer;
  curl_easy_setopt(curl.get(), CURLOPT_URL, url.c_str());
  curl_easy_setopt(curl.get(), CURLOPT_CAINFO, ca_file_.c_str());
  curl_easy_setopt(curl.get(), CURLOPT_PROXY, "");
  curl_easy_setopt(curl.get(), CURLOPT_CUSTOMREQUEST, method.c_str());
  // Without a body only the method word is set, so reset() sends a bare POST.
  if (!body.empty()) curl_easy_setopt(curl.get(), CURLOPT_COPYPOSTFIELDS, body.c_str());
  curl_easy_setopt(curl.get(), CURLOPT_WRITEFUNCTION, collect);
  curl_easy_setopt(curl.get(), CURLOPT_WRITEDATA, &answer);
  curl_easy_setopt(curl.get(), CURLOPT_TIMEOUT, 20L);
  // Fails for a broken or timed-out transfer, not for an HTTP error status: a 500 also gets this
  // far, and its body must then parse as JSON.
  if (curl_easy_perform(curl.get()) != CURLE_OK) throw std::runtime_error("the fake cloud's control host is silent");
  return nlohmann::json::parse(answer);
}

// Adds the target to the caller's object, so {"status": 500} is sent with "host" and "path" beside
// it. Keys of those names given by the caller are overwritten.
void FakeCloud::knob(std::string_view role, std::string_view path, nlohmann::json knob) const {
  knob["host"] = host(role);
  knob["path"] = std::string(path);
  control("POST", "/knob", knob.dump());
}

void FakeCloud::reset() const { control("POST", "/reset"); }

std::string FakeCloud::redirect_of(const std::string& url) const {
  std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), &curl_easy_cleanup);
  // Collected only to keep the page off standard output, where libcurl writes by default.
  std::string ignored;
  curl_easy_setopt(curl.get(), CURLOPT_URL, url.c_str());
  curl_easy_setopt(curl.get(), CURLOPT_CAINFO, ca_file_.c_str());
  curl_easy_setopt(curl.get(), CURLOPT_PROXY, "");
  curl_easy_setopt(curl.get(), CURLOPT_WRITEFUNCTION, collect);
  curl_easy_setopt(curl.get(), CURLOPT_WRITEDATA, &ignored);
  curl_easy_setopt(curl.get(), CURLOPT_TIMEOUT, 20L);
  if (curl_easy_perform(curl.get()) != CURLE_OK) throw std::runtime_error("the fake cloud is silent");
  // libcurl fills this in only because following is left off, and resolves a relative Location to
  // a full address. The string belongs to the handle, so it is copied before the handle is freed;
  // no redirect gives "".
  char* location = nullptr;
  curl_easy_getinfo(curl.get(), CURLINFO_REDIRECT_URL, &location);
  return location != nullptr ? std::string(location) : std::string();
}

nlohmann::json FakeCloud::requests() const { return control("GET", "/requests"); }

// Keeps the fake's order. The path must match exactly, and an empty one takes every request to
// that host.
std::vector<nlohmann::json> FakeCloud::requests_to(std::string_view role, std::string_view path) const {
  std::vector<nlohmann::json> found;
  for (const auto& request : requests())
    if (request["host"] == host(role) && (path.empty() || request["path"] == path)) found.push_back(request);
  return found;
}

FollowBrowser::FollowBrowser(const FakeCloud& cloud) : ca_file_(cloud.ca_file()) {
  std::string pattern = (std::filesystem::temp_directory_path() / "qb-browser-XXXXXX").string();
  folder_ = ::mkdtemp(pattern.data());
}

FollowBrowser::~FollowBrowser() {
  // Joined before the folder goes, since a script still running would be writing its page there.
  finish();
  std::error_code ignored;
  std::filesystem::remove_all(folder_, ignored);
}

// Takes the threads out under the lock but joins them outside it, so opener calls and opened()
// need not wait for a slow script. A run started after the swap is left for the next call.
void FollowBrowser::finish() {
  std::vector<std::thread> runs;
  {
    std::lock_guard hold(lock_);
    runs.swap(runs_);
  }
  for (auto& run : runs) run.join();
}

// The opener holds `this`, so it must not be called once the FollowBrowser is gone. It reports
// success as soon as the thread starts; the script's exit status is dropped.
google::Opener FollowBrowser::opener() {
  return [this](const std::string& url) -> std::expected<void, std::string> {
    std::lock_guard hold(lock_);
    opened_.push_back(url);
    const std::vector<std::string> args = {std::string(QB_SOURCE_DIR) + "/tests/support/follow-browser",
                                           "--ca",
                                           ca_file_.string(),
                                           "--page",
                                           (folder_ / "page.html").string(),
                                           url};
    // The thread owns a copy of the arguments, because it outlives this call.
    runs_.emplace_back([args] { run_program(args); });
    return {};
  };
}

std::vector<std::string> FollowBrowser::opened() const {
  std::lock_guard hold(lock_);
  return opened_;
}

// Every run writes the same page.html, so call finish() first to read a complete page. With no
// page yet the answer is "".
std::string FollowBrowser::last_page() const {
  std::ifstream in(folder_ / "page.html");
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace qb::testing
