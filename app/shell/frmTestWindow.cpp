#include "app/shell/frmTestWindow.h"

#include <vector>

#include "ResourceIds.h"
#include "app/form/frmTestWiring.h"
#include "app/shell/frmTestControls.h"

namespace app::shell {

frmTestWindow::frmTestWindow() : slot_(std::make_shared<HandlerSlot>()) {
  forms::FormCreateArgs formArgs;
  formArgs.caption = kFrmTestForm.caption;
  formArgs.clientWidthTwips = kFrmTestForm.clientWidth;
  formArgs.clientHeightTwips = kFrmTestForm.clientHeight;
  formArgs.iconResourceId = RUNHELD_PROGRAM_ICON;
  formArgs.onQueryUnload = [slot = slot_](host::Boolean& cancelUnload, std::int16_t reason) {
    std::shared_ptr<frmTest> handlers = slot->handlers;
    if (handlers) handlers->Form_QueryUnload(cancelUnload, reason);
  };
  form_ = forms::Form::Create(std::move(formArgs));

  std::vector<ControlDesign> design(kFrmTestControls.begin(), kFrmTestControls.end());
  const HandlersAtEvent handlers = [slot = slot_] { return slot->handlers; };
  ControlsByName controls = CreateControls(
      *form_, design, [&](const host::Text& name) { return ClickHandlerOf(name, handlers); });

  frmTest::Controls handled = BindControls([&](const host::Text& name) -> host::ObjectRef {
    auto found = controls.find(name);
    return found != controls.end() ? found->second : nullptr;
  });
  std::weak_ptr<forms::Form> form = form_;
  frmTest::Form operations{
      .unload =
          [form] {
            if (std::shared_ptr<forms::Form> loaded = form.lock()) loaded->Unload();
          },
      .isLoaded =
          [form] {
            std::shared_ptr<forms::Form> loaded = form.lock();
            return loaded != nullptr && loaded->IsLoaded();
          },
  };
  slot_->handlers = std::make_shared<frmTest>(std::move(handled), std::move(operations));
}

frmTestWindow::~frmTestWindow() { slot_->handlers.reset(); }

void frmTestWindow::Show() { form_->Show(); }

}  // namespace app::shell
