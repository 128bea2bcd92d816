// What the run tests share: the test child as a program with arguments, and a file of the
// temporary folder removed afterwards.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "run/Run.h"

namespace wine_test {

// The child beside the test program, with those arguments.
runheld::RunOptions ChildWith(std::vector<std::wstring> arguments);

// A file of the temporary folder (named for this process and `name`), removed when the
// owner goes.
class TemporaryFile {
 public:
  explicit TemporaryFile(const std::wstring& name);
  ~TemporaryFile();
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;

  const std::wstring& Path() const { return path_; }
  void Write(const std::string& bytes) const;
  std::string Read() const;

 private:
  std::wstring path_;
};

// Whether the process of that id still runs (an ended one may still be listed a while).
bool IsRunning(DWORD processId);

// The process ids the child's "tree" writes, a line each.
std::vector<DWORD> IdsIn(const std::string& lines);

// Ends what a test left running, so that no process outlives it.
void EndAll(const std::vector<DWORD>& ids);

}  // namespace wine_test
