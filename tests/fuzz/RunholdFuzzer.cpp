// libFuzzer target: both launchers called with arbitrary arguments on a fake host whose
// answers the input scripts. The input decodes, in this order, into host faults,
// launches, wait results, system texts, box answers and pump actions (cancels, nested
// calls of either unit, windows that vanish, handlers that raise), then into one to three
// calls. After every call the invariants of CheckedCalls must hold; a broken one aborts.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <limits>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "host/fake/FakeControls.h"
#include "host/fake/FakeHost.h"
#include "launchers/modRunholdEnhanced.h"
#include "launchers/modRunholdEnhancedForTesting.h"
#include "launchers/modRunholdSimple.h"
#include "launchers/modRunholdSimpleForTesting.h"
#include "tests/support/CheckedCalls.h"
#include "tests/support/FreshUnits.h"
#include "tests/support/SeamFaults.h"

namespace {

using checked_calls::CheckedCalls;
using checked_calls::EnhancedArgs;
using host::Text;
using host::Variant;
using host::VariantArray;
using host::fake::Call;
using host::fake::FakeHost;
using host::fake::FakeObject;
using host::fake::FakeObjectArgs;
using host::fake::Fault;

// Handed to the fake in FuzzRun's constructor, before any call is made, so that an input whose
// program and pump actions never end a wait cannot hold the fuzzer up.
constexpr int kRunawayWaits = 300;
constexpr std::uint32_t kLongestLifetimeMs = 4000;
// Counts arrays inside arrays. ConsumeArray draws its elements one level deeper, so an array
// argument at depth 0 can hold arrays at depths 1 and 2; the elements at depth 3 can no longer be
// arrays.
constexpr int kDeepestNesting = 3;
constexpr std::size_t kHugeTextLength = 40000;

// One text unit of a kind that tends to break things: NULs, quotes, line breaks, Latin-1,
// characters outside any ANSI code page, surrogate pairs and lone surrogates.
char16_t ConsumeUnit(FuzzedDataProvider& in) {
  static constexpr char16_t kOdd[] = {u'\0',     u' ',      u'\t',     u'"',      u'\r',
                                      u'\n',     u'\xE9',   u'\xFF',   u'\x4E2D', u'\xD83D',
                                      u'\xDE00', u'\xDC00', u'\xFFFD', u'\x20AC'};
  // The 95 values below 0x5F become the printable ASCII range: 0 gives a space and 0x5E gives '~'.
  // The other 161 fall on the odd units by remainder, so 0x5F (95 % 14 = 11) gives the lone
  // surrogate 0xDC00.
  const std::uint8_t pick = in.ConsumeIntegral<std::uint8_t>();
  if (pick < 0x5F) return static_cast<char16_t>(0x20 + pick);
  return kOdd[pick % (sizeof(kOdd) / sizeof(kOdd[0]))];
}

enum class Length { kShort, kMayBeHuge };

// Now and then a command line or end message far longer than any the system takes. The
// status texts stay short: the fake copies every text a tick writes, and a run may tick
// at every one of its pumps.
Text ConsumeText(FuzzedDataProvider& in, Length kind = Length::kShort, std::size_t maxLength = 24) {
  const std::size_t length = in.ConsumeIntegralInRange<std::size_t>(0, maxLength);
  Text text;
  // The provider goes on answering with the lowest value once the input is used up. Without the
  // check on remaining bytes, a text drawn at the end would be padded with spaces.
  for (std::size_t i = 0; i < length && in.remaining_bytes() > 0; ++i)
    text.push_back(ConsumeUnit(in));
  // Drawn for both kinds of text, as is the unit after it, so the kind a caller passes does not
  // shift the meaning of the bytes that follow. One draw in 32 is huge, and an input that has run
  // out gives 0 and so never is.
  const bool huge = in.ConsumeIntegralInRange<int>(0, 31) == 31;
  const char16_t unit = ConsumeUnit(in);
  // The tail is one repeated unit, so a text of up to 40024 units with the default maximum costs
  // the input only a few bytes.
  if (huge && kind == Length::kMayBeHuge) text.append(kHugeTextLength, unit);
  return text;
}

std::int32_t ConsumeInt32(FuzzedDataProvider& in) {
  // Two of the edges sit on either side of the limit for seconds turned into milliseconds: 2147483
  // * 1000 = 2147483000 still fits in 32 bits, 2147484 * 1000 = 2147484000 does not.
  static constexpr std::int32_t kEdges[] = {0,
                                            1,
                                            -1,
                                            2,
                                            500,
                                            2147483,
                                            2147484,
                                            std::numeric_limits<std::int32_t>::max(),
                                            std::numeric_limits<std::int32_t>::min(),
                                            std::numeric_limits<std::int32_t>::max() - 1};
  // The upper index is written out as 9, so a change in the number of edges must change it too. On
  // an input that has run out the bool is false and the result is the lowest 32-bit value, not 0.
  if (in.ConsumeBool()) return kEdges[in.ConsumeIntegralInRange<std::size_t>(0, 9)];
  return in.ConsumeIntegral<std::int32_t>();
}

// The objects a call may be given as its target: proper controls on forms and frames, and
// the kinds whose climb to a form or whose writes go wrong.
struct Targets {
  std::vector<host::ObjectRef> controls;  // [0] is none
  // Used only to recognise an object by its address. The same objects stand in `controls`, and a
  // target missing here is one whose climb must not raise.
  std::set<const host::Object*> climbMayFail;
  std::vector<host::WindowHandle> windows;  // [0] is none
};

Targets MakeTargets(FakeHost& fake) {
  Targets targets;
  auto form = host::fake::MakeForm(fake.AddWindow());
  auto hiddenForm = host::fake::MakeForm(fake.AddWindow(false));
  // This handle is kept after its window is destroyed, both by a form and in the list of windows,
  // so a call can be given a window that did exist but has gone.
  const host::WindowHandle goneWindow = fake.AddWindow();
  auto goneForm = host::fake::MakeForm(goneWindow);
  fake.DestroyWindow(goneWindow);
  auto frame = host::fake::MakeFrame(form);
  auto refusing = host::fake::MakeTextBox(form, fake.AddWindow());
  // The climb from this text box works and only the write of its text raises, which is why it is
  // not among climbMayFail.
  refusing->RaiseOnWritesOf(u"Text", host::StandardRuntimeError(host::run_error::kTypeMismatch));
  // A control on a good form that is given neither a Caption nor a Text property to write to.
  auto picture = std::make_shared<FakeObject>(
      FakeObjectArgs{.typeName = u"PictureBox", .isControl = true, .parent = form});
  // Says that it has a parent but names none, so the climb breaks off between the control and its
  // form.
  auto orphan = std::make_shared<FakeObject>(FakeObjectArgs{.typeName = u"Label",
                                                            .isControl = true,
                                                            .properties = {{u"Caption", Variant()}},
                                                            .hasParent = true});
  // Reachable only through the label made on it below: the climb arrives at a form, but the handle
  // read there is text that is no number.
  auto oddForm = std::make_shared<FakeObject>(FakeObjectArgs{
      .typeName = u"Form", .properties = {{u"hWnd", Variant::FromString(u"not a number")}}});
  auto onOddForm = host::fake::MakeLabel(oddForm);

  targets.controls = {nullptr,
                      host::fake::MakeLabel(form),
                      host::fake::MakeTextBox(frame, fake.AddWindow()),
                      host::fake::MakeLabel(hiddenForm),
                      host::fake::MakeLabel(goneForm),
                      refusing,
                      picture,
                      orphan,
                      form,
                      onOddForm};
  // MistakesAllowedBy permits climb errors for these objects alone. A new target whose climb can
  // raise has to be added here as well as to the controls.
  targets.climbMayFail = {orphan.get(), form.get(), onOddForm.get()};
  targets.windows = {0, fake.AddWindow(), fake.AddWindow(false), goneWindow, 0x7FFF0000};
  return targets;
}

// Declared ahead because ConsumeArray and ConsumeVariant call each other.
Variant ConsumeVariant(FuzzedDataProvider& in, const Targets& targets, int depth);

// Arrays of one to three dimensions with odd bounds (near the ends of the 32-bit range,
// empty, negative), mixed and nested elements.
Variant ConsumeArray(FuzzedDataProvider& in, const Targets& targets, int depth) {
  static constexpr const char16_t* kElementTypes[] = {u"String", u"Variant", u"Long"};
  const Text elementType = kElementTypes[in.ConsumeIntegralInRange<int>(0, 2)];
  // One array in eight is never allocated. An input that has run out gives 0 here, so arrays drawn
  // after its end stop at once instead of filling with further elements.
  if (in.ConsumeIntegralInRange<int>(0, 7) == 0) {
    return Variant::FromArray(VariantArray::Unallocated(elementType));
  }
  const int dimensions = in.ConsumeIntegralInRange<int>(1, 3);
  std::vector<VariantArray::Bounds> bounds;
  // The product of the lengths: at most 4 * 4 * 4 = 64 elements, and 0 as soon as one dimension is
  // empty.
  int count = 1;
  for (int d = 0; d < dimensions; ++d) {
    const int length = in.ConsumeIntegralInRange<int>(0, 4);
    // Up against either end of the range; an empty dimension there still needs an upper
    // bound of lower - 1 that fits.
    constexpr std::int64_t kMin = std::numeric_limits<std::int32_t>::min();
    constexpr std::int64_t kMax = std::numeric_limits<std::int32_t>::max();
    std::int64_t lower = 0;
    switch (in.ConsumeIntegralInRange<int>(0, 4)) {
      case 0:
        lower = 0;
        break;
      case 1:
        lower = 1;
        break;
      case 2:
        // The last index lands on the highest value: length 3 gives max - 2 to max. An empty
        // dimension counts as length 1 here and gets max to max - 1.
        lower = kMax - std::max(length, 1) + 1;
        break;
      case 3:
        // An empty dimension starts one higher, from min + 1 to min, because an upper bound of min
        // - 1 would not fit in 32 bits.
        lower = kMin + (length == 0 ? 1 : 0);
        break;
      default:
        lower = in.ConsumeIntegralInRange<std::int32_t>(-100, 100);
        break;
    }
    // The sum is formed in 64 bits and narrowed last. For lower max - 2 and length 3, lower +
    // length is max + 1 before the 1 comes off, which would overflow a 32-bit integer.
    bounds.push_back(
        {static_cast<std::int32_t>(lower), static_cast<std::int32_t>(lower + length - 1)});
    count *= length;
  }
  VariantArray array = VariantArray::WithBounds(bounds, elementType);
  if (count == 0) return Variant::FromArray(std::move(array));
  for (int element = 0; element < count; ++element) {
    std::vector<std::int32_t> indexes;
    // Turns the running number into one index per dimension, the first changing fastest. With
    // bounds 0 to 1 and 5 to 7, element 3 gives 3 % 2 = 1, then 3 / 2 = 1 and 5 + 1 % 3 = 6, so
    // the indexes are (1, 6). The lengths are above 0 here, since a count of 0 has returned
    // already.
    int rest = element;
    for (const VariantArray::Bounds& dimension : bounds) {
      const int length = dimension.upper - dimension.lower + 1;
      indexes.push_back(dimension.lower + rest % length);
      rest /= length;
    }
    // The element is drawn without regard to elementType, so an array named as "Long" can be given
    // texts, objects or further arrays.
    array.At(indexes) = ConsumeVariant(in, targets, depth + 1);
  }
  return Variant::FromArray(std::move(array));
}

Variant ConsumeVariant(FuzzedDataProvider& in, const Targets& targets, int depth) {
  // Choice 7, the array, drops out of the range at the deepest level, and this is what ends the
  // recursion with ConsumeArray.
  switch (in.ConsumeIntegralInRange<int>(0, depth < kDeepestNesting ? 7 : 6)) {
    case 0:
      return Variant();
    case 1:
      return Variant::FromBoolean(host::ToBoolean(in.ConsumeBool()));
    case 2:
      return Variant::FromInteger(in.ConsumeIntegral<std::int16_t>());
    case 3:
      return Variant::FromLong(ConsumeInt32(in));
    case 4: {
      static constexpr double kOdd[] = {std::numeric_limits<double>::quiet_NaN(),
                                        std::numeric_limits<double>::infinity(),
                                        -0.0,
                                        1e308,
                                        5e-324,
                                        0.1};
      if (in.ConsumeBool()) return Variant::FromDouble(kOdd[in.ConsumeIntegralInRange<int>(0, 5)]);
      return Variant::FromDouble(in.ConsumeFloatingPoint<double>());
    }
    case 5:
    case 6:
      // Two of the choices lead here, and one draw in four then gives an object instead of a text;
      // it may be the empty reference at index 0.
      if (in.ConsumeIntegralInRange<int>(0, 3) == 0) {
        const auto& controls = targets.controls;
        return Variant::FromObject(
            controls[in.ConsumeIntegralInRange<std::size_t>(0, controls.size() - 1)]);
      }
      return Variant::FromString(ConsumeText(in));
    default:
      return ConsumeArray(in, targets, depth);
  }
}

// What a caller usually passes: one dimension of texts, here from any lower bound.
Variant ConsumeStatusTexts(FuzzedDataProvider& in) {
  std::vector<Variant> texts;
  for (int i = in.ConsumeIntegralInRange<int>(1, 4); i > 0; --i) {
    texts.push_back(Variant::FromString(ConsumeText(in)));
  }
  const std::int32_t lowest = std::numeric_limits<std::int32_t>::min();
  // The highest lower bound whose last element still has a 32-bit index: four texts may start at
  // max - 3 and end at max. It has to be worked out before the texts are moved into the array.
  const std::int32_t highest =
      std::numeric_limits<std::int32_t>::max() - static_cast<std::int32_t>(texts.size()) + 1;
  const std::int32_t lowerBound = in.ConsumeBool() ? in.ConsumeIntegralInRange<std::int32_t>(0, 2)
                                                   : in.ConsumeIntegralInRange(lowest, highest);
  return Variant::FromArray(VariantArray::OfElements(lowerBound, std::move(texts), u"String"));
}

// The errors belong to exactly these arguments; whoever changes an argument afterwards must work
// out mayRaise again.
struct EnhancedCallInput {
  EnhancedArgs args;
  std::set<std::int32_t> mayRaise;
};

// The caller's own mistakes that these arguments let the unit raise.
std::set<std::int32_t> MistakesAllowedBy(const EnhancedArgs& args, const Targets& targets) {
  std::set<std::int32_t> allowed;
  // Allowed for any array, whatever its shape, because ConsumeArray also gives unallocated, empty
  // and many-dimensional ones. A value that is no array does not earn this error.
  if (args.messages.IsArray()) allowed.insert(host::run_error::kSubscriptOutOfRange);
  // Multiplied in 64 bits so that the check cannot overflow itself: 2147484 seconds give
  // 2147484000, above the limit of 2147483647, and allow the error. Negative periods allow none,
  // however large.
  const std::int64_t period = std::int64_t{args.cycleSeconds} * 1000;
  if (period > std::numeric_limits<std::int32_t>::max()) allowed.insert(host::run_error::kOverflow);
  // Climb errors are allowed only when no window is given. A null control is not in the set, so it
  // allows none either.
  if (args.window == 0 && targets.climbMayFail.count(args.control.get()) != 0) {
    allowed.insert({host::run_error::kTypeMismatch, host::run_error::kObjectNotSet,
                    host::run_error::kNoSuchProperty});
  }
  return allowed;
}

EnhancedCallInput ConsumeEnhancedCall(FuzzedDataProvider& in, const Targets& targets) {
  EnhancedCallInput call;
  EnhancedArgs& args = call.args;
  args.commandLine = in.ConsumeBool() ? Text(u"Notepad.exe") : ConsumeText(in, Length::kMayBeHuge);
  args.control =
      targets.controls[in.ConsumeIntegralInRange<std::size_t>(0, targets.controls.size() - 1)];
  // One draw in six is any 32-bit number in place of a handle; the others come from the prepared
  // windows, among them 0 for none.
  args.window =
      in.ConsumeIntegralInRange<int>(0, 5) == 5
          ? ConsumeInt32(in)
          : targets.windows[in.ConsumeIntegralInRange<std::size_t>(0, targets.windows.size() - 1)];
  args.cycleSeconds =
      in.ConsumeBool() ? in.ConsumeIntegralInRange<std::int32_t>(1, 3) : ConsumeInt32(in);
  // Half the draws take the default, a plain list of texts, so that many runs get past the
  // messages and into the wait itself.
  switch (in.ConsumeIntegralInRange<int>(0, 3)) {
    case 0:
      args.messages = ConsumeVariant(in, targets, 0);
      break;
    case 1:
      args.messages = ConsumeArray(in, targets, 0);
      break;
    default:
      args.messages = ConsumeStatusTexts(in);
      break;
  }
  args.waitMilliseconds =
      in.ConsumeBool() ? in.ConsumeIntegralInRange<std::int32_t>(1, 1000) : ConsumeInt32(in);
  args.endMessage = ConsumeText(in, Length::kMayBeHuge);
  // Comes last because it reads the finished arguments; `args` above is a reference into this same
  // call.
  call.mayRaise = MistakesAllowedBy(args, targets);
  return call;
}

// A way that the seam allows for this kind of call, with the input's own numbers in it.
Fault ConsumeFault(FuzzedDataProvider& in, Call call) {
  const std::vector<Fault> ways = seam_faults::WaysOf(call);
  // WaysOf must give at least one way for each kind of call: with an empty list, size() - 1 would
  // wrap round and the index would be out of range.
  Fault fault = ways[in.ConsumeIntegralInRange<std::size_t>(0, ways.size() - 1)];
  // Replaces all three numbers together and leaves the rest of the chosen way as it was.
  if (in.ConsumeBool()) {
    fault.result = in.ConsumeIntegral<std::uint32_t>();
    fault.lastError = ConsumeInt32(in);
    fault.errorNumber = in.ConsumeIntegralInRange<std::int32_t>(1, 1000);
  }
  return fault;
}

// One fuzz input's world: the fake, the units' state, the targets and the checks.
class FuzzRun {
 public:
  // The targets are made in the body, not in the initializer list, since their windows are added
  // to a fake that must exist by then.
  FuzzRun() : scope_(fake_), calls_(fake_) {
    fake_.SetRunawayWaitLimit(kRunawayWaits);
    targets_ = MakeTargets(fake_);
  }

