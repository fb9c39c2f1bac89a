// Lines typed on standard input during production, read by a thread of their
// own, so that every programmer can wait for Enter and watch its socket at
// the same time. One line (Enter) releases every programmer waiting then.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

namespace vornix::cli {

class LineSource {
 public:
  virtual ~LineSource() = default;
  // Starts reading (nothing is read before: the other commands leave
  // standard input alone).
  virtual void Start() = 0;
  // Lines seen so far.
  virtual std::uint64_t lines() = 0;
  // True once the input has ended: no line will come any more.
  virtual bool ended() = 0;
  // Waits up to `timeout` for more than `seen` lines or the end; true when
  // there are more.
  virtual bool WaitBeyond(std::uint64_t seen, std::chrono::milliseconds timeout) = 0;
  // A person types the lines (a terminal): only an Enter pressed while a
  // programmer waits releases it. Lines from a pipe or a file are taken one
  // for each wait, however early they came.
  virtual bool interactive() = 0;
};

class FdLineSource final : public LineSource {
 public:
  explicit FdLineSource(int fd);
  ~FdLineSource() override;
  void Start() override;
  std::uint64_t lines() override;
  bool ended() override;
  bool WaitBeyond(std::uint64_t seen, std::chrono::milliseconds timeout) override;
  bool interactive() override { return interactive_; }

 private:
  void Read();
  int fd_;
  bool interactive_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::uint64_t lines_ = 0;
  bool ended_ = false;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

}  // namespace vornix::cli
