// Runs a call when the scope ends, however it ends: for a one-off undo that has no owner
// type of its own (a count taken back). Not for resources: those have owners
// (host/win32/UniqueHandle.h, ProcessHandleOwner.h).
#pragma once

#include <utility>

namespace host {

template <typename Undo>
class ScopeExit {
 public:
  explicit ScopeExit(Undo undo) : undo_(std::move(undo)) {}
  // The undo must not throw: it may run while an exception unwinds.
  ~ScopeExit() { undo_(); }
  ScopeExit(const ScopeExit&) = delete;
  ScopeExit& operator=(const ScopeExit&) = delete;

 private:
  Undo undo_;
};

}  // namespace host