  void Play(FuzzedDataProvider& in) {
    // The whole script is read and queued before the first call. The queued actions hold their own
    // copies of what they drew, so no input is read while a unit runs.
    ScriptHost(in);
    const int calls = in.ConsumeIntegralInRange<int>(1, 3);
    for (int i = 0; i < calls; ++i) {
      if (in.ConsumeBool()) {
        calls_.Simple(in.ConsumeBool() ? Text(u"Notepad.exe")
                                       : ConsumeText(in, Length::kMayBeHuge));
      } else {
        EnhancedCallInput call = ConsumeEnhancedCall(in, targets_);
        calls_.Enhanced(call.args, call.mayRaise);
      }
    }
    // Looked at once, after the outer calls, so every violation that was recorded, those of nested
    // calls included, is printed before the abort that makes libFuzzer report the input.
    if (!calls_.Violations().empty()) {
      for (const std::string& violation : calls_.Violations()) {
        std::fprintf(stderr, "broken invariant: %s\n", violation.c_str());
      }
      std::abort();
    }
  }

 private:
  // The order of these draws is the input format. Moving, adding or dropping one changes what
  // every saved input means from that point on.
  void ScriptHost(FuzzedDataProvider& in) {
    for (int i = in.ConsumeIntegralInRange<int>(0, 6); i > 0; --i) {
      // The cast relies on the kinds of call being numbered from 0 without gaps up to
      // kCallKindCount - 1.
      const auto call =
          static_cast<Call>(in.ConsumeIntegralInRange<int>(0, host::fake::kCallKindCount - 1));
      // Half the faults hit one of the first three calls of their kind, where a run is being set
      // up; the others may come as late as the 60th.
      const int nth = in.ConsumeBool() ? in.ConsumeIntegralInRange<int>(1, 3)
                                       : in.ConsumeIntegralInRange<int>(1, 60);
      fake_.InjectFault(call, nth, ConsumeFault(in, call));
    }
    for (int i = in.ConsumeIntegralInRange<int>(0, 4); i > 0; --i) {
      FakeHost::Launch launch;
      launch.lifetimeMs = in.ConsumeBool()
                              ? 0xFFFFFFFF
                              : in.ConsumeIntegralInRange<std::uint32_t>(0, kLongestLifetimeMs);
      // Values 3 to 5 leave the launch as it is, so half of the scripted launches succeed in the
      // ordinary way.
      switch (in.ConsumeIntegralInRange<int>(0, 5)) {
        case 0:
          launch.error = host::StandardRuntimeError(in.ConsumeBool() ? 53 : 70);
          break;
        case 1:
          launch.givesZeroId = true;
          break;
        case 2:
          // Drawn from the full 64-bit range, so an ID may be negative or too wide for 32 bits.
          launch.processId = in.ConsumeIntegral<std::int64_t>();
          break;
        default:
          break;
      }
      // Set on launches that succeed too, so a stale error code can be lying about after a good
      // launch.
      launch.lastError = ConsumeInt32(in);
      fake_.QueueLaunch(launch);
    }
    std::vector<FakeHost::OddAnswer> waits;
    for (int i = in.ConsumeIntegralInRange<int>(0, 4); i > 0; --i) {
      static constexpr std::uint32_t kWaits[] = {0, 0x80, 0x102, 0xFFFFFFFF, 1};
      // The result and the last error are drawn apart, so the two need not agree with each other.
      waits.push_back({kWaits[in.ConsumeIntegralInRange<int>(0, 4)], ConsumeInt32(in)});
    }
    fake_.AnswerNextOddly(Call::kWaitForSingleObject, waits);
    for (int i = in.ConsumeIntegralInRange<int>(0, 3); i > 0; --i) {
      const auto id = static_cast<std::uint32_t>(ConsumeInt32(in));
      fake_.SetSystemMessage(id, fake_.ToAnsi(ConsumeText(in, Length::kShort, 200)));
    }
    fake_.SetTimersFireInMessageBoxes(in.ConsumeBool());
    for (int i = in.ConsumeIntegralInRange<int>(0, 3); i > 0; --i) {
      // Any number may come back, not only the buttons that the box offers.
      fake_.QueueMessageBoxAnswer(ConsumeInt32(in));
    }
    for (int i = in.ConsumeIntegralInRange<int>(0, 2); i > 0; --i) {
      fake_.QueueMessageBoxAction(ConsumeQuietAction(in));
    }
    for (int i = in.ConsumeIntegralInRange<int>(0, 6); i > 0; --i) {
      // No action queues another one, so these six at most also bound how many nested calls one
      // input can start.
      fake_.QueuePumpAction(ConsumePumpAction(in));
    }
  }

