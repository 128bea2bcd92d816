// A frame: a captioned group box that holds controls of its own. A control inside it is
// placed from the frame's top-left corner, and its "Parent" is the frame.
#pragma once

#include <memory>

#include "forms/Control.h"

namespace forms {

struct FrameCreateArgs : ControlCreateArgs {
  host::Text caption;
};

class Frame final : public Control, public ControlContainer {
 public:
  static std::shared_ptr<Frame> Create(ControlContainer& container, const FrameCreateArgs& args);
  ~Frame() override;

  host::Text TypeName() const override { return u"Frame"; }

  HWND ContainerWindow() const override { return Window(); }
  std::weak_ptr<host::Object> ContainerObject() override { return weak_from_this(); }
  void Adopt(std::shared_ptr<Control> child) override { children_.Add(std::move(child)); }

 protected:
  // The system's group box drops its children's notifications; the frame passes them
  // on to the child controls.
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  Frame(ControlContainer& container, const FrameCreateArgs& args);
  // WM_PAINT or WM_PRINTCLIENT (its DC in `wParam`) of a frame whose caption the system
  // would emboss: the system's painting with the caption redrawn over it.
  LRESULT PaintDisabled(UINT message, WPARAM wParam);

  ChildControls children_;
};

}  // namespace forms
