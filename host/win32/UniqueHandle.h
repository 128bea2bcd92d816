// Move-only owners of Win32 resources: each closes what it holds exactly once.
#pragma once

#include <windows.h>

#include <utility>

namespace host::win32 {

template <typename Resource, typename Closer>
class UniqueResource {
 public:
  UniqueResource() = default;
  explicit UniqueResource(Resource resource) : resource_(resource) {}
  ~UniqueResource() { reset(); }

  UniqueResource(const UniqueResource&) = delete;
  UniqueResource& operator=(const UniqueResource&) = delete;
  UniqueResource(UniqueResource&& other) noexcept : resource_(other.release()) {}
  UniqueResource& operator=(UniqueResource&& other) noexcept {
    if (this != &other) reset(other.release());
    return *this;
  }

  Resource get() const { return resource_; }
  explicit operator bool() const { return resource_ != nullptr; }

  // Closes the resource held (if any) and takes `resource` instead.
  void reset(Resource resource = nullptr) {
    Resource old = std::exchange(resource_, resource);
    if (old != nullptr) Closer{}(old);
  }
  // Gives up ownership without closing.
  Resource release() { return std::exchange(resource_, nullptr); }

 private:
  Resource resource_ = nullptr;
};

struct HandleCloser {
  void operator()(HANDLE handle) const { ::CloseHandle(handle); }
};
struct GdiObjectCloser {
  void operator()(HGDIOBJ object) const { ::DeleteObject(object); }
};

// Kernel handles whose failure value is null (processes, threads, events). Not for
// CreateFile's INVALID_HANDLE_VALUE.
using UniqueHandle = UniqueResource<HANDLE, HandleCloser>;
using UniqueFont = UniqueResource<HFONT, GdiObjectCloser>;

}  // namespace host::win32
