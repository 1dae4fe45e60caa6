#pragma once
// One running program per user: a lock file and a local socket. A second
// launch tells the running one to show itself and ends.

#include <filesystem>
#include <functional>
#include <memory>

namespace qb::platform {

class SingleInstance {
 public:
  virtual ~SingleInstance() = default;
  // Starts listening for second launches; the handler runs on the main thread.
  virtual void listen(std::function<void()> on_second_launch) = 0;
  // Lets a restarted program take over before this one has ended.
  virtual void release() = 0;
};

enum class Launch { first, handed_over };

struct InstanceClaim {
  Launch launch = Launch::first;
  std::unique_ptr<SingleInstance> instance;  // set for the first launch
};

// Claims the lock in the folder; when another process holds it, asks that one
// to show its window and answers handed_over.
InstanceClaim claim_single_instance(const std::filesystem::path& folder, const std::string& name);

// $XDG_RUNTIME_DIR when set, else the fallback.
std::filesystem::path runtime_folder(const std::filesystem::path& fallback);

}  // namespace qb::platform
