// Objects of the forms run time (forms and controls), reached through counted references.
#pragma once

#include <memory>

#include "host/Text.h"

namespace host {

class Variant;

// A form or a control. Properties are looked up by name at run time, without regard
// to case; an unknown name or a refused value raises RuntimeError (438 for a name the
// object does not have). Both backends (real windows, scripted fakes) implement this.
class Object {
 public:
  virtual ~Object() = default;

  // The kind as the run time names it: "Form", "Label", "TextBox", "Frame", ...
  virtual Text TypeName() const = 0;
  // True for a control placed on a form (a frame too); false for a form.
  virtual bool IsControl() const = 0;
  virtual Variant GetProperty(const Text& name) = 0;
  virtual void SetProperty(const Text& name, const Variant& value) = 0;
};

// A control reference that may be none (null).
using ObjectRef = std::shared_ptr<Object>;

}  // namespace host
