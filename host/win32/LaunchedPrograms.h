// The own handles (all access) of the programs that LaunchProgram started, which the
// host keeps for two reasons. A process id is freed once its process has ended and no
// handle to it is left: without the launch's handle, a program that ends between the
// launch and the caller's OpenProcess would make that open fail, or open whatever
// process got the id next. And the caller's handle, opened with SYNCHRONIZE only, may
// not ask for the exit code, which the launch's handle answers.
//
// A launch's handle is kept until the caller's OpenProcess of its id: then for the
// handle that open gave, until that handle is closed; a failed open, or the next launch
// before any open, lets it go. Nested runs each keep theirs.
#pragma once

#include <windows.h>

#include <vector>

#include "host/win32/UniqueHandle.h"

namespace host::win32 {

class LaunchedPrograms {
 public:
  // A program just started; a handle kept for an earlier launch that nobody opened goes.
  void Started(DWORD processId, UniqueHandle process);
  // Let the launch that nobody has opened go, before another launch is tried.
  void ForgetUnopened();
  // The caller's OpenProcess of `processId` gave `opened` (null when it failed).
  void Opened(DWORD processId, HANDLE opened);
  // The caller has closed `opened`.
  void Closed(HANDLE opened);
  // The launch's own handle behind `opened`, or null for a handle of any other origin.
  HANDLE ProgramHandleFor(HANDLE opened) const;

 private:
  struct KeptForOpened {
    HANDLE opened;
    UniqueHandle program;
  };
  DWORD unopenedId_ = 0;
  UniqueHandle unopened_;
  std::vector<KeptForOpened> keptForOpened_;  // one per run that waits; runs nest
};

}  // namespace host::win32
