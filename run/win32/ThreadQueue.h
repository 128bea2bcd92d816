// The hidden window of one thread that started programs with a callback, and the owners
// whose callbacks come to it: an end is a message posted to that window, so the callback
// runs from the thread's own message loop and never inside another callback of ours.
#pragma once

#include <windows.h>

#include <cstdint>
#include <deque>
#include <map>
#include <memory>

#include "run/win32/StartState.h"

namespace runheld::win32 {

class ThreadQueue : public std::enable_shared_from_this<ThreadQueue> {
 public:
  // This thread's queue, made with its window on first use; null when the window
  // cannot be made (the system's error is the last error then).
  static std::shared_ptr<ThreadQueue> OfThisThread();
  // Tells the queue behind `window` that the run of owner `id` has ended; from any thread.
  static void PostEnded(HWND window, std::uint32_t id);

  explicit ThreadQueue(HWND window);
  // Only its own thread can destroy the window; a thread that has ended took it along.
  ~ThreadQueue();
  ThreadQueue(const ThreadQueue&) = delete;
  ThreadQueue& operator=(const ThreadQueue&) = delete;

  HWND Window() const { return window_; }
  void Add(RunningProgram::State* state) { owners_[state->id] = state; }
  void Remove(std::uint32_t id) { owners_.erase(id); }

  // One callback at a time: an end that comes while one runs (through a pump inside
  // it) waits in line until it has returned.
  void Ended(std::uint32_t id);

 private:
  HWND window_;
  DWORD threadId_;
  std::map<std::uint32_t, RunningProgram::State*> owners_;
  std::deque<std::uint32_t> pending_;
  bool delivering_ = false;
};

}  // namespace runheld::win32
