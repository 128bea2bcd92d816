// What an owner of runheld::Start and its program's thread share: one State on the heap,
// so that a move of the owner keeps every address the thread and the starting thread's
// queue hold.
#pragma once

#include <windows.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <utility>

#include "host/win32/UniqueHandle.h"
#include "run/Drive.h"
#include "run/Start.h"

namespace runheld {

namespace win32 {
class ThreadQueue;
// To a program's thread: look at its command.
constexpr UINT kCommandMessage = WM_APP + 0x53;
}  // namespace win32

struct RunningProgram::State {
  std::uint32_t id = 0;  // the starting thread's queue finds it by this
  RunOptions options;
  OnEnded onEnded;
  std::shared_ptr<win32::ThreadQueue> queue;  // with a callback
  HWND window = nullptr;
  host::win32::UniqueHandle started{::CreateEventW(nullptr, TRUE, FALSE, nullptr)};
  host::win32::UniqueHandle done{::CreateEventW(nullptr, TRUE, FALSE, nullptr)};
  host::win32::UniqueHandle thread;
  DWORD threadId = 0;
  std::atomic<detail::Command> command{detail::Command::kNone};
  // Written by the program's thread: the id and handle before `started`, the result
  // before `ready` (and `ready` before the end is posted and `done` set).
  std::uint32_t processId = 0;
  host::win32::UniqueHandle process;
  RunResult result;
  std::atomic<bool> ready{false};
  // The owner's.
  RunResult shown;
  bool seen = false;
  bool notify = false;

  void Ask(detail::Command what) {
    command.store(what);
    // Fails only before the thread has its queue, and it looks at the command then.
    ::PostThreadMessageW(threadId, win32::kCommandMessage, 0, 0);
  }
  // Takes the result once the run has ended.
  bool See() {
    if (!seen && ready.load(std::memory_order_acquire)) {
      shown = std::move(result);
      seen = true;
    }
    return seen;
  }
  ~State();
};

}  // namespace runheld
