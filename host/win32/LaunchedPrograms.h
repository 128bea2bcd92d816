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
//
// A program started with its whole tree keeps its job (ProcessTree) for as long: a wait
// on the caller's handle then lasts until the tree has ended.
#pragma once

#include <windows.h>

#include <memory>
#include <vector>

#include "host/win32/ProcessTree.h"
#include "host/win32/UniqueHandle.h"

namespace host::win32 {

class LaunchedPrograms {
 public:
  // A program just started; a handle kept for an earlier launch that nobody opened goes.
  // `tree` is null unless the program was started with its whole tree.
  void Started(DWORD processId, UniqueHandle process, std::unique_ptr<ProcessTree> tree = nullptr);
  // Let the launch that nobody has opened go, before another launch is tried.
  void ForgetUnopened();
  // The caller's OpenProcess of `processId` gave `opened` (null when it failed).
  void Opened(DWORD processId, HANDLE opened);
  // The caller has closed `opened`.
  void Closed(HANDLE opened);
  // The launch's own handle behind `opened`, or null for a handle of any other origin.
  HANDLE ProgramHandleFor(HANDLE opened) const;
  // What a wait on `opened` waits for: the end of the launch's tree when it was started
  // with one, else null (the handle itself).
  HANDLE TreeEndFor(HANDLE opened) const;

 private:
  struct KeptForOpened {
    HANDLE opened;
    UniqueHandle program;
    std::unique_ptr<ProcessTree> tree;
  };
  const KeptForOpened* KeptFor(HANDLE opened) const;

  DWORD unopenedId_ = 0;
  UniqueHandle unopened_;
  std::unique_ptr<ProcessTree> unopenedTree_;
  std::vector<KeptForOpened> keptForOpened_;  // one per run that waits; runs nest
};

}  // namespace host::win32
