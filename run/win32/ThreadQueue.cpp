#include "run/win32/ThreadQueue.h"

#include <utility>

namespace runheld::win32 {
namespace {

// To a starting thread's window: the program of owner wParam has ended.
constexpr UINT kEndedMessage = WM_APP + 0x52;
constexpr wchar_t kWindowClass[] = L"runheld::Start";

HINSTANCE ThisModule() {
  HMODULE module = nullptr;
  ::GetModuleHandleExW(
      GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
      reinterpret_cast<LPCWSTR>(&ThisModule), &module);
  return module;
}

// The starting thread's queue while an owner with a callback lives on it, in a slot of
// the system's: the library needs no thread support of the C++ run time (the -win32 g++
// has none), and a new thread starts with an empty slot even where it reuses an id.
INIT_ONCE queueSlotOnce = INIT_ONCE_STATIC_INIT;
DWORD queueSlot = TLS_OUT_OF_INDEXES;

BOOL CALLBACK AllocateQueueSlot(PINIT_ONCE, PVOID, PVOID*) {
  queueSlot = ::TlsAlloc();
  return TRUE;
}

bool HaveQueueSlot() {
  ::InitOnceExecuteOnce(&queueSlotOnce, AllocateQueueSlot, nullptr, nullptr);
  return queueSlot != TLS_OUT_OF_INDEXES;
}

ThreadQueue* CurrentQueue() {
  return HaveQueueSlot() ? static_cast<ThreadQueue*>(::TlsGetValue(queueSlot)) : nullptr;
}

void SetCurrentQueue(ThreadQueue* queue) {
  if (HaveQueueSlot()) ::TlsSetValue(queueSlot, queue);
}

LRESULT CALLBACK EndedWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == kEndedMessage) {
    try {
      if (ThreadQueue* queue = CurrentQueue()) queue->Ended(static_cast<std::uint32_t>(wParam));
    } catch (...) {
      // std::bad_alloc: this end goes unannounced rather than cross the system's frame.
    }
    return 0;
  }
  return ::DefWindowProcW(window, message, wParam, lParam);
}

// The callback and a copy of the result are the caller's here: the callback may
// destroy its owner.
void Notify(RunningProgram::State& state) {
  if (!state.notify || !state.See()) return;
  state.notify = false;
  const OnEnded onEnded = std::move(state.onEnded);
  const RunResult result = state.shown;
  try {
    onEnded(result);
  } catch (...) {
    // Nothing may cross the window procedure.
  }
}

}  // namespace

std::shared_ptr<ThreadQueue> ThreadQueue::OfThisThread() {
  if (ThreadQueue* current = CurrentQueue()) return current->shared_from_this();
  if (!HaveQueueSlot()) return nullptr;
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof(windowClass);
  windowClass.lpfnWndProc = EndedWindowProc;
  windowClass.hInstance = ThisModule();
  windowClass.lpszClassName = kWindowClass;
  if (!::RegisterClassExW(&windowClass) && ::GetLastError() != ERROR_CLASS_ALREADY_EXISTS) {
    return nullptr;
  }
  host::win32::UniqueWindow window(::CreateWindowExW(0, kWindowClass, L"", 0, 0, 0, 0, 0,
                                                     HWND_MESSAGE, nullptr, ThisModule(), nullptr));
  if (!window) return nullptr;
  auto queue = std::make_shared<ThreadQueue>(window.get());
  window.release();
  SetCurrentQueue(queue.get());
  return queue;
}

void ThreadQueue::PostEnded(HWND window, std::uint32_t id) {
  ::PostMessageW(window, kEndedMessage, id, 0);
}

ThreadQueue::ThreadQueue(HWND window) : window_(window), threadId_(::GetCurrentThreadId()) {}

ThreadQueue::~ThreadQueue() {
  if (::GetCurrentThreadId() != threadId_) return;
  ::DestroyWindow(window_);
  SetCurrentQueue(nullptr);
}

void ThreadQueue::Ended(std::uint32_t id) {
  pending_.push_back(id);
  if (delivering_) return;
  const std::shared_ptr<ThreadQueue> keep = shared_from_this();
  delivering_ = true;
  while (!pending_.empty()) {
    const auto found = owners_.find(pending_.front());
    pending_.pop_front();
    if (found != owners_.end()) Notify(*found->second);
  }
  delivering_ = false;
}

}  // namespace runheld::win32