  // What may happen while a box is open: nothing that starts a run.
  std::function<void()> ConsumeQuietAction(FuzzedDataProvider& in) {
    // The choice and its numbers are drawn now, while the function returned runs later, inside a
    // box or a pump.
    switch (in.ConsumeIntegralInRange<int>(0, 6)) {
      case 6:
        // The close handler's questions.
        return [] {
          // The answers are dropped: asking in the middle of a run is itself the test, and the
          // invariants must still hold afterwards.
          modRunholdSimple::F_7_AB_1_IsRunholdSimpleRunning();
          modRunholdSimple::F_7_AB_1_RunholdSimpleCommandLine();
          modRunholdEnhanced::F_7_AB_1_IsRunholdEnhancedRunning();
          modRunholdEnhanced::F_7_AB_1_RunholdEnhancedCommandLine();
        };
      case 0:
        return [] { modRunholdSimple::F_7_AB_1_CancelRunholdSimple(); };
      case 1:
        return [] { modRunholdEnhanced::F_7_AB_1_CancelRunholdEnhanced(); };
      case 2:
        return [this] {
          // Looked up when the action runs, so it ends whichever program was launched last by
          // then; nothing may have been launched yet, and back() needs an element.
          if (!fake_.Launches().empty()) fake_.EndProcess(fake_.Launches().back().processId);
        };
      case 3: {
        // Starts at 1 to leave out the entry that stands for no window.
        const host::WindowHandle window =
            targets_
                .windows[in.ConsumeIntegralInRange<std::size_t>(1, targets_.windows.size() - 1)];
        const bool destroy = in.ConsumeBool();
        return [this, window, destroy] {
          if (destroy)
            fake_.DestroyWindow(window);
          else
            fake_.SetWindowVisible(window, false);
        };
      }
      case 4:
        return [this] { fake_.FireTimersNow(); };
      default: {
        const std::int32_t code = ConsumeInt32(in);
        // Plays a handler that leaves its own error code behind while a unit is in the middle of a
        // run.
        return [this, code] { fake_.SetLastSystemError(code); };
      }
    }
  }

