// Move-only owners of Win32 resources, after WIL's: each gives back what it holds
// exactly once, and knows what a failed call leaves in its place, so that no caller
// has to tell a real handle from a failure before it lets one go.
//
//   UniqueHandle            kernel objects that fail as null (process, thread, event,
//                           file mapping): CloseHandle        (wil::unique_handle)
//   UniqueFileHandle        those that fail as INVALID_HANDLE_VALUE (CreateFile,
//                           CreateToolhelp32Snapshot): CloseHandle  (wil::unique_hfile)
//   UniqueFindHandle        FindFirstFile: FindClose           (wil::unique_hfind)
//   UniqueRegistryKey       RegCreateKeyEx, RegOpenKeyEx: RegCloseKey  (wil::unique_hkey)
//   UniqueMappedView        MapViewOfFile: UnmapViewOfFile     (wil::unique_mapview_ptr)
//   UniqueWindow            a top-level window of our own: DestroyWindow  (wil::unique_hwnd)
//   UniqueFont, UniqueBitmap  DeleteObject                     (wil::unique_hfont, _hbitmap)
//   UniqueDc                CreateCompatibleDC: DeleteDC       (wil::unique_hdc)
//   WindowDc                GetDC: ReleaseDC with the same window  (wil::unique_hdc_window)
//   SelectedObject          SelectObject: the object it replaced selected again
//                                                              (wil::unique_select_object)
//   SavedDcState            SaveDC: RestoreDC to that state
//   UniqueHook              SetWindowsHookEx: UnhookWindowsHookEx  (wil::unique_hhook)
//   UniqueProcessInformation  CreateProcess: its process and thread handles
//                                                   (wil::unique_process_information)
//
// Their members keep WIL's lower-case names (get, reset, release, as std::unique_ptr
// has them) rather than our PascalCase: they are the names every C++ owner answers to,
// so a reader who knows WIL or the standard library reads ours without looking them up.
#pragma once

#include <windows.h>

#include <utility>

namespace host::win32 {

// What a failed call leaves: null for most kinds.
struct NullIsNone {
  template <typename Resource>
  static Resource None() {
    return nullptr;
  }
  template <typename Resource>
  static bool IsNone(Resource resource) {
    return resource == nullptr;
  }
};

// INVALID_HANDLE_VALUE for files, snapshots and searches; a null one (never handed out
// as a handle) counts as none too.
struct InvalidHandleIsNone {
  template <typename Resource>
  static Resource None() {
    return INVALID_HANDLE_VALUE;
  }
  static bool IsNone(HANDLE handle) { return handle == INVALID_HANDLE_VALUE || handle == nullptr; }
};

// `Closer` gives the resource back and, through its base, tells what counts as none.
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
  explicit operator bool() const { return !Closer::IsNone(resource_); }

  // Closes the resource held (if any) and takes `resource` instead. The thread's last
  // error is kept: an owner let go on the way out of a failed call must not replace the
  // code of the call that failed.
  void reset(Resource resource = None()) {
    Resource old = std::exchange(resource_, resource);
    if (Closer::IsNone(old)) return;
    const DWORD error = ::GetLastError();
    Closer{}(old);
    ::SetLastError(error);
  }
  // Gives up ownership without closing: for handing the resource to another owner.
  Resource release() { return std::exchange(resource_, None()); }
  // For a call that gives its resource through a pointer: closes what was held first.
  Resource* put() {
    reset();
    return &resource_;
  }

 private:
  static Resource None() { return Closer::template None<Resource>(); }

  Resource resource_ = None();
};

struct HandleCloser : NullIsNone {
  void operator()(HANDLE handle) const { ::CloseHandle(handle); }
};
struct FileHandleCloser : InvalidHandleIsNone {
  void operator()(HANDLE handle) const { ::CloseHandle(handle); }
};
struct FindCloser : InvalidHandleIsNone {
  void operator()(HANDLE search) const { ::FindClose(search); }
};
struct RegistryKeyCloser : NullIsNone {
  void operator()(HKEY key) const { ::RegCloseKey(key); }
};
struct MappedViewCloser : NullIsNone {
  void operator()(void* view) const { ::UnmapViewOfFile(view); }
};
struct WindowDestroyer : NullIsNone {
  void operator()(HWND window) const { ::DestroyWindow(window); }
};
struct GdiObjectCloser : NullIsNone {
  void operator()(HGDIOBJ object) const { ::DeleteObject(object); }
};
struct DcDeleter : NullIsNone {
  void operator()(HDC dc) const { ::DeleteDC(dc); }
};
struct HookRemover : NullIsNone {
  void operator()(HHOOK hook) const { ::UnhookWindowsHookEx(hook); }
};

