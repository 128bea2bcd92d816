// Delay from a message to its handling while a call waits for a child that runs 3 s,
// for two kinds of message: posted by a second thread of this process (a key message),
// and sent by the child itself, another process (SendMessage, which blocks the sender
// until the message is handled). One every 20 to 60 ms, to a window of this thread.
// Baseline: a MsgWaitForMultipleObjectsEx loop, which wakes for every message.
#include <atomic>
#include <functional>
#include <thread>

#include "Clock.h"
#include "Measurements.h"

namespace bench {
namespace {

constexpr UINT kSentMessage = WM_APP + 1;  // as the child's "send" sends it
constexpr std::size_t kSlots = 4096;
std::atomic<std::int64_t> postedAt[kSlots];
Samples* receiving = nullptr;

LRESULT CALLBACK ReceiverProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_KEYDOWN || message == kSentMessage) {
    const std::int64_t now = NowTicks();
    const std::int64_t sentAt =
        message == kSentMessage
            ? static_cast<std::int64_t>((static_cast<std::uint64_t>(lParam) << 32) |
                                        static_cast<std::uint32_t>(wParam))
            : postedAt[static_cast<std::size_t>(lParam) % kSlots].load();
    if (receiving != nullptr) receiving->Add(TicksToMs(now - sentAt));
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

constexpr char kBound500[] = "bound 500 ms; 1,000 ms and the launch before the first pump";
constexpr char kBound50[] = "bound 50 ms; 100 ms and the launch before the first pump";

// The enhanced unit with a status cycle longer than the child's 3 s: no tick writes a
// text meanwhile, so what is measured is the wait, as for the loop and the simple unit.
bool EnhancedWithoutTicks(Subjects& subjects, const std::wstring& line, std::int32_t waitMs) {
  return subjects.Enhanced(line, waitMs, u"Ended.", /*cycleSeconds*/ 10);
}

struct Subject {
  const char* name;
  const char* bound;
  bool waking;  // the units wait on the host whose waits wake on messages
  std::function<bool(const std::wstring& child)> run;
};

void MeasureOneKind(Subjects& subjects, Table& table, const std::string& measure,
                    const std::wstring& child, HWND receiver, bool posted) {
  std::uint64_t loopWakeUps = 0;
  const Subject ways[] = {
      {"MsgWaitForMultipleObjectsEx loop", "", false,
       [&](const std::wstring& line) { return subjects.MsgWaitLoop(line, loopWakeUps); }},
      {"modRunholdSimple, 500 ms", kBound500, false,
       [&](const std::wstring& line) { return subjects.Simple(line); }},
      {"modRunholdSimple, waits wake on messages", "", true,
       [&](const std::wstring& line) { return subjects.Simple(line); }},
      {"modRunholdEnhanced, 500 ms", kBound500, false,
       [&](const std::wstring& line) { return EnhancedWithoutTicks(subjects, line, 500); }},
      {"modRunholdEnhanced, 50 ms", kBound50, false,
       [&](const std::wstring& line) { return EnhancedWithoutTicks(subjects, line, 50); }},
      {"modRunholdEnhanced, 500 ms, waits wake on messages", "", true,
       [&](const std::wstring& line) { return EnhancedWithoutTicks(subjects, line, 500); }},
  };
  Samples delays[std::size(ways)];
  for (std::size_t i = 0; i < std::size(ways); ++i) {
    subjects.UseWakingWaits(ways[i].waking);
    const std::uint64_t waitsBefore = subjects.Host().waits;
    loopWakeUps = 0;
    const std::int64_t start = NowTicks();
    receiving = &delays[i];
    if (posted) {
      Poster poster(receiver);
      ways[i].run(child);
    } else {
      ways[i].run(child);
    }
    receiving = nullptr;
    const double seconds = TicksToMs(NowTicks() - start) / 1000.0;
    subjects.Host().PumpEvents();  // what came after the return is not this subject's
    const std::uint64_t wakeUps = i == 0 ? loopWakeUps : subjects.Host().waits - waitsBefore;
    std::string note = Fixed(static_cast<double>(wakeUps) / seconds, 1) + " wake-ups/s";
    if (*ways[i].bound != '\0') {
      note = std::string(ways[i].bound) + "; " + note;
    }
    if (ways[i].waking) {
      note =
          "p95 " + Ratio(delays[i].P95(), delays[0].P95()) + " x the loop's (goal <= 2); " + note;
    }
    table.AddTimed(measure, ways[i].name, delays[i], ways[0].name, delays[0], "ms", 2, note);
  }
  subjects.UseWakingWaits(false);
}

}  // namespace

void MeasureResponsiveness(Subjects& subjects, Table& table) {
  const HWND receiver = MakeReceiver();
  MeasureOneKind(subjects, table, "posted message while waiting",
                 win32_test::ChildCommandLine(L"3000"), receiver, true);
  const auto window = static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(receiver));
  MeasureOneKind(subjects, table, "message sent from another process while waiting",
                 win32_test::ChildCommandLine(L"send " + std::to_wstring(window) + L" 3000"),
                 receiver, false);
  ::DestroyWindow(receiver);
}

}  // namespace bench
