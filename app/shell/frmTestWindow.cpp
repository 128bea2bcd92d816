#include "app/shell/frmTestWindow.h"

#include <memory>

#include "ResourceIds.h"
#include "app/frmtest/frmTestWiring.h"
#include "app/shell/frmTestControls.h"

namespace app::shell {

namespace {

// The handlers at the time of an event, kept alive until it returns; none once the
// window has gone.
std::shared_ptr<frmTest> HandlersIn(const std::weak_ptr<frmTestWindow::HandlerSlot>& slot) {
  const std::shared_ptr<frmTestWindow::HandlerSlot> held = slot.lock();
  // Returns a copy of the pointer, so the handlers outlive the slot if the window goes during the
  // event.
  return held ? held->handlers : nullptr;
}

}  // namespace

frmTestWindow::frmTestWindow() : slot_(std::make_shared<HandlerSlot>()) {
  const std::weak_ptr<HandlerSlot> slot = slot_;
  forms::FormCreateArgs formArgs;
  formArgs.caption = kFrmTestForm.caption;
  formArgs.clientWidthTwips = kFrmTestForm.clientWidth;
  formArgs.clientHeightTwips = kFrmTestForm.clientHeight;
  formArgs.iconResourceId = RUNHELD_PROGRAM_ICON;
  formArgs.onQueryUnload = [slot](host::Boolean& cancelUnload, std::int16_t reason) {
    if (std::shared_ptr<frmTest> handlers = HandlersIn(slot)) {
      handlers->Form_QueryUnload(cancelUnload, reason);
    }
  };
  form_ = forms::Form::Create(std::move(formArgs));

  const HandlersAtEvent handlers = [slot] { return HandlersIn(slot); };
  // The click closures are made while the slot is still empty, which works because they call
  // `handlers` only when clicked.
  ControlsByName controls = CreateControls(*form_, kFrmTestControls, [&](const host::Text& name) {
    return ClickHandlerOf(name, handlers);
  });

  frmTest::Controls handled = BindControls([&](const host::Text& name) -> host::ObjectRef {
    auto found = controls.find(name);
    return found != controls.end() ? found->second : nullptr;
  });
  std::weak_ptr<forms::Form> form = form_;
  frmTest::Form operations{
      .unload =
          [form] {
            // The locked pointer keeps the form alive until Unload returns.
            if (std::shared_ptr<forms::Form> loaded = form.lock()) loaded->Unload();
          },
      .isLoaded =
          [form] {
            std::shared_ptr<forms::Form> loaded = form.lock();
            // A form object can outlive its window, so both are checked: that the object exists
            // and that it is still loaded.
            return loaded != nullptr && loaded->IsLoaded();
          },
  };
  slot_->handlers = std::make_shared<frmTest>(std::move(handled), std::move(operations));
}

void frmTestWindow::Show() { form_->Show(); }

}  // namespace app::shell
