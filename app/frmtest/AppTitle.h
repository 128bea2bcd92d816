// The program's title, in one place: the handlers' own boxes carry it, and the host is
// given it at start for the boxes that pass none (the units' boxes, the run-time error
// box).
#pragma once

namespace app {

inline constexpr char16_t kAppTitle[] = u"Runheld";

}  // namespace app
