// Delay from a posted key message to its handling while a call waits for a child that
// runs 3 s. A second thread posts one every 20 to 60 ms to a window of this thread.
// Baseline: a MsgWaitForMultipleObjectsEx loop, which wakes for every message.
#include <atomic>
#include <functional>
#include <thread>

#include "Clock.h"
#include "Measurements.h"

namespace bench {
namespace {

constexpr std::size_t kSlots = 4096;
std::atomic<std::int64_t> postedAt[kSlots];
Samples* receiving = nullptr;

LRESULT CALLBACK ReceiverProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_KEYDOWN) {
    const std::int64_t now = NowTicks();
    if (receiving != nullptr) {
      receiving->Add(TicksToMs(now - postedAt[static_cast<std::size_t>(lParam) % kSlots]));
    }
    return 0;
  }
  return ::DefWindowProcW(window, message, wParam, lParam);
}

HWND MakeReceiver() {
  WNDCLASSEXW description{};
  description.cbSize = sizeof(description);
  description.lpfnWndProc = &ReceiverProc;
  description.hInstance = ::GetModuleHandleW(nullptr);
  description.lpszClassName = L"RunheldBenchReceiver";
  ::RegisterClassExW(&description);
  return ::CreateWindowExW(0, description.lpszClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                           description.hInstance, nullptr);
}

class Poster {
 public:
  explicit Poster(HWND target)
      : thread_([this, target] {
          for (std::size_t sequence = 0; !stop_; ++sequence) {
            ::Sleep(static_cast<DWORD>(20 + (sequence * 17) % 41));
            postedAt[sequence % kSlots] = NowTicks();
            ::PostMessageW(target, WM_KEYDOWN, 'A', static_cast<LPARAM>(sequence % kSlots));
          }
        }) {}
  ~Poster() {
    stop_ = true;
    thread_.join();
  }

 private:
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

bool MsgWaitLoop(const std::wstring& commandLine, Subjects& subjects, std::uint64_t& wakeUps) {
  host::win32::UniqueHandle process = StartProcess(commandLine);
  if (!process) return false;
  HANDLE waitOn = process.get();
  for (;;) {
    const DWORD woken =
        ::MsgWaitForMultipleObjectsEx(1, &waitOn, INFINITE, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
    ++wakeUps;
    if (woken == WAIT_OBJECT_0) return true;
    if (woken == WAIT_FAILED) return false;
    subjects.Host().PumpEvents();
  }
}

}  // namespace

void MeasureResponsiveness(Subjects& subjects, Table& table) {
  const HWND receiver = MakeReceiver();
  const std::wstring child = win32_test::ChildCommandLine(L"3000");
  std::uint64_t loopWakeUps = 0;
  struct Subject {
    const char* name;
    const char* bound;
    std::function<bool()> run;
  };
  const Subject ways[] = {
      {"MsgWaitForMultipleObjectsEx loop", "",
       [&] { return MsgWaitLoop(child, subjects, loopWakeUps); }},
      {"modRunholdSimple, 500 ms", "bound 500 ms; 1,000 ms and the launch before the first pump",
       [&] { return subjects.Simple(child); }},
      {"modRunholdEnhanced, 500 ms", "bound 500 ms; 1,000 ms and the launch before the first pump",
       [&] { return subjects.Enhanced(child, 500); }},
      {"modRunholdEnhanced, 50 ms", "bound 50 ms; 100 ms and the launch before the first pump",
       [&] { return subjects.Enhanced(child, 50); }},
  };
  Samples delays[std::size(ways)];
  for (std::size_t i = 0; i < std::size(ways); ++i) {
    const std::uint64_t waitsBefore = subjects.Host().waits;
    loopWakeUps = 0;
    const std::int64_t start = NowTicks();
    receiving = &delays[i];
    {
      Poster poster(receiver);
      ways[i].run();
    }
    receiving = nullptr;
    const double seconds = TicksToMs(NowTicks() - start) / 1000.0;
    subjects.Host().PumpEvents();  // what came after the return is not this subject's
    const std::uint64_t wakeUps = i == 0 ? loopWakeUps : subjects.Host().waits - waitsBefore;
    std::string note = Fixed(static_cast<double>(wakeUps) / seconds, 1) + " wake-ups/s";
    if (*ways[i].bound != '\0') note = std::string(ways[i].bound) + "; " + note;
    table.AddTimed("responsiveness while waiting", ways[i].name, delays[i], ways[0].name, delays[0],
                   "ms", 2, note);
  }
  ::DestroyWindow(receiver);
}

}  // namespace bench
