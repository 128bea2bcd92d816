// ShowMessageBox: a real box, modal to its owner, or the box receiver's answer.
#include <windows.h>

#include "host/QueueLook.h"
#include "host/win32/WideText.h"
#include "host/win32/Win32Host.h"

namespace host::win32 {
namespace {

// The callers know only OK, Yes and No. A box dismissed with Escape or its close button
// (Wine offers both on a Yes/No box) or one that could not be shown gave no consent, so
// it answers No; an OK box has nothing else to answer.
std::int32_t AnswerOfBox(int pressed, bool yesNo) {
  if (!yesNo) return msgbox::kOk;
  return pressed == IDYES ? msgbox::kYes : msgbox::kNo;
}

// Modal to its owner while there is one (the owner takes no input until the box is
// answered); with none, modal to the thread, so a command that finishes after its
// window has gone still shows its box.
int ShowModalMessageBox(HWND owner, const wchar_t* prompt, const wchar_t* caption, UINT buttons) {
  UINT modality = owner != nullptr ? MB_APPLMODAL : MB_TASKMODAL;
  return ::MessageBoxW(owner, prompt, caption, buttons | modality);
}

}  // namespace

std::int32_t Win32Host::ShowMessageBox(const Text& prompt, std::int32_t buttons,
                                       const std::optional<Text>& title) {
  queueLook_->BoxShown();
  const Text& caption = title ? *title : options_.appTitle;
  const bool yesNo = buttons == msgbox::kYesNo;
  if (options_.boxReceiver) {
    return AnswerOfBox(
        options_.boxReceiver(caption, prompt, yesNo ? msgbox::kYesNo : msgbox::kOkOnly), yesNo);
  }
  return AnswerOfBox(ShowModalMessageBox(options_.boxOwner(), WidePointer(prompt),
                                         WidePointer(caption), yesNo ? MB_YESNO : MB_OK),
                     yesNo);
}

}  // namespace host::win32
