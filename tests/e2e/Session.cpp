/*
 * Prepares the ground for one scenario and clears up after it. The constructor removes what an
 * earlier run left, steps then fill the optional members, and ProgramId and Form fail the scenario
 * when a step asks before they are filled.
 */
#include "Session.h"

#include "HeldModeSteps.h"
#include "Notepad.h"
#include "Report.h"

namespace e2e {

Session::Session(std::wstring program, std::wstring scenario, std::wstring screenshots)
    : programPath(std::move(program)),
      scenarioName(std::move(scenario)),
      screenshotFolder(std::move(screenshots)) {
  HiddenNotepad::RestoreLeftovers();
  EndOrphans();
}

Session::~Session() {
  // The button goes up while the program still exists.
  if (leftButtonHeld) ReleaseHeldButton(*this);
  if (program) {
    // The Notepads are found by the program's id, so this precedes the reset.
    EndNotepads(program->Id());
    program.reset();  // ends it if it still runs
  }
  hiddenNotepad.reset();
}

DWORD Session::ProgramId() const {
  Check(program.has_value(), L"the program was not started");
  return program->Id();
}

const RunheldForm& Session::Form() const {
  Check(form.has_value(), L"the form was not found");
  return *form;
}

void EndOrphans() {
  for (const wchar_t* exe : {L"Runheld.exe", L"notepad.exe"}) {
    for (const ProcessEntry& orphan : OrphanProcesses(exe)) {
      Say(L"ending a " + orphan.exeName + L" left over from an earlier run");
      KillProcess(orphan.id);
    }
  }
}

}  // namespace e2e
