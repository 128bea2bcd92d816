// One scenario's run of the program: what the driver started and what it has seen so
// far. Ending it ends whatever is left (Notepads, the program) and puts Notepad back on
// the search path, on every way out of the scenario.
#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <vector>

#include "HiddenNotepad.h"
#include "Processes.h"
#include "RunheldForm.h"

namespace e2e {

struct Session {
  std::wstring programPath;
  std::wstring scenarioName;
  std::wstring screenshotFolder;  // empty: none are saved

  // Declared first so that it is undone last, after the program has gone.
  std::optional<HiddenNotepad> hiddenNotepad;
  std::optional<OwnedProcess> program;
  std::optional<RunheldForm> form;
  std::vector<DWORD> notepads;  // in the order the program started them
  // The status text shown last; a fresh program's rotation stands at the first.
  std::size_t lastStatusIndex = 0;
  // The driver holds the real mouse's left button down; let go on every way out.
  bool leftButtonHeld = false;

  Session(std::wstring program, std::wstring scenario, std::wstring screenshots);
  ~Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  DWORD ProgramId() const;
  const RunheldForm& Form() const;
};

// Ends what a driver that was killed midway left running: copies of the program and
// Notepads whose parent has gone.
void EndOrphans();

}  // namespace e2e
