/*
 * Runs a child program in several ways and reduces each to one bool, so that the measurements can
 * compare them. The raw ways start the process through StartProcess and wait on its handle, while
 * the other two call the units, which wait on whichever host is current. A Subjects object
 * installs that host when it is made, so it must exist before a unit is called. Switching hosts
 * also switches the one whose waits are counted and whose events are pumped.
 */
#include "Subjects.h"

#include <vector>

#include "forms/HostOptions.h"
#include "host/win32/WideText.h"
#include "launchers/modRunholdSimple.h"

namespace bench {

namespace {

// The title of the bench's form and of any box it shows: the bench's own, not the
// program's, so that it depends on no part of the program.
constexpr char16_t kBenchTitle[] = u"Runheld bench";

// Both hosts get the same options apart from this flag, so a difference between them comes from
// how their waits wake.
host::win32::Win32HostOptions BenchHostOptions(bool wakeOnMessages) {
  host::win32::Win32HostOptions options = forms::HostOptionsForForms(kBenchTitle);
  options.wakeOnMessages = wakeOnMessages;
  return options;
}

}  // namespace

CountingHost::CountingHost(bool wakeOnMessages) : Win32Host(BenchHostOptions(wakeOnMessages)) {}

// host_ is made current before the form and text box are created. The enhanced calls all use this
// one text box as their control.
Subjects::Subjects() {
  host::SetCurrent(&host_);
  forms::FormCreateArgs formArgs;
  formArgs.caption = kBenchTitle;
  form_ = forms::Form::Create(std::move(formArgs));
  forms::TextBoxCreateArgs textArgs;
  textArgs.text = u"Text1";
  textArgs.place = {240, 240, 4215, 375};
  target_ = forms::TextBox::Create(*form_, std::move(textArgs));
  form_->Show();
}

// The hosts are members and die after this body, so the current host must not go on pointing to
// one of them.
Subjects::~Subjects() { host::SetCurrent(nullptr); }

// Both pointers change together. Otherwise Host().waits would count on one host while the units
// wait on the other.
void Subjects::UseWakingWaits(bool waking) {
  current_ = waking ? &wakingHost_ : &host_;
  host::SetCurrent(current_);
}

host::win32::UniqueHandle StartProcess(const std::wstring& commandLine) {
  // CreateProcessW may write into the command line it is given, so it gets a writable copy that
  // ends in a null character.
  std::vector<wchar_t> mutableLine(commandLine.begin(), commandLine.end());
  mutableLine.push_back(L'\0');
  STARTUPINFOW startup{};
  startup.cb = sizeof(startup);
  host::win32::UniqueProcessInformation started;
  if (!::CreateProcessW(nullptr, mutableLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, started.put())) {
    return {};
  }
  return started.TakeProcess();
}

bool Subjects::Raw(const std::wstring& commandLine) {
  host::win32::UniqueHandle process = StartProcess(commandLine);
  return process && ::WaitForSingleObject(process.get(), INFINITE) == WAIT_OBJECT_0;
}

// Adds to `wakeUps` without clearing it, so the caller sets it to 0 first. The wake-up for the
// child's end counts too: three for messages and then the end make four.
bool Subjects::MsgWaitLoop(const std::wstring& commandLine, std::uint64_t& wakeUps) {
  host::win32::UniqueHandle process = StartProcess(commandLine);
  if (!process) return false;
  HANDLE waitOn = process.get();
  for (;;) {
    // MWMO_INPUTAVAILABLE makes the wait return for input that is already in the queue, even if an
    // earlier peek has seen it. Without it, the loop could sleep on such a message.
    const DWORD woken =
        ::MsgWaitForMultipleObjectsEx(1, &waitOn, INFINITE, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
    ++wakeUps;
    if (woken == WAIT_OBJECT_0) return true;
    if (woken == WAIT_FAILED) return false;
    // With one handle, the remaining result is WAIT_OBJECT_0 + 1, which means messages are there.
    // They are pumped before the next wait.
    Host().PumpEvents();
  }
}

bool Subjects::Simple(const std::wstring& commandLine) {
  return modRunholdSimple::F_7_AB_1_RunholdSimple(host::win32::FromWide(commandLine)) ==
         host::kTrue;
}

bool Subjects::Enhanced(const std::wstring& commandLine, std::int32_t waitMilliseconds,
                        const host::Text& endMessage, std::int32_t cycleSeconds) {
  const win32_test::EnhancedOutcome outcome =
      CallEnhanced(commandLine, waitMilliseconds, endMessage, cycleSeconds);
  // A True result alone is not enough: a call that gave an error number counts as failed.
  return outcome.result == host::kTrue && outcome.errorNumber == 0;
}

std::int32_t Subjects::EnhancedErrorNumber(const std::wstring& commandLine) {
  return CallEnhanced(commandLine, 500, u"Ended.").errorNumber;
}

win32_test::EnhancedOutcome Subjects::CallEnhanced(const std::wstring& commandLine,
                                                   std::int32_t waitMilliseconds,
                                                   const host::Text& endMessage,
                                                   std::int32_t cycleSeconds) {
  return win32_test::CallEnhanced({.commandLine = host::win32::FromWide(commandLine),
                                   .control = target_,
                                   .cycleSeconds = cycleSeconds,
                                   .waitMilliseconds = waitMilliseconds,
                                   .endMessage = endMessage});
}

}  // namespace bench
