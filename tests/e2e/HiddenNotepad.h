// Takes Notepad off the search path of the prefix for one scenario. Wine's
// PathFindOnPathA looks in the system folder, the Windows folder and its System
// folder whatever PATH says, so PATH alone cannot hide it: notepad.exe is renamed in
// those folders and named back when the scenario ends, or by the next driver run if
// this one was killed.
#pragma once

#include <string>
#include <vector>

namespace e2e {

class HiddenNotepad {
 public:
  HiddenNotepad();
  ~HiddenNotepad();
  HiddenNotepad(const HiddenNotepad&) = delete;
  HiddenNotepad& operator=(const HiddenNotepad&) = delete;

  // Names back whatever an earlier run left renamed.
  static void RestoreLeftovers();

 private:
  std::vector<std::wstring> hidden_;  // the original paths
};

}  // namespace e2e
