// A program of the user's own, linked statically with what the toolchain file gives
// (-static here, nothing of ours): libstdc++'s statics, its once-only calls and a
// thread-local variable need its thread support, which clang links only when asked.
#include <cstdio>
#include <iostream>
#include <mutex>
#include <string>

namespace {
thread_local int calls = 0;
std::once_flag once;
}  // namespace

int main() {
  std::call_once(once, [] { ++calls; });
  std::call_once(once, [] { ++calls; });
  std::cout << "own_static: " << std::to_string(calls) << " call\n";
  return calls == 1 ? 0 : 1;
}
