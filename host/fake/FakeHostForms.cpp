// The fake's forms run time: the event pump, message boxes and late-bound calls.
#include <stdexcept>

#include "host/fake/FakeHost.h"

namespace host::fake {

// ---- Scripting.

void FakeHost::QueuePumpAction(std::function<void()> action) {
  pumpActions_.push_back(std::move(action));
}

void FakeHost::SetEveryPumpAction(std::function<void()> action) {
  everyPumpAction_ = std::move(action);
}

void FakeHost::StartMessageStream(MessageStream stream) {
  // A handler of no time would let one pass take an endless stream at one instant.
  if (stream.handlerMs == 0) throw std::logic_error("FakeHost::StartMessageStream: handlerMs 0");
  stream_ = std::move(stream);
  streamStartMs_ = nowMs_;
  streamHandled_ = 0;
  streamReposted_ = 0;
}

std::uint64_t FakeHost::StreamMessagesPending() const {
  if (!stream_) return 0;
  const std::uint64_t arrived =
      stream_->arrivalEveryMs == 0 ? 0 : (nowMs_ - streamStartMs_) / stream_->arrivalEveryMs;
  return 1 + arrived + streamReposted_ - streamHandled_;
}

void FakeHost::HandleStreamMessages() {
  const std::uint64_t passStart = nowMs_;
  while (stream_ && StreamMessagesPending() > 0 && nowMs_ - passStart < kPumpPassMilliseconds) {
    nowMs_ += stream_->handlerMs;
    ++streamHandled_;
    if (stream_->reposts) ++streamReposted_;
    if (stream_->onMessage) {
      const std::function<void(std::uint64_t)> onMessage = stream_->onMessage;  // may pump
      onMessage(streamHandled_);
    }
  }
}

void FakeHost::QueueMessageBoxAnswer(std::int32_t button) { messageBoxAnswers_.push_back(button); }

void FakeHost::QueueMessageBoxAction(std::function<void()> action) {
  messageBoxActions_.push_back(std::move(action));
}

void FakeHost::SetTimersFireInMessageBoxes(bool fire) { timersFireInMessageBoxes_ = fire; }

// ---- Host.

void FakeHost::PumpEvents() {
  Enter(Call::kPumpEvents);  // a pump only fails by raising
  // Posted messages come before everything else.
  HandleStreamMessages();
  // Taken off the queue before it runs: it may pump again (a nested call).
  if (!pumpActions_.empty()) {
    const std::function<void()> action = std::move(pumpActions_.front());
    pumpActions_.pop_front();
    action();
  }
  if (everyPumpAction_) {
    const std::function<void()> every = everyPumpAction_;  // it may replace itself
    every();
  }
  // Timer messages come last: Windows makes WM_TIMER only once the queue is empty.
  FireDueTimers();
}

std::int32_t FakeHost::ShowMessageBox(const Text& prompt, std::int32_t buttons,
                                      const std::optional<Text>& title) {
  messageBoxes_.push_back(MessageBoxShown{prompt, buttons, title});
  // A box has no last error to leave.
  if (const std::optional<Fault> fault = Enter(Call::kShowMessageBox)) {
    return static_cast<std::int32_t>(fault->result);
  }
  if (!messageBoxActions_.empty()) {
    const std::function<void()> action = std::move(messageBoxActions_.front());
    messageBoxActions_.pop_front();
    action();
  }
  if (timersFireInMessageBoxes_) FireDueTimers();
  if (!messageBoxAnswers_.empty()) {
    const std::int32_t answer = messageBoxAnswers_.front();
    messageBoxAnswers_.pop_front();
    return answer;
  }
  return buttons == msgbox::kYesNo ? msgbox::kYes : msgbox::kOk;
}

void FakeHost::SetPropertyByName(const ObjectRef& object, const Text& name, const Variant& value,
                                 std::uint32_t localeId) {
  propertyWriteLocales_.push_back(localeId);
  Enter(Call::kSetProperty);  // a write only fails by raising
  Host::SetPropertyByName(object, name, value, localeId);
}

Variant FakeHost::GetPropertyByName(const ObjectRef& object, const Text& name) {
  if (Enter(Call::kGetProperty)) return Variant();
  return Host::GetPropertyByName(object, name);
}

Boolean FakeHost::IsControl(const ObjectRef& object) {
  if (const std::optional<Fault> fault = Enter(Call::kIsControl)) {
    return ToBoolean(fault->result != 0);
  }
  return Host::IsControl(object);
}

Text FakeHost::TypeNameOf(const Variant& value) {
  if (Enter(Call::kTypeNameOf)) return Text();
  return Host::TypeNameOf(value);
}

}  // namespace host::fake
