#include <gtest/gtest.h>

#include "host/Host.h"
#include "host/LaunchFailure.h"
#include "host/RuntimeError.h"

namespace {

namespace win = host::win;
namespace run_error = host::run_error;

struct LaunchFailureRow {
  const char* system;
  std::int32_t systemError;
  std::int32_t runtimeError;
};

// Every code that the start's mapping names, and codes it leaves to the default: a
// working directory that is not a folder, a program that is no program, no error at all.
constexpr LaunchFailureRow kLaunchFailures[] = {
    {"FILE_NOT_FOUND", win::kErrorFileNotFound, run_error::kFileNotFound},
    {"PATH_NOT_FOUND", win::kErrorPathNotFound, run_error::kFileNotFound},
    {"INVALID_DRIVE", win::kErrorInvalidDrive, run_error::kFileNotFound},
    {"BAD_NETPATH", win::kErrorBadNetpath, run_error::kFileNotFound},
    {"BAD_NET_NAME", win::kErrorBadNetName, run_error::kFileNotFound},
    {"INVALID_NAME", win::kErrorInvalidName, run_error::kFileNotFound},
    {"BAD_PATHNAME", win::kErrorBadPathname, run_error::kFileNotFound},
    {"FILENAME_EXCED_RANGE", win::kErrorFilenameExcedRange, run_error::kFileNotFound},
    {"ACCESS_DENIED", win::kErrorAccessDenied, run_error::kPermissionDenied},
    {"DIRECTORY", win::kErrorDirectory, run_error::kInvalidProcedureCall},
    {"BAD_EXE_FORMAT", 193, run_error::kInvalidProcedureCall},
    {"INVALID_HANDLE", win::kErrorInvalidHandle, run_error::kInvalidProcedureCall},
    {"none", 0, run_error::kInvalidProcedureCall},
};

TEST(LaunchFailureTest, EachSystemCodeGivesItsRunTimeError) {
  for (const LaunchFailureRow& row : kLaunchFailures) {
    EXPECT_EQ(host::LaunchFailureNumber(row.systemError), row.runtimeError) << row.system;
  }
}

}  // namespace
