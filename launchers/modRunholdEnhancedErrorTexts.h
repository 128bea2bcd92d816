// The texts that the enhanced launcher reports with its error numbers (error:: in
// modRunholdEnhanced.h) or shows, kept in one place so that every byte a caller or user
// reads can be checked against one table.
#pragma once

#include <cstdint>

#include "host/Host.h"
#include "host/Text.h"
#include "launchers/modRunholdEnhanced.h"

namespace modRunholdEnhanced {

// A failed system call as the reports give it: the last-error code, read right after the
// call before anything else could change it, and the system's text for that code, which
// comes last in a report and may end in CR LF.
struct SystemFailure {
  std::int32_t number;
  host::Text text;
};

}  // namespace modRunholdEnhanced

namespace modRunholdEnhanced::error_text {

// Callers show these texts and may match them, so any change, a corrected typo
// included, would break a caller.
constexpr char16_t kBlankCommandLine[] = u"The command line to F_7_AB_1_RunholdEnhanced was blank.";
constexpr char16_t kAlreadyRunning[] =
    u"RunholdEnhanced is already running one Shell'd program. It supports only one program at "
    u"a time.";
constexpr char16_t kNoTarget[] =
    u"The Message HWnd is 0 and the Message Control is Nothing. One of these must be set to "
    u"receive messages.";
constexpr char16_t kTwoTargets[] =
    u"The Message HWnd was not zero and the Message Control is not Nothing. Only one of these "
    u"parameters may be used.";
constexpr char16_t kNotAWindow[] =
    u"The HWnd in A_7_AB_1_MessageHWnd passed to F_7_AB_1_RunholdEnhanced is not a valid "
    u"window.";
constexpr char16_t kNotAVisibleWindow[] =
    u"The HWnd in A_7_AB_1_MessageHWnd passed to F_7_AB_1_RunholdEnhanced is not a visible "
    u"window.";
constexpr char16_t kNoCaptionOrText[] =
    u"The control A_7_AB_1_MessageControl does not have a Caption or Text property.";
constexpr char16_t kUnallocatedArray[] =
    u"The array A_7_AB_1_MessageArray is an unallocated array.";
constexpr char16_t kNotStrings[] =
    u"The array A_7_AB_1_MessageArray is an does not contains String type values.";

// The prompt of the one refusal that the launcher shows itself instead of numbering it.
constexpr char16_t kCycleTimeBelowOneSecond[] =
    u"The value in A_7_AB_1_MessageCycleTimeSeconds is less than 1 second.";

// Composed texts: lines joined with CR LF, nothing after the last line.
host::Text SetWindowTextFailure(host::WindowHandle window, const SystemFailure& failure);  // 8
host::Text NotAnArray(const host::Text& typeName);                                         // 9
host::Text LaunchFailure(const host::Text& commandLine, const host::RuntimeError& runError,
                         const SystemFailure& failure);       // 12
host::Text OpenProcessFailure(const SystemFailure& failure);  // 13
// `errorNumber` is error::kWaitAbandoned, kWaitFailed or kWaitUnexpected and picks the
// first line.
host::Text WaitFailure(std::int32_t errorNumber, const SystemFailure& failure);
host::Text SetTimerFailure(const SystemFailure& failure);  // 17

// Message boxes of the status timer.
host::Text TickSetWindowTextFailurePrompt(const SystemFailure& failure);
host::Text KillTimerFailurePrompt(const SystemFailure& failure);

}  // namespace modRunholdEnhanced::error_text
