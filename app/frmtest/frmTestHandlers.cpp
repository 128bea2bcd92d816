#include "app/frmtest/frmTestHandlers.h"

#include <initializer_list>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/frmtest/AppTitle.h"
#include "host/Host.h"
#include "host/UnloadReason.h"
#include "host/Variant.h"
#include "launchers/modRunholdEnhanced.h"
#include "launchers/modRunholdSimple.h"

namespace app {

namespace {

using host::Text;

constexpr char16_t kCommandLine[] = u"Notepad.exe";
constexpr char16_t kEndMessage[] = u"Shell'd Application has terminated.";
constexpr std::int32_t kMessageCycleTimeSeconds = 3;
constexpr std::int32_t kWaitMilliseconds = 500;
constexpr char16_t kStillRunning[] = u"is still running. Are you sure you want to close this form?";

bool IsSelected(const host::ObjectRef& optionButton) {
  return host::Current().GetPropertyByName(optionButton, u"Value").ToLong() != 0;
}

void SetEnabled(std::initializer_list<host::ObjectRef> controls, host::Boolean enabled) {
  for (const host::ObjectRef& control : controls) {
    host::Current().SetPropertyByName(control, u"Enabled", host::Variant::FromBoolean(enabled),
                                      host::kLocaleEnglishUs);
  }
}

void ShowOkBox(const Text& prompt, const std::optional<Text>& title = std::nullopt) {
  host::Current().ShowMessageBox(prompt, host::msgbox::kOkOnly, title);
}

// The status texts at indexes 0 to 2, declared as strings.
host::Variant StatusMessages() {
  std::vector<host::Variant> texts{host::Variant::FromString(u"Please Wait."),
                                   host::Variant::FromString(u"Running Notepad."),
                                   host::Variant::FromString(u"Close NotePad when done.")};
  return host::Variant::FromArray(host::VariantArray::OfElements(0, std::move(texts), u"String"));
}

bool NotepadIsOnSearchPath() {
  host::Host& host = host::Current();
  // The backend hands the system a writable buffer of MAX_PATH characters holding the
  // name; the full path it writes back is not needed.
  std::string buffer = host.ToAnsi(kCommandLine);
  return host.PathFindOnPathA(buffer) != 0;
}

void RunSimple(const Text& commandLine) {
  const host::Boolean result = modRunholdSimple::F_7_AB_1_RunholdSimple(commandLine);
  ShowOkBox(Text(u"RunholdSimple ended with a result of ") + (result != 0 ? u"True" : u"False"));
}

void RunEnhanced(const frmTest::Controls& controls, const Text& commandLine,
                 const host::Variant& messages) {
  host::ObjectRef messageControl;
  std::int32_t messageHWnd = 0;
  Text endMessage;
  if (IsSelected(controls.optDisplayByControl)) {
    messageControl = controls.Text1;
    endMessage = kEndMessage;
  } else {
    // By window handle the form asks for no closing text: Text1 keeps the last status text.
    messageHWnd = host::Current().GetPropertyByName(controls.Text1, u"hWnd").ToLong();
  }
  std::int32_t errorNumber = 0;
  Text errorText;

  const host::Boolean result = modRunholdEnhanced::F_7_AB_1_RunholdEnhanced(
      commandLine, messageControl, messageHWnd, kMessageCycleTimeSeconds, messages,
      kWaitMilliseconds, errorNumber, errorText, endMessage);

  const Text heading = u"RunholdEnhanced ended with a result of: ";
  if (result != 0) {
    ShowOkBox(heading + u"True");
    return;
  }
  ShowOkBox(heading + u"False" + u"\r\n" + u"Runhold Error Number: " +
            host::DecimalText(errorNumber) + u"\r\n" + u"Error Description: " + errorText);
}

// A No keeps the form; a Yes lets it go and cancels that unit's wait. A form closed
// from outside while the question was open is gone, its waits cancelled: the question
// was taken down and counts as a No.
void AskAboutWaitingUnit(const Text& unitName, const Text& commandLine, const Text& title,
                         const frmTest::Form& form, host::Boolean& cancelUnload,
                         host::Variant (*cancel)()) {
  const Text prompt = u"The shelled program in " + unitName + u": " + u"\r\n" + commandLine +
                      u"\r\n" + kStillRunning;
  const std::int32_t answer = host::Current().ShowMessageBox(prompt, host::msgbox::kYesNo, title);
  if (answer == host::msgbox::kNo || !form.isLoaded()) {
    cancelUnload = host::kTrue;
  } else {
    cancel();
  }
}

}  // namespace

frmTest::frmTest(Controls controls, Form form)
    : controls_(std::move(controls)), form_(std::move(form)) {}

void frmTest::btnClose_Click() { form_.unload(); }

void frmTest::btnShellToNotepad_Click() {
  if (!NotepadIsOnSearchPath()) {
    ShowOkBox(
        u"The \"Notepad.exe\" program cannot be found in any folder listed in the PATH "
        u"environment variable.",
        Text(kAppTitle));
    return;
  }
  // The click's own values come first, whichever unit then runs; the simple unit takes
  // only the command line.
  const Text commandLine = kCommandLine;
  const host::Variant messages = StatusMessages();
  if (IsSelected(controls_.optSimple)) {
    RunSimple(commandLine);
    return;
  }
  RunEnhanced(controls_, commandLine, messages);
}

// The display options follow the unit choice; their own Values are left alone, so the
// choice between them survives while they are disabled.
void frmTest::optEnhanced_Click() {
  const Controls& c = controls_;
  SetEnabled({c.fraPassByOptions, c.optDisplayByControl, c.optDisplayByHWnd},
             host::ToBoolean(IsSelected(c.optEnhanced)));
}

// Disabling starts with the buttons and ends with their frame; enabling starts with the frame.
void frmTest::optSimple_Click() {
  const Controls& c = controls_;
  if (IsSelected(c.optSimple)) {
    SetEnabled({c.optDisplayByControl, c.optDisplayByHWnd, c.fraPassByOptions}, host::kFalse);
  } else {
    SetEnabled({c.fraPassByOptions, c.optDisplayByControl, c.optDisplayByHWnd}, host::kTrue);
  }
}

// A close from outside the program (a session end, another program) cannot wait for an
// answer: the waits are cancelled silently, simple first. Both are cancelled whether or
// not their unit reports a run: an outer simple run whose inner one has ended reports
// none and still waits, and the form is going, so nothing is left for a next run of the
// user's. A session end alone is different: it is asked about and may never come (the
// form then stays), so only a unit that waits is cancelled, and no cancel is left
// pending to end the user's next run at once. Otherwise each waiting unit is asked
// about on its own; one No keeps the form, and no later answer lets it go again. Once a
// close from outside has taken the form meanwhile, no answer can keep it: nothing more
// is asked.
void frmTest::Form_QueryUnload(host::Boolean& cancelUnload, std::int16_t unloadReason) {
  if (unloadReason != host::unload_reason::kFormControlMenu &&
      unloadReason != host::unload_reason::kFormCode) {
    const bool onlyWaiting = unloadReason == host::unload_reason::kAppWindows;
    if (!onlyWaiting || modRunholdSimple::F_7_AB_1_IsRunholdSimpleRunning() == host::kTrue) {
      modRunholdSimple::F_7_AB_1_CancelRunholdSimple();
    }
    if (!onlyWaiting || modRunholdEnhanced::F_7_AB_1_IsRunholdEnhancedRunning() == host::kTrue) {
      modRunholdEnhanced::F_7_AB_1_CancelRunholdEnhanced();
    }
    return;
  }
  if (modRunholdEnhanced::F_7_AB_1_IsRunholdEnhancedRunning() == host::kTrue) {
    AskAboutWaitingUnit(u"RunholdEnhanced",
                        modRunholdEnhanced::F_7_AB_1_RunholdEnhancedCommandLine(),
                        u"RunholdEnhanced", form_, cancelUnload,
                        &modRunholdEnhanced::F_7_AB_1_CancelRunholdEnhanced);
    if (!form_.isLoaded()) return;
  }
  if (modRunholdSimple::F_7_AB_1_IsRunholdSimpleRunning() == host::kTrue) {
    AskAboutWaitingUnit(u"RunholdSimple", modRunholdSimple::F_7_AB_1_RunholdSimpleCommandLine(),
                        u"Runhold", form_, cancelUnload,
                        &modRunholdSimple::F_7_AB_1_CancelRunholdSimple);
  }
}

}  // namespace app
