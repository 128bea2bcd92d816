// "Shell To Notepad": the path check, the call of the chosen unit with the form's
// arguments, and the box that reports how the run ended.
#include "FormFixture.h"
#include "host/RuntimeError.h"
#include "launchers/modRunholdEnhancedForTesting.h"
#include "launchers/modRunholdSimple.h"

namespace form_test {
namespace {

// The enhanced unit's message has a colon after "of", and its False form ends with a line break
// because the error number and description follow. The simple unit's texts have neither.
constexpr char kEnhancedTrue[] = "RunholdEnhanced ended with a result of: True";
constexpr char kEnhancedFalse[] = "RunholdEnhanced ended with a result of: False\r\n";
constexpr char kSimpleTrue[] = "RunholdSimple ended with a result of True";
constexpr char kSimpleFalse[] = "RunholdSimple ended with a result of False";

// Keeps the texts and drops the window each went to, so a comparison checks their order but not
// their target.
std::vector<std::string> TextsOf(const std::vector<FakeHost::WindowTextWrite>& writes) {
  std::vector<std::string> texts;
  for (const FakeHost::WindowTextWrite& write : writes) texts.push_back(U8(write.text));
  return texts;
}

// ---- The enhanced call's arguments, seen from what the unit did with them.

struct ArgumentsRow {
  // A row fills one of the two lists; the other stays empty and so demands that nothing was
  // written by that route.
  const char* name;
  Text displayOption;
  std::vector<std::string> text1Writes = {};   // through the control's "Text"
  std::vector<std::string> windowWrites = {};  // through Text1's window handle
};

void PrintTo(const ArgumentsRow& row, std::ostream* out) { *out << row.name; }

// A program of 10 s shows every status text once: ticks at 3, 6 and 9 s.
const ArgumentsRow kArgumentsRows[] = {
    {.name = "ByReferenceToControl",
     .displayOption = u"optDisplayByControl",
     .text1Writes = {"Initializing", "Running Notepad.", "Close NotePad when done.", "Please Wait.",
                     "Shell'd Application has terminated."}},
    {.name = "ByHWndOfControlWithoutEndMessage",
     .displayOption = u"optDisplayByHWnd",
     .windowWrites = {"Initializing", "Running Notepad.", "Close NotePad when done.",
                      "Please Wait."}},
};

class CommandArgumentsTest : public FormTest, public ::testing::WithParamInterface<ArgumentsRow> {};

// Runs one program to its end and checks what the enhanced unit received: the command line, the
// timer period, the messages and the target for the texts. The program's life must be queued
// before the click, because the click returns after the whole run is over.
TEST_P(CommandArgumentsTest, EnhancedUnitGetsTheFormsArguments) {
  const ArgumentsRow& row = GetParam();
  ChooseEnhanced(row.displayOption);
  fake.QueueLaunch(FakeHost::ProgramEndingAfter(10000));
  std::uint32_t timerPeriod = 0;
  // Read at the first pump, while the unit's timer is running. If the step never ran, timerPeriod
  // would stay 0 and the check for 3000 would fail.
  Step([&] { timerPeriod = fake.TimerPeriod(modRunholdEnhanced::CurrentModuleState().timerId); });

  Click(u"btnShellToNotepad");

  EXPECT_EQ(fake.PathSearches(), std::vector<std::string>{"Notepad.exe"});
  // A fatal check, since the next line would otherwise read past the end of an empty list.
  ASSERT_EQ(fake.Launches().size(), 1u);
  EXPECT_EQ(fake.Launches()[0].commandLine, u"Notepad.exe");
  EXPECT_EQ(timerPeriod, 3000u);
  // Every wait is 500 ms: the program's 10 s take 20 of them.
  EXPECT_EQ(fake.NowMs(), 10000u);
  EXPECT_EQ(fake.WaitCount(), 20);

  // The module state keeps its messages and target after the run has ended, which is what lets the
  // test look at them here.
  const modRunholdEnhanced::ModuleState& state = modRunholdEnhanced::CurrentModuleState();
  const host::VariantArray& messages = state.messages.Array();
  EXPECT_EQ(messages.LowerBound(), 0);
  // Bounds 0 to 2 make three texts, one for each tick at 3, 6 and 9 s. "Initializing" and the text
  // about the end are not part of this array.
  EXPECT_EQ(messages.UpperBound(), 2);
  EXPECT_EQ(messages.ElementType(), u"String");
  const bool byControl = row.displayOption == u"optDisplayByControl";
  // One target is set and the other stays unset: by control the window is 0, by handle the control
  // reference is null.
  EXPECT_EQ(state.targetControl, byControl ? Control(u"Text1") : nullptr);
  EXPECT_EQ(state.targetWindow, byControl ? 0 : text1Window);

  // By control this collects five texts: "Initializing", the three messages and the closing one.
  // By handle the control records no write at all, and the four texts appear as window writes,
  // without a closing one.
  std::vector<std::string> text1Writes;
  for (const FakeObject::Write& write : Control(u"Text1")->Writes()) {
    EXPECT_EQ(write.name, u"Text");
    text1Writes.push_back(U8(write.value));
  }
  EXPECT_EQ(text1Writes, row.text1Writes);
  EXPECT_EQ(TextsOf(fake.WindowTextWrites()), row.windowWrites);
  EXPECT_EQ(BoxPrompts(fake), std::vector<std::string>{kEnhancedTrue});
  ExpectUntitledOkBoxes(fake);
  ExpectHandlesAndTimersBalanced(fake);
}

INSTANTIATE_TEST_SUITE_P(Rows, CommandArgumentsTest, ::testing::ValuesIn(kArgumentsRows),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Every box that reports a run, nested runs included.

struct ResultRow {
  // The script runs before the click and can only prepare: it queues a launch, a failure or steps
  // for the pump. It takes the fixture as a parameter because the table is built before any test
  // object exists.
  const char* name;
  bool enhanced;
  std::function<void(FormTest&)> script;  // what happens during the run
  std::vector<std::string> prompts;       // every box, in order
  // Counts attempts, so a launch that raises an error still makes 1, while a click refused before
  // launching adds nothing.
  std::size_t launches = 1;
};

void PrintTo(const ResultRow& row, std::ostream* out) { *out << row.name; }

// Applies to a launch still to come, so it has to be called before the click that starts the
// program.
void ProgramRunsFor(FormTest& t, std::uint32_t lifetimeMs) {
  t.fake.QueueLaunch(FakeHost::ProgramEndingAfter(lifetimeMs));
}

// The rows without a queued lifetime or failure end their programs, or cancel the run, from a step
// inside the wait.
const ResultRow kResultRows[] = {
    {.name = "SimpleTrue",
     .enhanced = false,
     .script = [](FormTest& t) { ProgramRunsFor(t, 1500); },
     .prompts = {kSimpleTrue}},
    {.name = "SimpleFalseAfterItsOwnBox",
     .enhanced = false,
     .script =
         [](FormTest& t) {
           // The unit reports the failed launch in a box of its own, and then the form adds its
           // usual result box, so two prompts are expected.
           t.fake.QueueLaunch(FakeHost::LaunchRaising(host::run_error::kFileNotFound, 2));
         },
     .prompts = {"An error occurred with the Shell command: \r\n\"Notepad.exe\"\r\nError: 53\r\n"
                 "File not found",
                 kSimpleFalse}},
    {.name = "SimpleCancelledIsFalse",
     .enhanced = false,
     .script =
         [](FormTest& t) { t.Step([] { modRunholdSimple::F_7_AB_1_CancelRunholdSimple(); }); },
     .prompts = {kSimpleFalse}},
    {.name = "EnhancedTrue",
     .enhanced = true,
     .script = [](FormTest& t) { ProgramRunsFor(t, 1500); },
     .prompts = {kEnhancedTrue}},
    {.name = "EnhancedFailureWithNumberAndText",
     .enhanced = true,
     .script =
         [](FormTest& t) {
           // The number 5 links the two calls: the failing OpenProcess leaves it as the system
           // error, and the text registered for it appears in the box with its line break kept.
           // The 13 in the prompt is the unit's own error number.
           t.fake.SetSystemMessage(5, "Access is denied.\r\n");
           t.fake.FailNext(host::fake::Call::kOpenProcess, 5);
         },
     .prompts = {std::string(kEnhancedFalse) +
                 "Runhold Error Number: 13\r\nError Description: An error occurred with "
                 "OpenProcess.\r\nSystem Error:      5\r\nError Description: Access is "
                 "denied.\r\n"}},
    {.name = "EnhancedCancelledEndsWithAnEmptyDescription",
     .enhanced = true,
     .script =
         [](FormTest& t) { t.Step([] { modRunholdEnhanced::F_7_AB_1_CancelRunholdEnhanced(); }); },
     .prompts = {std::string(kEnhancedFalse) + "Runhold Error Number: 0\r\nError Description: "}},
    {.name = "SecondEnhancedClickRefusedFirstRunUndisturbed",
     .enhanced = true,
     .script =
         [](FormTest& t) {
           // Five seconds leave the first run still waiting when the step clicks again at its
           // first pump. The refusal box therefore comes first, then the True box of the first
           // run, with a single launch in all.
           ProgramRunsFor(t, 5000);
           t.Step([&t] { t.Click(u"btnShellToNotepad"); });
         },
     .prompts = {std::string(kEnhancedFalse) +
                     "Runhold Error Number: 2\r\nError Description: RunholdEnhanced is already "
                     "running one Shell'd program. It supports only one program at a time.",
                 kEnhancedTrue}},
    {.name = "SecondSimpleClickNestsAndEndsFirst",
     .enhanced = false,
     .script =
         [](FormTest& t) {
           // The first step does not return until the inner run is over. The second step is
           // therefore run by the inner wait's pump, when launch 1 already exists, and ends that
           // inner program.
           t.Step([&t] { t.Click(u"btnShellToNotepad"); });
           t.Step([&t] { t.EndProgram(1); });
           // The outer program ends only once the inner run has shown its box.
           t.Step([&t] { t.EndProgram(0); }, [&t] { return t.fake.MessageBoxes().size() == 1; });
         },
     .prompts = {kSimpleTrue, kSimpleTrue},
     .launches = 2},
    {.name = "EnhancedInsideASimpleWait",
     .enhanced = false,
     .script =
         [](FormTest& t) {
           // Switching the unit during the simple run affects the nested click alone. The outer
           // run had already picked its unit and still reports as RunholdSimple, after the
           // enhanced box.
           t.Step([&t] {
             t.ChooseEnhanced();
             t.Click(u"btnShellToNotepad");
           });
           t.Step([&t] { t.EndProgram(1); });
           t.Step([&t] { t.EndProgram(0); }, [&t] { return t.fake.MessageBoxes().size() == 1; });
         },
     .prompts = {kEnhancedTrue, kSimpleTrue},
     .launches = 2},
};

class ResultBoxTest : public FormTest, public ::testing::WithParamInterface<ResultRow> {};

// Compares the complete list of boxes, so an extra box fails a row just as a missing or misplaced
// one does.
TEST_P(ResultBoxTest, BoxReportsHowTheRunEnded) {
  const ResultRow& row = GetParam();
  if (row.enhanced) ChooseEnhanced();
  // Must come before the click, which blocks until the run and any runs nested in it have ended.
  row.script(*this);

  Click(u"btnShellToNotepad");

  EXPECT_EQ(BoxPrompts(fake), row.prompts);
  ExpectUntitledOkBoxes(fake);
  EXPECT_EQ(fake.Launches().size(), row.launches);
  ExpectHandlesAndTimersBalanced(fake);
}

INSTANTIATE_TEST_SUITE_P(Rows, ResultBoxTest, ::testing::ValuesIn(kResultRows),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Notepad missing from the search path.

class NotFoundTest : public FormTest, public ::testing::WithParamInterface<bool> {};

// Runs once for each unit, with true choosing the enhanced one: the path check has to stop both in
// the same way.
TEST_P(NotFoundTest, OneRunheldBoxAndNothingLaunched) {
  if (GetParam()) ChooseEnhanced();
  // Takes back the entry that the fixture's constructor put on the search path.
  fake.RemoveFileFromPath("Notepad.exe");
  // Choosing the enhanced unit has already written the Enabled properties, so the test compares
  // with this count and not with zero.
  const std::size_t writesBefore = Writes().size();

  Click(u"btnShellToNotepad");

  ASSERT_EQ(fake.MessageBoxes().size(), 1u);
  const FakeHost::MessageBoxShown& box = fake.MessageBoxes()[0];
  EXPECT_EQ(U8(box.prompt),
            "The \"Notepad.exe\" program cannot be found in any folder listed in the PATH "
            "environment variable.");
  EXPECT_EQ(box.buttons, host::msgbox::kOkOnly);
  // This box has a title, unlike the boxes that report a result, which are expected to be
  // untitled.
  EXPECT_EQ(box.title, std::optional<Text>(u"Runheld"));
  EXPECT_EQ(fake.PathSearches(), std::vector<std::string>{"Notepad.exe"});
  EXPECT_TRUE(fake.Launches().empty());
  EXPECT_EQ(fake.TimersStarted(), 0);
  EXPECT_EQ(Writes().size(), writesBefore);
  // Text1 still shows the text from its design, so no status text reached it, not even
  // "Initializing".
  EXPECT_EQ(Control(u"Text1")->Value(u"Text").ToText(), u"Text1");
  // The fixture reset the module state, so an empty command line here means that the enhanced unit
  // was never started with one.
  EXPECT_TRUE(modRunholdEnhanced::F_7_AB_1_RunholdEnhancedCommandLine().empty());
}

INSTANTIATE_TEST_SUITE_P(BothUnits, NotFoundTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Enhanced" : "Simple"; });

}  // namespace
}  // namespace form_test
