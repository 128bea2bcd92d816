#include "run/EnvironmentBlock.h"

#include <algorithm>

#include "host/Host.h"

namespace runheld::detail {
namespace {

// The system's own "=C:=C:\folder" entries (each drive's current folder) start with '=';
// past that, '=' ends the name.
std::wstring NameOf(const std::wstring& entry) {
  const std::size_t equals = entry.find(L'=', 1);
  return entry.substr(0, equals);
}

bool IsBadName(const std::wstring& name) {
  return name.empty() || name.find(L'=', 1) != std::wstring::npos ||
         name.find(L'\0') != std::wstring::npos;
}

}  // namespace

std::optional<std::vector<std::wstring>> EnvironmentFor(System& system,
                                                        const Environment& environment,
                                                        Failure& failure) {
  for (const auto& [name, value] : environment.changes) {
    if (IsBadName(name)) {
      failure = {Problem::kEnvironment, host::win::kErrorInvalidParameter, name,
                 name.empty() ? L"an entry without a name" : L"a name holding '=' or a zero"};
      return std::nullopt;
    }
    if (value && value->find(L'\0') != std::wstring::npos) {
      failure = {Problem::kEnvironment, host::win::kErrorInvalidParameter, name,
                 L"a value holding a zero"};
      return std::nullopt;
    }
  }
  if (environment.inherit && environment.changes.empty()) return std::nullopt;

  std::vector<std::wstring> entries;
  if (environment.inherit) entries = system.OwnEnvironment();
  for (const auto& change : environment.changes) {
    // Named, not bound: a lambda may not take a structured binding before C++20's clang 16.
    const std::wstring& name = change.first;
    const std::optional<std::wstring>& value = change.second;
    auto same = std::find_if(entries.begin(), entries.end(), [&](const std::wstring& entry) {
      return system.SameVariableName(NameOf(entry), name);
    });
    if (!value) {
      if (same != entries.end()) entries.erase(same);
      continue;
    }
    std::wstring entry = name + L"=" + *value;
    if (same != entries.end()) {
      *same = std::move(entry);
    } else {
      entries.push_back(std::move(entry));
    }
  }
  return entries;
}

}  // namespace runheld::detail
