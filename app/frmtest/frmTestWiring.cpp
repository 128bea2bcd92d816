#include "app/frmtest/frmTestWiring.h"

#include <algorithm>
#include <string_view>
#include <utility>

#include "app/frmtest/frmTestDesign.h"

namespace app {
namespace {

constexpr bool IsDesigned(std::u16string_view name) {
  return std::any_of(kFrmTestControls.begin(), kFrmTestControls.end(),
                     [name](const ControlDesign& control) { return control.name == name; });
}

// A row for a control that the form does not have would leave its handler unwired
// without a word from either side.
static_assert(std::all_of(kFrmTestClicks.begin(), kFrmTestClicks.end(),
                          [](const ClickWiring& wiring) { return IsDesigned(wiring.control); }),
              "an event is wired to a control that frmTestDesign.h does not hold");

}  // namespace

std::function<void()> ClickHandlerOf(const host::Text& control, HandlersAtEvent handlers) {
  for (const ClickWiring& wiring : kFrmTestClicks) {
    if (control != wiring.control) continue;
    return [handlers = std::move(handlers), handler = wiring.handler] {
      if (std::shared_ptr<frmTest> current = handlers()) ((*current).*handler)();
    };
  }
  return {};
}

frmTest::Controls BindControls(const std::function<host::ObjectRef(const host::Text&)>& lookup) {
  return frmTest::Controls{
      .Text1 = lookup(u"Text1"),
      .optSimple = lookup(u"optSimple"),
      .optEnhanced = lookup(u"optEnhanced"),
      .fraPassByOptions = lookup(u"fraPassByOptions"),
      .optDisplayByControl = lookup(u"optDisplayByControl"),
      .optDisplayByHWnd = lookup(u"optDisplayByHWnd"),
  };
}

}  // namespace app
