#include "host/Host.h"

#include <stdexcept>

namespace host {

namespace {
Host* currentHost = nullptr;
}  // namespace

// Calling the logic before a host is installed is a wiring mistake, not a run-time
// error the logic could trap: fail loudly.
Host& Current() {
  if (currentHost == nullptr) throw std::logic_error("host::Current: no host installed");
  return *currentHost;
}

void SetCurrent(Host* host) { currentHost = host; }

ScopedCurrentHost::ScopedCurrentHost(Host& host) : replaced_(currentHost) { currentHost = &host; }

ScopedCurrentHost::~ScopedCurrentHost() { currentHost = replaced_; }

void Host::SetPropertyByName(const ObjectRef& object, const Text& name, const Variant& value,
                             std::uint32_t /*localeId*/) {
  if (!object) throw StandardRuntimeError(run_error::kObjectNotSet);
  object->SetProperty(name, value);
}

Variant Host::GetPropertyByName(const ObjectRef& object, const Text& name) {
  if (!object) throw StandardRuntimeError(run_error::kObjectNotSet);
  return object->GetProperty(name);
}

Boolean Host::IsControl(const ObjectRef& object) {
  return ToBoolean(object && object->IsControl());
}

Text Host::TypeNameOf(const Variant& value) { return value.TypeName(); }

}  // namespace host
