#include "run/Failure.h"

namespace runheld::detail {
namespace {

const wchar_t* PartName(Problem problem) {
  switch (problem) {
    case Problem::kNone:
      return L"The run";
    case Problem::kProgram:
      return L"The program";
    case Problem::kArguments:
      return L"The arguments";
    case Problem::kCommandLine:
      return L"The command line";
    case Problem::kWorkingDirectory:
      return L"The working directory";
    case Problem::kEnvironment:
      return L"The environment";
    case Problem::kInput:
      return L"The standard input";
    case Problem::kOutput:
      return L"The standard output";
    case Problem::kError:
      return L"The standard error";
    case Problem::kWait:
      return L"The wait";
    case Problem::kEnd:
      return L"Ending the program";
  }
  return L"The run";
}

}  // namespace

void Report(System& system, const Failure& failure, RunResult& result) {
  result.problem = failure.problem;
  result.systemError = failure.systemError;
  result.systemErrorText = system.ErrorText(failure.systemError);
  // "The working directory "C:\none": The system cannot find the file specified. (error 2)"
  std::wstring message = PartName(failure.problem);
  // A subject as long as a command line can be would drown the reason.
  constexpr std::size_t kLongestSubject = 260;
  if (!failure.subject.empty()) {
    message += L" \"";
    message += failure.subject.size() > kLongestSubject
                   ? failure.subject.substr(0, kLongestSubject) + L"..."
                   : failure.subject;
    message += L"\"";
  }
  message += L": ";
  if (!failure.reason.empty()) message += failure.reason + L": ";
  message += result.systemErrorText.empty() ? L"system error" : result.systemErrorText;
  message += L" (error " + std::to_wstring(failure.systemError) + L")";
  result.message = std::move(message);
}

}  // namespace runheld::detail