using UniqueHandle = UniqueResource<HANDLE, HandleCloser>;
using UniqueFileHandle = UniqueResource<HANDLE, FileHandleCloser>;
using UniqueFindHandle = UniqueResource<HANDLE, FindCloser>;
using UniqueRegistryKey = UniqueResource<HKEY, RegistryKeyCloser>;
using UniqueMappedView = UniqueResource<void*, MappedViewCloser>;
// Only for a window that nothing else destroys: a child window goes with its parent.
using UniqueWindow = UniqueResource<HWND, WindowDestroyer>;
using UniqueFont = UniqueResource<HFONT, GdiObjectCloser>;
using UniqueBitmap = UniqueResource<HBITMAP, GdiObjectCloser>;
using UniqueDc = UniqueResource<HDC, DcDeleter>;
using UniqueHook = UniqueResource<HHOOK, HookRemover>;

// A window's device context, given back to that window; a null window is the screen.
class WindowDc {
 public:
  explicit WindowDc(HWND window = nullptr) : window_(window), dc_(::GetDC(window)) {}
  ~WindowDc() {
    if (dc_ != nullptr) ::ReleaseDC(window_, dc_);
  }
  WindowDc(const WindowDc&) = delete;
  WindowDc& operator=(const WindowDc&) = delete;

  HDC get() const { return dc_; }
  explicit operator bool() const { return dc_ != nullptr; }

 private:
  HWND window_;
  HDC dc_;
};

// An object selected into a device context while the owner lives. The one it replaced
// comes back at the end: a context must not be deleted or released with our object
// still selected, nor our object deleted while it is.
class SelectedObject {
 public:
  SelectedObject(HDC dc, HGDIOBJ object) : dc_(dc), previous_(::SelectObject(dc, object)) {}
  ~SelectedObject() {
    if (previous_ != nullptr && previous_ != HGDI_ERROR) ::SelectObject(dc_, previous_);
  }
  SelectedObject(const SelectedObject&) = delete;
  SelectedObject& operator=(const SelectedObject&) = delete;

  // False when the selection failed, and nothing is selected.
  explicit operator bool() const { return previous_ != nullptr && previous_ != HGDI_ERROR; }

 private:
  HDC dc_;
  HGDIOBJ previous_;
};

// A device context's settings (colours, modes, selected objects) as they were, given back
// when the owner goes: for drawing into a context that its owner goes on drawing with.
class SavedDcState {
 public:
  explicit SavedDcState(HDC dc) : dc_(dc), saved_(::SaveDC(dc)) {}
  ~SavedDcState() {
    if (saved_ != 0) ::RestoreDC(dc_, saved_);
  }
  SavedDcState(const SavedDcState&) = delete;
  SavedDcState& operator=(const SavedDcState&) = delete;

 private:
  HDC dc_;
  int saved_;
};

// What CreateProcess gives: the new process's handle and its first thread's, each
// closed when the owner goes.
class UniqueProcessInformation {
 public:
  UniqueProcessInformation() = default;
  ~UniqueProcessInformation() { reset(); }
  UniqueProcessInformation(const UniqueProcessInformation&) = delete;
  UniqueProcessInformation& operator=(const UniqueProcessInformation&) = delete;
  UniqueProcessInformation(UniqueProcessInformation&& other) noexcept
      : information_(std::exchange(other.information_, PROCESS_INFORMATION{})) {}
  UniqueProcessInformation& operator=(UniqueProcessInformation&& other) noexcept {
    if (this != &other) {
      reset();
      information_ = std::exchange(other.information_, PROCESS_INFORMATION{});
    }
    return *this;
  }

  const PROCESS_INFORMATION& get() const { return information_; }
  // For CreateProcess's last argument: closes what was held first.
  PROCESS_INFORMATION* put() {
    reset();
    return &information_;
  }
  // The process handle, in an owner of its own; the thread handle stays here.
  UniqueHandle TakeProcess() { return UniqueHandle(std::exchange(information_.hProcess, nullptr)); }

  void reset() {
    UniqueHandle thread(information_.hThread);
    UniqueHandle process(information_.hProcess);
    information_ = PROCESS_INFORMATION{};
  }

 private:
  PROCESS_INFORMATION information_{};
};

}  // namespace host::win32
