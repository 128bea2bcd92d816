// What can hold controls: a form, or a frame on it.
#pragma once

#include <windows.h>

#include <memory>
#include <vector>

#include "host/Object.h"

namespace forms {

class Control;

class ControlContainer {
 public:
  // The window that child controls are created in; their places count from its
  // top-left corner.
  virtual HWND ContainerWindow() const = 0;
  // What a child's "Parent" property gives.
  virtual std::weak_ptr<host::Object> ContainerObject() = 0;
  // Keeps a new child alive for as long as the container lives.
  virtual void Adopt(std::shared_ptr<Control> child) = 0;

 protected:
  ~ControlContainer() = default;
};

// The children that a container keeps, released newest first, while the container's
// own window still exists.
class ChildControls {
 public:
  void Add(std::shared_ptr<Control> child) { children_.push_back(std::move(child)); }
  void ReleaseAll() {
    while (!children_.empty()) children_.pop_back();
  }

 private:
  std::vector<std::shared_ptr<Control>> children_;
};

}  // namespace forms
