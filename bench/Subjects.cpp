#include "Subjects.h"

#include <vector>

#include "host/win32/WideText.h"
#include "host/win32/forms/HostOptions.h"
#include "launchers/modRunholdEnhanced.h"
#include "launchers/modRunholdSimple.h"

namespace bench {
namespace {

std::wstring BesideThisProgram(const wchar_t* name) {
  std::wstring path(MAX_PATH, L'\0');
  path.resize(::GetModuleFileNameW(nullptr, &path[0], static_cast<DWORD>(path.size())));
  path.erase(path.find_last_of(L"\\/") + 1);
  return path + name;
}

host::Variant StatusTexts() {
  return host::Variant::FromArray(host::VariantArray::OfElements(
      0,
      {host::Variant::FromString(u"Please Wait."), host::Variant::FromString(u"Running."),
       host::Variant::FromString(u"Close it when done.")},
      u"String"));
}

}  // namespace

CountingHost::CountingHost() : Win32Host(host::win32::forms::HostOptionsForForms(u"Runheld")) {}

Subjects::Subjects() : childPath_(BesideThisProgram(L"runhold_child.exe")) {
  host::SetCurrent(&host_);
  host::win32::forms::FormCreateArgs formArgs;
  formArgs.caption = u"Runheld bench";
  form_ = host::win32::forms::Form::Create(std::move(formArgs));
  host::win32::forms::TextBoxCreateArgs textArgs;
  textArgs.text = u"Text1";
  textArgs.place = {240, 240, 4215, 375};
  target_ = host::win32::forms::TextBox::Create(*form_, std::move(textArgs));
  form_->Show();
}

Subjects::~Subjects() { host::SetCurrent(nullptr); }

std::wstring Subjects::Child(const std::wstring& arguments) const {
  return L"\"" + childPath_ + L"\" " + arguments;
}

host::win32::UniqueHandle StartProcess(const std::wstring& commandLine) {
  std::vector<wchar_t> mutableLine(commandLine.begin(), commandLine.end());
  mutableLine.push_back(L'\0');
  STARTUPINFOW startup{};
  startup.cb = sizeof(startup);
  host::win32::UniqueProcessInformation started;
  if (!::CreateProcessW(nullptr, mutableLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, started.put())) {
    return {};
  }
  return started.TakeProcess();
}

bool Subjects::Raw(const std::wstring& commandLine) {
  host::win32::UniqueHandle process = StartProcess(commandLine);
  return process && ::WaitForSingleObject(process.get(), INFINITE) == WAIT_OBJECT_0;
}

bool Subjects::Simple(const std::wstring& commandLine) {
  return modRunholdSimple::F_7_AB_1_RunholdSimple(host::win32::FromWide(commandLine)) ==
         host::kTrue;
}

bool Subjects::Enhanced(const std::wstring& commandLine, std::int32_t waitMilliseconds,
                        const host::Text& endMessage) {
  std::int32_t errorNumber = 0;
  return CallEnhanced(commandLine, waitMilliseconds, endMessage, errorNumber) == host::kTrue &&
         errorNumber == 0;
}

std::int32_t Subjects::EnhancedErrorNumber(const std::wstring& commandLine) {
  std::int32_t errorNumber = 0;
  CallEnhanced(commandLine, 500, u"Ended.", errorNumber);
  return errorNumber;
}

host::Boolean Subjects::CallEnhanced(const std::wstring& commandLine, std::int32_t waitMilliseconds,
                                     const host::Text& endMessage, std::int32_t& errorNumber) {
  host::Text errorText;
  const std::int32_t noWindow = 0;
  const std::int32_t cycleSeconds = 1;
  return modRunholdEnhanced::F_7_AB_1_RunholdEnhanced(
      host::win32::FromWide(commandLine), target_, noWindow, cycleSeconds, StatusTexts(),
      waitMilliseconds, errorNumber, errorText, endMessage);
}

}  // namespace bench
