#include "run/Prepare.h"

#include <string>

#include "host/CommandLine.h"
#include "host/Host.h"
#include "host/RuntimeError.h"
#include "run/EnvironmentBlock.h"
#include "run/WideText.h"

namespace runheld::detail {
namespace {

namespace win = host::win;

bool HoldsZero(const std::wstring& text) { return text.find(L'\0') != std::wstring::npos; }

std::optional<std::wstring> CommandLineOf(System& system, const RunOptions& options,
                                          Failure& failure) {
  const std::wstring program = options.program.wstring();
  if (!program.empty() && !options.commandLine.empty()) {
    failure = {Problem::kArguments, win::kErrorInvalidParameter, program,
               L"both a program and a command line given"};
    return std::nullopt;
  }
  if (program.empty()) {
    if (!options.arguments.empty()) {
      failure = {
          Problem::kArguments, win::kErrorInvalidParameter, {}, L"arguments without a program"};
      return std::nullopt;
    }
    if (options.commandLine.empty()) {
      failure = {Problem::kProgram, win::kErrorInvalidParameter, {}, L"none given"};
      return std::nullopt;
    }
    if (HoldsZero(options.commandLine)) {
      failure = {Problem::kCommandLine, win::kErrorInvalidParameter, options.commandLine,
                 L"it holds a zero"};
      return std::nullopt;
    }
    return options.commandLine;
  }
  if (HoldsZero(program)) {
    failure = {Problem::kProgram, win::kErrorInvalidParameter, program, L"it holds a zero"};
    return std::nullopt;
  }
  // Its quotes hold the path whole, so the path itself cannot hold one.
  if (program.find(L'"') != std::wstring::npos) {
    failure = {Problem::kProgram, win::kErrorInvalidName, program, L"it holds a quote"};
    return std::nullopt;
  }
  std::vector<host::Text> arguments;
  for (const std::wstring& argument : options.arguments) {
    if (HoldsZero(argument)) {
      failure = {Problem::kArguments, win::kErrorInvalidParameter, argument, L"one holds a zero"};
      return std::nullopt;
    }
    arguments.push_back(ToText(argument));
  }
  // The code page of this process is the program's too: what its best fit would re-split
  // is refused here, as a bad argument, with no host of the units' involved.
  try {
    return FromText(host::CommandLineFromArguments(
        ToText(program), arguments,
        [&system](const host::Text& text) { return system.ToAnsi(FromText(text)); }));
  } catch (const host::RuntimeError& refused) {
    failure = {
        Problem::kArguments, win::kErrorInvalidParameter, {}, FromText(refused.Description())};
    return std::nullopt;
  }
}

bool CheckStream(const Stream& stream, Problem part, bool isInput, Failure& failure) {
  switch (stream.kind) {
    case Stream::Kind::kFile:
    case Stream::Kind::kAppend: {
      const std::wstring path = stream.file.wstring();
      if (isInput && stream.kind == Stream::Kind::kAppend) {
        failure = {part, win::kErrorInvalidParameter, path, L"input cannot be appended to"};
        return false;
      }
      if (path.empty() || HoldsZero(path)) {
        failure = {part, win::kErrorInvalidParameter, path, L"no file name, or a zero in it"};
        return false;
      }
      return true;
    }
    case Stream::Kind::kHandle: {
      // INVALID_HANDLE_VALUE, without <windows.h>.
      const bool invalid = stream.handle == nullptr ||
                           stream.handle == reinterpret_cast<void*>(static_cast<std::intptr_t>(-1));
      if (invalid) failure = {part, win::kErrorInvalidHandle, {}, L"no handle given"};
      return !invalid;
    }
    case Stream::Kind::kMemory:
    case Stream::Kind::kInherit:
    case Stream::Kind::kNull:
      return true;
  }
  failure = {part, win::kErrorInvalidParameter, {}, L"an unknown kind of stream"};
  return false;
}

}  // namespace

std::optional<StartRequest> Prepare(System& system, const RunOptions& options, Failure& failure) {
  StartRequest request;
  std::optional<std::wstring> commandLine;
  try {
    commandLine = CommandLineOf(system, options, failure);
  } catch (const host::RuntimeError&) {
    // The quoting refuses only what the checks above have already turned down.
    failure = {Problem::kProgram, win::kErrorInvalidParameter, options.program.wstring(),
               L"it cannot be quoted"};
  }
  if (!commandLine) return std::nullopt;
  // Windows refuses a longer line; Wine would start the program with it cut short.
  if (commandLine->size() > win::kMaxCommandLineLength) {
    failure = {Problem::kCommandLine, win::kErrorFilenameExcedRange, *commandLine,
               L"longer than the 32,766 characters the system takes"};
    return std::nullopt;
  }
  request.commandLine = std::move(*commandLine);

  request.workingDirectory = options.workingDirectory.wstring();
  if (!request.workingDirectory.empty()) {
    if (HoldsZero(request.workingDirectory)) {
      failure = {Problem::kWorkingDirectory, win::kErrorInvalidParameter, request.workingDirectory,
                 L"it holds a zero"};
      return std::nullopt;
    }
    // Checked here, so that the start's own failure is the program's alone.
    if (const std::uint32_t code = system.CheckFolder(request.workingDirectory); code != 0) {
      failure = {Problem::kWorkingDirectory, code, request.workingDirectory, {}};
      return std::nullopt;
    }
  }

  request.environment = EnvironmentFor(system, options.environment, failure);
  if (failure.problem != Problem::kNone) return std::nullopt;

  if (!CheckStream(options.input, Problem::kInput, true, failure) ||
      !CheckStream(options.output, Problem::kOutput, false, failure) ||
      !CheckStream(options.error, Problem::kError, false, failure)) {
    return std::nullopt;
  }
  request.input = &options.input;
  request.output = &options.output;
  request.error = &options.error;
  request.window = options.window;
  request.waitForTree = options.waitFor == WaitFor::kTree;
  request.inJob = request.waitForTree || options.onTimeout == OnTimeout::kEndTree;
  return request;
}

}  // namespace runheld::detail
