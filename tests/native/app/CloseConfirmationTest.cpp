// Closing the form while the units wait: one question per waiting unit, enhanced first;
// a No keeps the form, a Yes cancels that wait; a close from outside asks nothing and
// cancels both. The waits are real runs, nested through the pump as a user makes them.
#include "FormFixture.h"
#include "host/UnloadReason.h"
#include "launchers/modRunholdEnhancedForTesting.h"
#include "launchers/modRunholdSimple.h"
#include "launchers/modRunholdSimpleForTesting.h"

namespace form_test {
namespace {

namespace reason = host::unload_reason;
using host::msgbox::kNo;
using host::msgbox::kYes;

constexpr char kNotepad[] = "Notepad.exe";
// The question about a unit, with the command line that the unit reports.
std::string Question(const std::string& unit, const std::string& commandLine) {
  return "The shelled program in " + unit + ": \r\n" + commandLine +
         "\r\nis still running. Are you sure you want to close this form?";
}
constexpr char kEnhancedFinished[] = "RunholdEnhanced ended with a result of: True";
constexpr char kEnhancedCancelled[] =
    "RunholdEnhanced ended with a result of: False\r\nRunhold Error Number: 0\r\nError "
    "Description: ";
constexpr char kSimpleFinished[] = "RunholdSimple ended with a result of True";
constexpr char kSimpleCancelled[] = "RunholdSimple ended with a result of False";

enum class Waiting { kNone, kEnhanced, kSimple, kBoth };

struct CloseRow {
  const char* name;
  Waiting waiting;
  std::int16_t reason;
  std::vector<std::int32_t> answers = {};   // to the questions, in order
  std::vector<std::string> questions = {};  // their titles, in order
  bool formStays = false;
  // The result boxes in the order they come (the inner run's first).
  std::vector<std::string> results = {};
  // Set: that unit runs for another caller on this command line instead of for the
  // form's command, and `otherResults` are what those calls return, inner first.
  const char16_t* enhancedLine = nullptr;
  const char16_t* simpleLine = nullptr;
  std::vector<std::string> otherResults = {};
};

void PrintTo(const CloseRow& row, std::ostream* out) { *out << row.name; }

const CloseRow kCloseRows[] = {
    {.name = "NothingWaitingCloseBox",
     .waiting = Waiting::kNone,
     .reason = reason::kFormControlMenu},
    {.name = "NothingWaitingCloseButton", .waiting = Waiting::kNone, .reason = reason::kFormCode},
    {.name = "NothingWaitingSessionEnd", .waiting = Waiting::kNone, .reason = reason::kAppWindows},
    {.name = "NothingWaitingFromOutside",
     .waiting = Waiting::kNone,
     .reason = reason::kAppTaskManager},

    {.name = "EnhancedNo",
     .waiting = Waiting::kEnhanced,
     .reason = reason::kFormControlMenu,
     .answers = {kNo},
     .questions = {"RunholdEnhanced"},
     .formStays = true,
     .results = {kEnhancedFinished}},
    {.name = "EnhancedYes",
     .waiting = Waiting::kEnhanced,
     .reason = reason::kFormCode,
     .answers = {kYes},
     .questions = {"RunholdEnhanced"},
     .results = {kEnhancedCancelled}},
    {.name = "EnhancedFromOutside",
     .waiting = Waiting::kEnhanced,
     .reason = reason::kAppTaskManager,
     .results = {kEnhancedCancelled}},

    {.name = "SimpleNo",
     .waiting = Waiting::kSimple,
     .reason = reason::kFormCode,
     .answers = {kNo},
     .questions = {"Runhold"},
     .formStays = true,
     .results = {kSimpleFinished}},
    {.name = "SimpleYes",
     .waiting = Waiting::kSimple,
     .reason = reason::kFormControlMenu,
     .answers = {kYes},
     .questions = {"Runhold"},
     .results = {kSimpleCancelled}},
    {.name = "SimpleSessionEnd",
     .waiting = Waiting::kSimple,
     .reason = reason::kAppWindows,
     .results = {kSimpleCancelled}},

    {.name = "BothNoNo",
     .waiting = Waiting::kBoth,
     .reason = reason::kFormControlMenu,
     .answers = {kNo, kNo},
     .questions = {"RunholdEnhanced", "Runhold"},
     .formStays = true,
     .results = {kSimpleFinished, kEnhancedFinished}},
    {.name = "BothYesYes",
     .waiting = Waiting::kBoth,
     .reason = reason::kFormCode,
     .answers = {kYes, kYes},
     .questions = {"RunholdEnhanced", "Runhold"},
     .results = {kSimpleCancelled, kEnhancedCancelled}},
    {.name = "BothNoYes",
     .waiting = Waiting::kBoth,
     .reason = reason::kFormControlMenu,
     .answers = {kNo, kYes},
     .questions = {"RunholdEnhanced", "Runhold"},
     .formStays = true,
     .results = {kSimpleCancelled, kEnhancedFinished}},
    {.name = "BothYesNo",
     .waiting = Waiting::kBoth,
     .reason = reason::kFormCode,
     .answers = {kYes, kNo},
     .questions = {"RunholdEnhanced", "Runhold"},
     .formStays = true,
     .results = {kSimpleFinished, kEnhancedCancelled}},
    {.name = "BothSessionEnd",
     .waiting = Waiting::kBoth,
     .reason = reason::kAppWindows,
     .results = {kSimpleCancelled, kEnhancedCancelled}},
    {.name = "BothFromOutside",
     .waiting = Waiting::kBoth,
     .reason = reason::kAppTaskManager,
     .results = {kSimpleCancelled, kEnhancedCancelled}},

    // Reasons that no close of ours gives count as a close from outside as well.
    {.name = "NothingWaitingReason4", .waiting = Waiting::kNone, .reason = 4},
    {.name = "SimpleReason5",
     .waiting = Waiting::kSimple,
     .reason = 5,
     .results = {kSimpleCancelled}},
    {.name = "EnhancedReasonMinus1",
     .waiting = Waiting::kEnhanced,
     .reason = -1,
     .results = {kEnhancedCancelled}},
    {.name = "BothReason4",
     .waiting = Waiting::kBoth,
     .reason = 4,
     .results = {kSimpleCancelled, kEnhancedCancelled}},
    {.name = "BothReason5",
     .waiting = Waiting::kBoth,
     .reason = 5,
     .results = {kSimpleCancelled, kEnhancedCancelled}},
    {.name = "BothReasonMinus1",
     .waiting = Waiting::kBoth,
     .reason = -1,
     .results = {kSimpleCancelled, kEnhancedCancelled}},

    // Only a No keeps the form: an answer that is neither Yes nor No (a box receiver's
    // or a host's own) lets the wait go as a Yes does.
    {.name = "EnhancedAnsweredOk",
     .waiting = Waiting::kEnhanced,
     .reason = reason::kFormControlMenu,
     .answers = {host::msgbox::kOk},
     .questions = {"RunholdEnhanced"},
     .results = {kEnhancedCancelled}},
    {.name = "SimpleAnsweredZero",
     .waiting = Waiting::kSimple,
     .reason = reason::kFormCode,
     .answers = {0},
     .questions = {"Runhold"},
     .results = {kSimpleCancelled}},
    {.name = "BothAnsweredCancelThenNo",
     .waiting = Waiting::kBoth,
     .reason = reason::kFormControlMenu,
     .answers = {2, kNo},
     .questions = {"RunholdEnhanced", "Runhold"},
     .formStays = true,
     .results = {kSimpleFinished, kEnhancedCancelled}},

    // The questions quote what each unit reports as its command line, whoever started it.
    {.name = "EnhancedOwnLineYes",
     .waiting = Waiting::kEnhanced,
     .reason = reason::kFormControlMenu,
     .answers = {kYes},
     .questions = {"RunholdEnhanced"},
     .enhancedLine = u"\"C:\\Program Files\\Tools\\wait.exe\" /t 30",
     .otherResults = {"RunholdEnhanced False 0"}},
    {.name = "SimpleOwnLineNo",
     .waiting = Waiting::kSimple,
     .reason = reason::kFormCode,
     .answers = {kNo},
     .questions = {"Runhold"},
     .formStays = true,
     .simpleLine = u"cmd /c ping -n 30 localhost",
     .otherResults = {"RunholdSimple True"}},
    {.name = "BothOwnLinesYesNo",
     .waiting = Waiting::kBoth,
     .reason = reason::kFormControlMenu,
     .answers = {kYes, kNo},
     .questions = {"RunholdEnhanced", "Runhold"},
     .formStays = true,
     .enhancedLine = u"C:\\Werkzeuge\\Gr\u00F6\u00DFe.exe -a",
     .simpleLine = u"notepad.exe  C:\\notes.txt",
     .otherResults = {"RunholdSimple True", "RunholdEnhanced False 0"}},
    {.name = "EnhancedFormSimpleOwnLineYesYes",
     .waiting = Waiting::kBoth,
     .reason = reason::kFormCode,
     .answers = {kYes, kYes},
     .questions = {"RunholdEnhanced", "Runhold"},
     .results = {kEnhancedCancelled},
     .simpleLine = u"backup.cmd /full",
     .otherResults = {"RunholdSimple False"}},
};

class CloseConfirmationTest : public FormTest, public ::testing::WithParamInterface<CloseRow> {};

TEST_P(CloseConfirmationTest, AsksPerWaitingUnitAndCancelsWhatTheUserLetsGo) {
  const CloseRow& row = GetParam();
  for (const std::int32_t answer : row.answers) fake.QueueMessageBoxAnswer(answer);
  const auto close = [this, &row] { Close(row.reason); };
  const auto startEnhanced = [this, &row] {
    if (row.enhancedLine != nullptr) return RunEnhancedAsOtherCaller(row.enhancedLine);
    ChooseEnhanced();
    Click(u"btnShellToNotepad");
  };
  const auto startSimple = [this, &row] {
    if (row.simpleLine != nullptr) return RunSimpleAsOtherCaller(row.simpleLine);
    Click(u"optSimple");
    Click(u"btnShellToNotepad");
  };

  switch (row.waiting) {
    case Waiting::kNone:
      close();
      break;
    case Waiting::kEnhanced:
    case Waiting::kSimple:
      Step(close);
      Step([this] { EndEveryProgram(); });
      row.waiting == Waiting::kEnhanced ? startEnhanced() : startSimple();
      break;
    case Waiting::kBoth:
      // A simple run started inside the enhanced run's wait, and the close inside that.
      Step(startSimple);
      Step(close);
      Step([this] { EndEveryProgram(); });
      startEnhanced();
      break;
  }

  EXPECT_EQ(QuestionTitles(), row.questions);
  for (const FakeHost::MessageBoxShown& box : fake.MessageBoxes()) {
    if (box.buttons != host::msgbox::kYesNo) continue;
    const bool simple = *box.title == u"Runhold";
    const char16_t* line = simple ? row.simpleLine : row.enhancedLine;
    EXPECT_EQ(U8(box.prompt), Question(simple ? "RunholdSimple" : "RunholdEnhanced",
                                       line != nullptr ? U8(line) : kNotepad));
  }
  ASSERT_EQ(cancelUnloadAnswers.size(), 1u);
  EXPECT_EQ(cancelUnloadAnswers[0], row.formStays ? host::kTrue : host::kFalse);
  EXPECT_EQ(formLoaded, row.formStays);
  EXPECT_EQ(OkBoxPrompts(), row.results);
  EXPECT_EQ(otherCallerResults, row.otherResults);
  ExpectHandlesAndTimersBalanced(fake);

  // A close from outside cancels both units as the form goes, one that waits or not (its
  // cancel stays pending, and no run comes after); a session end, which may never come,
  // cancels only the units that wait, so that none is left pending for the next run.
  const bool fromOutside = row.reason != reason::kFormControlMenu &&
                           row.reason != reason::kFormCode && row.reason != reason::kAppWindows;
  const bool simpleWaited = row.waiting == Waiting::kSimple || row.waiting == Waiting::kBoth;
  const bool enhancedWaited = row.waiting == Waiting::kEnhanced || row.waiting == Waiting::kBoth;
  EXPECT_EQ(modRunholdSimple::CurrentModuleState().cancelRequested,
            host::ToBoolean(fromOutside && !simpleWaited));
  EXPECT_EQ(modRunholdEnhanced::CurrentModuleState().cancelRequested,
            host::ToBoolean(fromOutside && !enhancedWaited));
}

INSTANTIATE_TEST_SUITE_P(Rows, CloseConfirmationTest, ::testing::ValuesIn(kCloseRows),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- A close from outside while a question is open: the form goes at once, both waits
// are cancelled, and the open question can keep nothing any more. It counts as a No,
// whatever it is answered, and nothing more is asked.

struct OutsideCloseRow {
  const char* name;
  Waiting waiting;
  std::int16_t outsideReason;
  std::size_t openQuestion;  // the question open at the close, from 0
  std::vector<std::int32_t> answers;
  std::vector<std::string> questions;
  std::vector<std::string> results;
};

void PrintTo(const OutsideCloseRow& row, std::ostream* out) { *out << row.name; }

const OutsideCloseRow kOutsideCloseRows[] = {
    {.name = "EnhancedAskedPostedCloseThenYes",
     .waiting = Waiting::kEnhanced,
     .outsideReason = reason::kAppTaskManager,
     .openQuestion = 0,
     .answers = {kYes},
     .questions = {"RunholdEnhanced"},
     .results = {kEnhancedCancelled}},
    {.name = "SimpleAskedSessionEndThenYes",
     .waiting = Waiting::kSimple,
     .outsideReason = reason::kAppWindows,
     .openQuestion = 0,
     .answers = {kYes},
     .questions = {"Runhold"},
     .results = {kSimpleCancelled}},
    // The simple question would have come next: it is not asked.
    {.name = "BothFirstAskedPostedCloseThenNo",
     .waiting = Waiting::kBoth,
     .outsideReason = reason::kAppTaskManager,
     .openQuestion = 0,
     .answers = {kNo},
     .questions = {"RunholdEnhanced"},
     .results = {kSimpleCancelled, kEnhancedCancelled}},
    {.name = "BothFirstAskedSessionEndThenYes",
     .waiting = Waiting::kBoth,
     .outsideReason = reason::kAppWindows,
     .openQuestion = 0,
     .answers = {kYes},
     .questions = {"RunholdEnhanced"},
     .results = {kSimpleCancelled, kEnhancedCancelled}},
    {.name = "BothSecondAskedAfterAYesPostedCloseThenYes",
     .waiting = Waiting::kBoth,
     .outsideReason = reason::kAppTaskManager,
     .openQuestion = 1,
     .answers = {kYes, kYes},
     .questions = {"RunholdEnhanced", "Runhold"},
     .results = {kSimpleCancelled, kEnhancedCancelled}},
};

class QuestionOpenAtOutsideCloseTest : public FormTest,
                                       public ::testing::WithParamInterface<OutsideCloseRow> {};

TEST_P(QuestionOpenAtOutsideCloseTest, TheFormGoesAndNothingMoreIsAsked) {
  const OutsideCloseRow& row = GetParam();
  for (const std::int32_t answer : row.answers) fake.QueueMessageBoxAnswer(answer);
  for (std::size_t box = 0; box < row.openQuestion; ++box) fake.QueueMessageBoxAction([] {});
  fake.QueueMessageBoxAction([this, &row] { Close(row.outsideReason); });
  const auto startEnhanced = [this] {
    ChooseEnhanced();
    Click(u"btnShellToNotepad");
  };
  const auto startSimple = [this] {
    Click(u"optSimple");
    Click(u"btnShellToNotepad");
  };
  // The close box asks; the waits end only by the cancels of the close from outside.
  if (row.waiting == Waiting::kBoth) Step(startSimple);
  Step([this] { Close(reason::kFormControlMenu); });
  row.waiting == Waiting::kSimple ? startSimple() : startEnhanced();

  EXPECT_EQ(QuestionTitles(), row.questions);
  EXPECT_FALSE(formLoaded);
  // The close from outside let the form go; the close box's handler, returning after it,
  // counted its open question as a No.
  EXPECT_EQ(cancelUnloadAnswers, (std::vector<host::Boolean>{host::kFalse, host::kTrue}));
  EXPECT_EQ(OkBoxPrompts(), row.results);
  ExpectHandlesAndTimersBalanced(fake);
  ASSERT_FALSE(fake.Launches().empty());
  for (const FakeHost::LaunchMade& launch : fake.Launches()) {
    EXPECT_TRUE(fake.IsProcessRunning(launch.processId));  // only the waits ended
  }
}

INSTANTIATE_TEST_SUITE_P(Rows, QuestionOpenAtOutsideCloseTest,
                         ::testing::ValuesIn(kOutsideCloseRows),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Two simple runs, the second started inside the first one's wait: the unit has one
// set of state, so it is asked about once, and the inner run's end hides the outer one.

using NestedSimpleCloseTest = FormTest;

TEST_F(NestedSimpleCloseTest, YesCancelsOnlyTheInnerWaitAndTheOuterGoesOnAfterTheForm) {
  Step([this] { Click(u"btnShellToNotepad"); });
  Step([this] { Close(reason::kFormControlMenu); });
  // Once the inner run has shown its box, the user closes the first Notepad.
  Step([this] { EndProgram(0); }, [this] { return OkBoxPrompts().size() == 1; });

  Click(u"btnShellToNotepad");

  EXPECT_EQ(QuestionTitles(), std::vector<std::string>{"Runhold"});
  EXPECT_FALSE(formLoaded);
  EXPECT_EQ(OkBoxPrompts(), (std::vector<std::string>{kSimpleCancelled, kSimpleFinished}));
  ASSERT_EQ(fake.Launches().size(), 2u);
  EXPECT_TRUE(fake.IsProcessRunning(fake.Launches()[1].processId));  // only its wait ended
  ExpectHandlesAndTimersBalanced(fake);
}

// The simple unit reports no run then: the close box and a session end ask nothing and
// cancel nothing, the form goes and the outer wait goes on to its own end. A close from
// outside cancels it all the same: the outer run returns False at once, its program
// still running, and the program can end.
struct OuterWaitRow {
  const char* name;
  std::int16_t reason;
  bool outerCancelled;
};

void PrintTo(const OuterWaitRow& row, std::ostream* out) { *out << row.name; }

class OuterSimpleWaitCloseTest : public FormTest,
                                 public ::testing::WithParamInterface<OuterWaitRow> {};

TEST_P(OuterSimpleWaitCloseTest, AfterTheInnerRunEndedOnlyACloseFromOutsideEndsTheOuterWait) {
  const OuterWaitRow& row = GetParam();
  Step([this] { Click(u"btnShellToNotepad"); });
  Step([this] { EndProgram(1); });
  host::Boolean runningAtClose = host::kTrue;
  Step(
      [this, &runningAtClose, &row] {
        runningAtClose = modRunholdSimple::F_7_AB_1_IsRunholdSimpleRunning();
        Close(row.reason);
      },
      [this] { return OkBoxPrompts().size() == 1; });
  if (!row.outerCancelled) Step([this] { EndProgram(0); });

  Click(u"btnShellToNotepad");

  EXPECT_EQ(runningAtClose, host::kFalse);
  EXPECT_TRUE(QuestionTitles().empty());
  EXPECT_FALSE(formLoaded);
  EXPECT_EQ(OkBoxPrompts(),
            (std::vector<std::string>{kSimpleFinished,
                                      row.outerCancelled ? kSimpleCancelled : kSimpleFinished}));
  ASSERT_EQ(fake.Launches().size(), 2u);
  EXPECT_EQ(fake.IsProcessRunning(fake.Launches()[0].processId), row.outerCancelled);
  ExpectHandlesAndTimersBalanced(fake);
  EXPECT_EQ(modRunholdSimple::CurrentModuleState().cancelRequested, host::kFalse);
}

INSTANTIATE_TEST_SUITE_P(
    Reasons, OuterSimpleWaitCloseTest,
    ::testing::Values(OuterWaitRow{"close_box", reason::kFormControlMenu, false},
                      OuterWaitRow{"session_end", reason::kAppWindows, false},
                      OuterWaitRow{"from_outside", reason::kAppTaskManager, true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace form_test
