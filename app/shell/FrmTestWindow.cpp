/*
 * Builds the form from its design table and joins its events to the handlers through a shared
 * slot. The slot is needed because the controls take their click closures at creation, while the
 * handlers can only be made from finished controls. Until the slot is filled, and again after the
 * destructor empties it, events find no handlers and are dropped.
 */
#include "app/shell/FrmTestWindow.h"

#include <vector>

#include "ResourceIds.h"
#include "app/shell/FrmTestControls.h"

namespace app::shell {
namespace forms = host::win32::forms;
namespace {

// The controls whose Click the form handles; all others keep the default behaviour.
struct ClickHandler {
  const char16_t* control;
  void (frmTest::*handler)();
};
constexpr ClickHandler kClickHandlers[] = {
    {u"btnClose", &frmTest::btnClose_Click},
    {u"btnShellToNotepad", &frmTest::btnShellToNotepad_Click},
    {u"optEnhanced", &frmTest::optEnhanced_Click},
    {u"optSimple", &frmTest::optSimple_Click},
};

std::function<void()> ClickOf(const host::Text& control,
                              const std::shared_ptr<FrmTestWindow::HandlerSlot>& slot) {
  for (const ClickHandler& entry : kClickHandlers) {
    if (control != entry.control) continue;
    auto handler = entry.handler;
    // Captures the slot rather than the handlers, which are still null when the controls are
    // created.
    return [slot, handler] {
      // A handler may unload the form; its own copy keeps the handlers alive meanwhile.
      std::shared_ptr<frmTest> handlers = slot->handlers;
      if (handlers) ((*handlers).*handler)();
    };
  }
  return {};
}

host::ObjectRef Named(const ControlsByName& controls, const char16_t* name) {
  auto found = controls.find(name);
  // A name missing from the map gives null instead of adding an entry, as operator[] would.
  return found != controls.end() ? found->second : nullptr;
}

}  // namespace

FrmTestWindow::FrmTestWindow() : slot_(std::make_shared<HandlerSlot>()) {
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
  // The slot must exist by now, since each closure made here copies it.
  ControlsByName controls = CreateControls(
      *form_, design, [this](const host::Text& name) { return ClickOf(name, slot_); });

  frmTest::Controls handled{
      .Text1 = Named(controls, u"Text1"),
      .optSimple = Named(controls, u"optSimple"),
      .optEnhanced = Named(controls, u"optEnhanced"),
      .fraPassByOptions = Named(controls, u"fraPassByOptions"),
      .optDisplayByControl = Named(controls, u"optDisplayByControl"),
      .optDisplayByHWnd = Named(controls, u"optDisplayByHWnd"),
  };
  // Weak, because the form's own QueryUnload closure leads through the slot to the handlers; a
  // strong reference back would keep the form alive for good.
  std::weak_ptr<forms::Form> form = form_;
  slot_->handlers = std::make_shared<frmTest>(std::move(handled), [form] {
    if (std::shared_ptr<forms::Form> loaded = form.lock()) loaded->Unload();
  });
}

// The handlers hold the controls, and the click closures hold the slot. Emptying the slot breaks
// that ring, so that both can be released.
FrmTestWindow::~FrmTestWindow() { slot_->handlers.reset(); }

void FrmTestWindow::Show() { form_->Show(); }

}  // namespace app::shell
