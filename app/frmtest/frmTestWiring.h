// How the test form's events reach its handlers: which handler each control's event
// runs, and which controls the handlers are given. The Win32 shell and the native tests'
// form on the fake host both wire the form from here, so a new handler is one row here
// and the tests exercise the wiring that the program runs.
#pragma once

#include <array>
#include <functional>
#include <memory>

#include "app/frmtest/frmTestHandlers.h"
#include "host/Object.h"
#include "host/Text.h"

namespace app {

// Which handler each control's Click runs. Click is the only control event the form
// handles; its own QueryUnload takes the unload's arguments and goes to
// frmTest::Form_QueryUnload.
struct ClickWiring {
  const char16_t* control;  // its name in the design table (frmTestDesign.h)
  void (frmTest::*handler)();
};

// Every control whose Click the form handles; all others keep their default behaviour.
inline constexpr std::array<ClickWiring, 4> kFrmTestClicks{{
    {.control = u"btnClose", .handler = &frmTest::btnClose_Click},
    {.control = u"btnShellToNotepad", .handler = &frmTest::btnShellToNotepad_Click},
    {.control = u"optEnhanced", .handler = &frmTest::optEnhanced_Click},
    {.control = u"optSimple", .handler = &frmTest::optSimple_Click},
}};

// Gives the handlers when an event comes. The copy that it returns keeps them alive while
// the handler runs, since a handler may unload the form, whose owner then drops them;
// none (the form has gone) drops the event.
using HandlersAtEvent = std::function<std::shared_ptr<frmTest>()>;

// What a Click of the control named `control` runs: its handler in kFrmTestClicks, on
// the handlers that `handlers` gives at that moment. Empty when the form leaves that
// control's Click to its default.
std::function<void()> ClickHandlerOf(const host::Text& control, HandlersAtEvent handlers);

// The controls that the handlers read or write, each found by its design name; a name
// that `lookup` does not know gives none.
frmTest::Controls BindControls(const std::function<host::ObjectRef(const host::Text&)>& lookup);

}  // namespace app
