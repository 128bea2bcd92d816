/*
 * Carries each launch's own handle, and its job if it has one, through two stages: a single slot
 * until the program is opened, then a list entry under the handle that the open gave. Started
 * fills the slot, Opened moves or drops its contents, and Closed erases the entry, which closes
 * the launch's handle. The lookups lend handles that stay owned here.
 */
#include "host/win32/LaunchedPrograms.h"

#include <algorithm>
#include <utility>

namespace host::win32 {

void LaunchedPrograms::Started(DWORD processId, UniqueHandle process,
                               std::unique_ptr<ProcessTree> tree) {
  unopened_ = std::move(process);
  unopenedTree_ = std::move(tree);
  unopenedId_ = processId;
}

void LaunchedPrograms::ForgetUnopened() {
  unopenedTree_.reset();
  unopened_.reset();
  unopenedId_ = 0;
}

void LaunchedPrograms::Opened(DWORD processId, HANDLE opened) {
  if (!unopened_ || processId != unopenedId_) return;
  if (opened == nullptr) {
    ForgetUnopened();
    return;
  }
  // A handle value can only be in use once; an entry under it is left from a handle
  // that was closed behind the host's back.
  Closed(opened);
  keptForOpened_.push_back({opened, std::move(unopened_), std::move(unopenedTree_)});
  // The moves have emptied the slot, so a second open of the same id gets no entry.
  unopenedId_ = 0;
}

void LaunchedPrograms::Closed(HANDLE opened) {
  keptForOpened_.erase(
      std::remove_if(keptForOpened_.begin(), keptForOpened_.end(),
                     [opened](const KeptForOpened& kept) { return kept.opened == opened; }),
      keptForOpened_.end());
}

const LaunchedPrograms::KeptForOpened* LaunchedPrograms::KeptFor(HANDLE opened) const {
  for (const KeptForOpened& kept : keptForOpened_) {
    if (kept.opened == opened) return &kept;
  }
  return nullptr;
}

HANDLE LaunchedPrograms::ProgramHandleFor(HANDLE opened) const {
  const KeptForOpened* kept = KeptFor(opened);
  return kept != nullptr ? kept->program.get() : nullptr;
}

HANDLE LaunchedPrograms::TreeEndFor(HANDLE opened) const {
  const KeptForOpened* kept = KeptFor(opened);
  return kept != nullptr && kept->tree ? kept->tree->Ended() : nullptr;
}

}  // namespace host::win32
