// The fixture of the tests that make a form of their own and close it in their ways.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "forms/CommandButton.h"
#include "forms/Form.h"
#include "host/Text.h"

namespace wine_test {

class OwnFormTest : public testing::Test {
 protected:
  // A form's create arguments whose QueryUnload notes why the unload was asked for,
  // then runs insideQueryUnload_ (a handler that throws, or one that asks), then keeps
  // the form while keepOpen_ is set; its Unload is counted.
  forms::FormCreateArgs FormArgs(host::Text caption);

  // form_, made from FormArgs; the test shows it once it has added its controls.
  void CreateForm(host::Text caption);
  // A command button of the usual size on form_, `top` twips down.
  std::shared_ptr<forms::CommandButton> AddCommandButton(host::Text caption, int top,
                                                         std::function<void()> onClick);

  std::shared_ptr<forms::Form> form_;
  std::vector<std::int16_t> unloadReasons_;
  std::function<void()> insideQueryUnload_;
  bool keepOpen_ = false;
  int unloads_ = 0;
};

}  // namespace wine_test
