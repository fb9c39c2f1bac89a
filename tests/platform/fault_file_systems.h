// File systems that fail the way real ones do, for the tests of what a save
// does then: a small tmpfs that can be filled to the last byte, and the
// process turned into an unprivileged user (root writes wherever it likes,
// so a read-only directory means nothing to it).
#pragma once

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

namespace vornix::testing {

// A tmpfs of `bytes` on the directory `dir` for the life of the object. It is
// mounted in a mount namespace of the test process's own, so that nothing
// else on the machine sees it and a test that dies leaves nothing mounted.
// Needs the privilege to mount; without it mounted() is false and why() says
// what stood in the way, for the test to skip.
class SmallFileSystem {
 public:
  SmallFileSystem(const std::string& dir, std::size_t bytes) : dir_(dir) {
    if (!PrivateMounts()) return;
    const std::string options = "size=" + std::to_string(bytes) + ",mode=0777";
    if (::mount("vornix-test", dir_.c_str(), "tmpfs", MS_NOSUID | MS_NODEV | MS_NOEXEC, options.c_str()) != 0) {
      why_ = std::string("cannot mount a tmpfs: ") + std::strerror(errno);
      return;
    }
    mounted_ = true;
  }
  ~SmallFileSystem() {
    if (mounted_) ::umount2(dir_.c_str(), MNT_DETACH);
  }
  SmallFileSystem(const SmallFileSystem&) = delete;
  SmallFileSystem& operator=(const SmallFileSystem&) = delete;

  bool mounted() const { return mounted_; }
  const std::string& why() const { return why_; }

  // Writes the file `name` until the file system has no room left; returns
  // the bytes it took, or -1 when the file could not be made.
  long Fill(const std::string& name) {
    const int fd = ::open((dir_ + "/" + name).c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return -1;
    long total = 0;
    const std::vector<char> block(4096, 'F');
    for (std::size_t chunk : {block.size(), std::size_t{1}}) {
      for (;;) {
        const ssize_t n = ::write(fd, block.data(), chunk);
        if (n <= 0) break;
        total += n;
      }
    }
    ::close(fd);
    return total;
  }

 private:
  bool PrivateMounts() {
    static bool done = false;
    static std::string failed;
    if (!done) {
      done = true;
      if (::unshare(CLONE_NEWNS) != 0) failed = std::string("cannot have mounts of its own: ") + std::strerror(errno);
      // The kernel ignores source and type here; memcheck wants them readable.
      else if (::mount("none", "/", "none", MS_REC | MS_PRIVATE, nullptr) != 0)
        failed = std::string("cannot make its mounts private: ") + std::strerror(errno);
    }
    why_ = failed;
    return failed.empty();
  }

  std::string dir_;
  bool mounted_ = false;
  std::string why_;
};

// While it lives, the process acts as the user and group nobody when it runs
// as root; otherwise it is already unprivileged and nothing changes. ok() is
// false when root could not give up its privileges here.
class Unprivileged {
 public:
  static constexpr uid_t kNobody = 65534;

  Unprivileged() {
    if (::geteuid() != 0) {
      ok_ = true;
      return;
    }
    if (::setegid(kNobody) != 0) return;
    if (::seteuid(kNobody) != 0) {
      (void)::setegid(0);
      return;
    }
    dropped_ = ok_ = true;
  }
  ~Unprivileged() {
    if (dropped_) {
      (void)::seteuid(0);
      (void)::setegid(0);
    }
  }
  Unprivileged(const Unprivileged&) = delete;
  Unprivileged& operator=(const Unprivileged&) = delete;

  bool ok() const { return ok_; }

 private:
  bool ok_ = false;
  bool dropped_ = false;
};

}  // namespace vornix::testing
