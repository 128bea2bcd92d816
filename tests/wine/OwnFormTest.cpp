/*
 * Builds forms whose unloading the fixture can watch and steer. The form's handlers capture the
 * fixture and work on its members, so a test may change keepOpen_ or insideQueryUnload_ after the
 * form is made. CreateForm has to run before AddCommandButton, which dereferences form_.
 */
#include "tests/wine/OwnFormTest.h"

#include <utility>

namespace wine_test {

using namespace forms;

FormCreateArgs OwnFormTest::FormArgs(host::Text caption) {
  FormCreateArgs args;
  args.caption = std::move(caption);
  // The reason is noted first, so it is kept even when the hook throws; in that case keepOpen_ is
  // not consulted.
  args.onQueryUnload = [this](host::Boolean& cancel, std::int16_t reason) {
    unloadReasons_.push_back(reason);
    if (insideQueryUnload_) insideQueryUnload_();
    if (keepOpen_) cancel = host::kTrue;
  };
  args.onUnload = [this] { ++unloads_; };
  return args;
}

void OwnFormTest::CreateForm(host::Text caption) {
  form_ = Form::Create(FormArgs(std::move(caption)));
}

std::shared_ptr<CommandButton> OwnFormTest::AddCommandButton(host::Text caption, int top,
                                                             std::function<void()> onClick) {
  CommandButtonCreateArgs args;
  args.place = {240, top, 1335, 735};
  args.caption = std::move(caption);
  args.onClick = std::move(onClick);
  return CommandButton::Create(*form_, std::move(args));
}

}  // namespace wine_test
