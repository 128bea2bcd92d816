// From the child's last moment (the performance counter it writes just before it ends)
// to the return of the call that waited for it.

#include "Clock.h"
#include "Measurements.h"
#include "host/win32/UniqueHandle.h"

namespace bench {

void MeasureExitToReturn(Subjects& subjects, Table& table) {
  constexpr int kRounds = 30;
  constexpr wchar_t kStampName[] = L"runhold_bench_stamp";
  // Backed by the paging file, which is what INVALID_HANDLE_VALUE asks for here.
  const host::win32::UniqueHandle mapping(::CreateFileMappingW(
      INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, sizeof(LONGLONG), kStampName));
  const host::win32::UniqueMappedView view(
      ::MapViewOfFile(mapping.get(), FILE_MAP_WRITE, 0, 0, sizeof(LONGLONG)));
  auto* stamp = static_cast<volatile LONGLONG*>(view.get());
  // Past the units' first wait, so that their ends are seen inside the wait loop.
  const std::wstring child = win32_test::ChildCommandLine(std::wstring(L"stamp 700 ") + kStampName);
  const Way ways[] = {
      {"CreateProcess + WaitForSingleObject(INFINITE)", [&] { return subjects.Raw(child); }},
      {"modRunholdSimple", [&] { return subjects.Simple(child); }},
      {"modRunholdEnhanced, 500 ms", [&] { return subjects.Enhanced(child); }},
      // What writing the closing text into the text box adds.
      {"modRunholdEnhanced, 500 ms, no end message",
       [&] { return subjects.Enhanced(child, 500, u""); }},
  };
  Samples delays[std::size(ways)];
  for (int round = 0; round < kRounds; ++round) {
    for (std::size_t i = 0; i < std::size(ways); ++i) {
      *stamp = 0;
      const bool ended = ways[i].run();
      const std::int64_t returned = NowTicks();
      if (ended && *stamp != 0) delays[i].Add(TicksToMs(returned - *stamp));
    }
  }
  for (std::size_t i = 0; i < std::size(ways); ++i) {
    const double overRaw = delays[i].Median() - delays[0].Median();
    table.AddTimed("exit to return", ways[i].name, delays[i], ways[0].name, delays[0], "ms", 2,
                   i == 0 ? "" : "median " + Fixed(overRaw, 2) + " ms over raw (goal <= 2 ms)");
  }
}

}  // namespace bench
