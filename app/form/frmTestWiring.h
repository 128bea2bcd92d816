// How the test form's events reach its handlers: which handler each control's event
// runs, and which controls the handlers are given. The Win32 shell and the native tests'
// form on the fake host both wire the form from here, so a new handler is one row here
// and the tests exercise the wiring that the program runs.
#pragma once

#include <array>
#include <functional>
#include <memory>

#include "app/form/frmTest.h"
#include "host/Object.h"
#include "host/Text.h"

namespace app {

// The controls' events that the form handles. The form's own QueryUnload is not one of
// them: it takes the unload's arguments and goes to frmTest::Form_QueryUnload.
enum class ControlEvent { Click };

struct EventWiring {
  const char16_t* control;  // its name in the design table (frmTestDesign.h)
  ControlEvent event;
  void (frmTest::*handler)();
};

// Every control event that the form handles; all others keep their default behaviour.
inline constexpr std::array<EventWiring, 4> kFrmTestEvents{{
    {.control = u"btnClose", .event = ControlEvent::Click, .handler = &frmTest::btnClose_Click},
    {.control = u"btnShellToNotepad",
     .event = ControlEvent::Click,
     .handler = &frmTest::btnShellToNotepad_Click},
    {.control = u"optEnhanced",
     .event = ControlEvent::Click,
     .handler = &frmTest::optEnhanced_Click},
    {.control = u"optSimple", .event = ControlEvent::Click, .handler = &frmTest::optSimple_Click},
}};

// Gives the handlers when an event comes. The copy that it returns keeps them alive while
// the handler runs, since a handler may unload the form, whose owner then drops them;
// none (the form has gone) drops the event.
using HandlersAtEvent = std::function<std::shared_ptr<frmTest>()>;

// What `event` of the control named `control` runs: its handler in kFrmTestEvents, on
// the handlers that `handlers` gives at that moment. Empty when the form leaves that
// event to its default.
std::function<void()> EventHandlerOf(const host::Text& control, ControlEvent event,
                                     HandlersAtEvent handlers);

// The controls that the handlers read or write, each found by its design name; a name
// that `lookup` does not know gives none.
frmTest::Controls BindControls(const std::function<host::ObjectRef(const host::Text&)>& lookup);

}  // namespace app