  // An event handler run by a pump: anything quiet, a nested call of either unit, or a
  // handler whose run-time error the host lets out of the pump.
  std::function<void()> ConsumePumpAction(FuzzedDataProvider& in) {
    switch (in.ConsumeIntegralInRange<int>(0, 4)) {
      case 0: {
        const Text commandLine = ConsumeText(in, Length::kMayBeHuge);
        return [this, commandLine] { calls_.Simple(commandLine); };
      }
      case 1: {
        // Shared because std::function copies what it holds: the copies point to one set of
        // arguments, which lives until the handler has run.
        auto call = std::make_shared<EnhancedCallInput>(ConsumeEnhancedCall(in, targets_));
        return [this, call] { calls_.Enhanced(call->args, call->mayRaise); };
      }
      case 2: {
        const std::int32_t number = in.ConsumeIntegralInRange<std::int32_t>(1, 1000);
        // Announced while the script is written, ahead of every call, so the checks already know
        // the number when the handler throws it.
        calls_.AllowHandlerError(number);
        return [number] { throw host::StandardRuntimeError(number); };
      }
      default:
        return ConsumeQuietAction(in);
    }
  }

  // The order of the members matters: they are built from top to bottom and destroyed in reverse.
  // The fake comes first because the scope and the checks are built on it and must be gone before
  // it is.
  FakeHost fake_;
  test_support::ScopedFreshUnits fresh_;
  host::ScopedCurrentHost scope_;
  CheckedCalls calls_;
  Targets targets_;
};

}  // namespace

// libFuzzer calls this many times in one process. A new FuzzRun for each input gives it a fake and
// unit state of its own, so a failure can be repeated from its input alone.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider in(data, size);
  FuzzRun run;
  run.Play(in);
  return 0;
}
