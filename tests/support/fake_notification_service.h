/*
 * Child starts a program with a changed environment and reads its output, and the two other
 * classes build on it. PrivateBus takes the bus address from the daemon's first line;
 * FakeNotificationService passes that address to its server and waits for the line "ready", so a
 * test can send as soon as the constructor returns. Notifications come back through a file of JSON
 * lines that the server writes and received() reads. The bus must be built first and should
 * outlive the service.
 */
#pragma once
// A private session bus (its own dbus-daemon) for one test, with the fake
// notification service (tests/gui/fake_notification_server.cpp) on it when
// asked. Both end with the object.

#include "support/temp_dir.h"

#include <nlohmann/json.hpp>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

extern char** environ;

namespace qb::testing {

// A child process whose standard output the test reads line by line.
class Child {
 public:
  // `extra_env` holds "NAME=value" entries that replace inherited ones of the same name.
  // posix_spawn does no PATH search, so argv[0] is a path.
  Child(const std::vector<std::string>& argv, const std::vector<std::string>& extra_env = {}) {
    int out[2];
    if (::pipe2(out, O_CLOEXEC) != 0) throw std::runtime_error("pipe");
    posix_spawn_file_actions_t actions;
    ::posix_spawn_file_actions_init(&actions);
    ::posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    std::vector<char*> args;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    std::vector<std::string> env_text(extra_env);
    // Compares up to and including the "=": an extra "HOME=/x" drops the inherited "HOME=/root"
    // but keeps "HOMEPAGE=y".
    const auto overridden = [&](std::string_view entry) {
      for (const auto& extra : extra_env)
        if (entry.starts_with(extra.substr(0, extra.find('=') + 1))) return true;
      return false;
    };
    for (char** e = environ; *e != nullptr; ++e)
      if (!overridden(*e)) env_text.emplace_back(*e);
    // Pointers are taken only once env_text is complete, since growing it would move the strings
    // they lead to.
    std::vector<char*> env;
    for (auto& e : env_text) env.push_back(e.data());
    env.push_back(nullptr);
    const int spawned = ::posix_spawn(&pid_, argv[0].c_str(), &actions, nullptr, args.data(), env.data());
    ::posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    if (spawned != 0) {
      ::close(out[0]);
      throw std::runtime_error("could not start " + argv[0]);
    }
    out_ = ::fdopen(out[0], "r");
  }
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;
  ~Child() {
    ::kill(pid_, SIGTERM);
    ::waitpid(pid_, nullptr, 0);
    std::fclose(out_);
  }

  // The next line it prints, without its line feed ("" once it has ended).
  std::string line() {
    // A line longer than 4095 bytes comes back in pieces over several calls. A blank line also
    // reads as "", just like the end of output.
    char buffer[4096];
    if (std::fgets(buffer, sizeof buffer, out_) == nullptr) return "";
    std::string text(buffer);
    if (text.ends_with('\n')) text.pop_back();
    return text;
  }

 private:
  pid_t pid_ = 0;
  std::FILE* out_ = nullptr;
};

class PrivateBus {
 public:
  // --nofork keeps the daemon as the direct child, so the signal and wait in ~Child reach it;
  // --print-address=1 writes the address to the pipe.
  PrivateBus() : daemon_({"/usr/bin/dbus-daemon", "--session", "--nofork", "--print-address=1"}) {
    address_ = daemon_.line();
    if (address_.empty()) throw std::runtime_error("dbus-daemon did not start");
  }
  const std::string& address() const { return address_; }

 private:
  Child daemon_;
  std::string address_;
};

class FakeNotificationService {
 public:
  // `args`: the fake's options ("--mode", "hang", "--markup", ...).
  FakeNotificationService(const PrivateBus& bus, std::vector<std::string> args = {})
      : server_(command(args), {"DBUS_SESSION_BUS_ADDRESS=" + bus.address()}) {
    if (server_.line() != "ready") throw std::runtime_error("the fake notification service did not start");
  }

  // Every notification it was sent, oldest first.
  std::vector<nlohmann::json> received() const {
    // Reads the whole file anew at each call, so a test can ask repeatedly while notifications
    // arrive.
    std::vector<nlohmann::json> out;
    std::istringstream lines(read_file(record_));
    for (std::string line; std::getline(lines, line);) out.push_back(nlohmann::json::parse(line));
    return out;
  }

 private:
  std::vector<std::string> command(std::vector<std::string> args) {
    args.insert(args.begin(), {QB_BINARY_DIR "/tests/gui/qb_fake_notification_server", "--record", record_.string(),
                               "--lifetime", "120"});
    return args;
  }

  // The order of these members matters: command() reads record_ while server_ is being built, and
  // at the end the server is stopped before its folder is removed.
  TempDir dir_;
  std::filesystem::path record_ = dir_ / "received.jsonl";
  Child server_;
};

}  // namespace qb::testing
