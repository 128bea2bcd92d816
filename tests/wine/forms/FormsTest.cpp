// The forms layer as real windows: a form with a label, a text box and a frame that
// holds a second text box, reached through the host's late-bound property calls.
#include <gtest/gtest.h>

#include <memory>
#include <new>
#include <stdexcept>

#include "forms/CommandButton.h"
#include "forms/Form.h"
#include "forms/Frame.h"
#include "forms/HostOptions.h"
#include "forms/Label.h"
#include "forms/OptionButton.h"
#include "forms/TextBox.h"
#include "host/win32/WindowHandleCast.h"
#include "tests/support/PropertyAccessCheck.h"
#include "tests/support/RuntimeErrorNumber.h"
#include "tests/wine/OwnFormTest.h"
#include "tests/wine/WineFixture.h"

namespace {

using host::ObjectRef;
using host::Text;
using host::Variant;
using namespace forms;

using wine_test::Get;
using wine_test::Set;
using wine_test::WindowTextOf;

// Each test gets a fresh form with its controls in ui_. The base class supplies the switches and
// records that the unload tests use: keepOpen_ and insideQueryUnload_ steer the query handler,
// while unloadReasons_ and unloads_ note what it saw.
class FormsTest : public wine_test::OwnFormTest {
 protected:
  void SetUp() override {
    // The callback captures this, so the form must not report changes after the fixture is gone.
    ui_ = wine_test::MakeTestForm(FormArgs(u"Forms Test"), {}, [this] { ++innerChanges_; });
  }

  wine_test::TestForm ui_;
  // Counts change notifications from the framed text box. It starts at zero in each test, because
  // googletest builds a new fixture object every time.
  int innerChanges_ = 0;
};

TEST_F(FormsTest, KindsAndControlTest) {
  struct Case {
    ObjectRef object;
    Text typeName;
    host::Boolean isControl;
  };
  const Case cases[] = {{ui_.form, u"Form", host::kFalse},
                        {ui_.label, u"Label", host::kTrue},
                        {ui_.textBox, u"TextBox", host::kTrue},
                        {ui_.frame, u"Frame", host::kTrue},
                        {ui_.framedTextBox, u"TextBox", host::kTrue}};
  for (const Case& c : cases) {
    EXPECT_EQ(c.object->TypeName(), c.typeName);
    EXPECT_EQ(host::Current().IsControl(c.object), c.isControl) << host::Utf8FromText(c.typeName);
  }
}

TEST_F(FormsTest, CaptionAndTextRoundTripThroughTheRealWindows) {
  struct Case {
    ObjectRef object;
    HWND window;
    Text name;  // as a caller spells it: names are found without regard to case
    Text value;
  };
  // The window handle is kept beside the object so that the value can be read back past the
  // property layer. The last value mixes é with Ω, which Windows-1252 lacks, so a detour through
  // that code page would lose a character.
  const Case cases[] = {
      {ui_.form, ui_.form->Window(), u"caption", u"New form title"},
      {ui_.label, ui_.label->Window(), u"Caption", u"Initializing"},
      {ui_.frame, ui_.frame->Window(), u"CAPTION", u"Runhold Function"},
      {ui_.textBox, ui_.textBox->Window(), u"Text", u"Please Wait."},
      {ui_.framedTextBox, ui_.framedTextBox->Window(), u"text", u"caf\u00E9 \u03A9"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(host::Utf8FromText(c.object->TypeName()));
    Set(c.object, c.name, Variant::FromString(c.value));
    EXPECT_EQ(Get(c.object, c.name).ToText(), c.value);
    // Reading the property alone would also pass if the object merely remembered the value; this
    // asks the window itself.
    EXPECT_EQ(WindowTextOf(c.window), host::win32::ToWide(c.value));
  }
  // A number written to Text is converted, so the Long 42 reads back as the string "42".
  Set(ui_.textBox, u"Text", Variant::FromLong(42));
  EXPECT_EQ(Get(ui_.textBox, u"Text").ToText(), u"42");
}

// The same table the fake controls are checked against, so both backends agree.
TEST_F(FormsTest, EveryKindAnswersByNameAsTheSharedTableSays) {
  // The test form has neither an option button nor a command button, so both are made here: one
  // held by the frame, the other by the form itself.
  OptionButtonCreateArgs optionArgs;
  optionArgs.caption = u"Option";
  optionArgs.selected = true;
  auto option = OptionButton::Create(*ui_.frame, std::move(optionArgs));
  CommandButtonCreateArgs buttonArgs;
  buttonArgs.caption = u"Button";
  auto button = CommandButton::Create(*ui_.form, std::move(buttonArgs));
  const ObjectRef objects[] = {ui_.form, ui_.label, ui_.textBox, ui_.frame, option, button};
  // Each row is checked against the objects of its kind and passes over the others. A kind added
  // to the table also needs an object in the list above, or its rows go by without a check.
  for (const control_properties::PropertyAccess& row : control_properties::kPropertyAccess) {
    for (const ObjectRef& object : objects) {
      if (object->TypeName() != row.kind) continue;
      EXPECT_EQ(control_properties::PropertyAccessMismatch(*object, row), "");
    }
  }
}

TEST_F(FormsTest, PropertiesAKindLacksRaise438) {
  struct Case {
    ObjectRef object;
    Text name;
  };
  // A missing property must fail in both directions, so each pair is read and then written. The
  // label and the frame have real windows but still offer no hWnd by name.
  const Case cases[] = {{ui_.textBox, u"Caption"}, {ui_.framedTextBox, u"Caption"},
                        {ui_.form, u"Parent"},     {ui_.form, u"Text"},
                        {ui_.label, u"Text"},      {ui_.label, u"hWnd"},
                        {ui_.frame, u"hWnd"},      {ui_.frame, u"Text"},
                        {ui_.textBox, u"Value"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(host::Utf8FromText(c.object->TypeName() + u"." + c.name));
    EXPECT_EQ(RuntimeErrorNumberOf([&] { Get(c.object, c.name); }), 438);
    EXPECT_EQ(RuntimeErrorNumberOf([&] { Set(c.object, c.name, Variant::FromString(u"x")); }), 438);
  }
  // The loop tried to write "x" to this box's Caption and Value, and neither may end up as its
  // text.
  EXPECT_EQ(WindowTextOf(ui_.textBox->Window()), L"Text1") << "a refused write changes nothing";
  // Here the property exists but can only be read, which is a different error from a missing one:
  // 383 instead of 438.
  EXPECT_EQ(RuntimeErrorNumberOf([&] { Set(ui_.textBox, u"hWnd", Variant::FromLong(1)); }), 383);
  EXPECT_EQ(RuntimeErrorNumberOf([&] { Set(ui_.label, u"Parent", Variant::FromObject(ui_.form)); }),
            383);
}

TEST_F(FormsTest, ParentChainFromTheFramedTextBoxReachesTheForm) {
  Variant parent = Get(ui_.framedTextBox, u"Parent");
  ASSERT_TRUE(parent.IsObject());
  EXPECT_EQ(parent.ToObject(), ui_.frame);
  EXPECT_EQ(host::Current().IsControl(parent.ToObject()), host::kTrue);

  Variant grandParent = Get(parent.ToObject(), u"Parent");
  EXPECT_EQ(grandParent.ToObject(), ui_.form);
  EXPECT_EQ(host::Current().IsControl(grandParent.ToObject()), host::kFalse);
  // Window handles carry only 32 significant bits even in a 64-bit process, so comparing them as
  // Long loses nothing.
  EXPECT_EQ(Get(grandParent.ToObject(), u"hwnd").ToLong(), HandleToLong(ui_.form->Window()));
  EXPECT_EQ(Get(ui_.textBox, u"Parent").ToObject(), ui_.form);
  EXPECT_EQ(Get(ui_.label, u"Parent").ToObject(), ui_.form);
}

TEST_F(FormsTest, PlacesAreTwipsFromTheTopLeftOfWhatHoldsTheControl) {
  // A client rectangle starts at 0,0, so right and bottom are its width and height. A twip is
  // 1/1440 inch: at 96 dots per inch 15 twips make a pixel, and 4770 by 5505 twips give 318 by 367
  // pixels.
  RECT client{};
  ::GetClientRect(ui_.form->Window(), &client);
  EXPECT_EQ(client.right, TwipsToPixelsX(4770));
  EXPECT_EQ(client.bottom, TwipsToPixelsY(5505));

  // GetWindowRect answers in screen coordinates. Mapping both corners from the screen (nullptr)
  // into the holder's client area gives the place that the control was asked to take.
  auto placeIn = [](HWND control, HWND holder) {
    RECT rect{};
    ::GetWindowRect(control, &rect);
    ::MapWindowPoints(nullptr, holder, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
  };
  // Measured from the frame and not from the form: at 96 dots per inch, 240 and 360 twips are 16
  // and 24 pixels inside the frame.
  RECT inner = placeIn(ui_.framedTextBox->Window(), ui_.frame->Window());
  EXPECT_EQ(inner.left, TwipsToPixelsX(240));
  EXPECT_EQ(inner.top, TwipsToPixelsY(360));
  EXPECT_EQ(inner.right - inner.left, TwipsToPixelsX(3735));
  RECT text = placeIn(ui_.textBox->Window(), ui_.form->Window());
  EXPECT_EQ(text.left, TwipsToPixelsX(240));
  EXPECT_EQ(text.top, TwipsToPixelsY(1320));
  EXPECT_EQ(::GetParent(ui_.framedTextBox->Window()), ui_.frame->Window());

  // The form has a system menu to close it by, but no sizing border and no minimize or maximize
  // box.
  LONG style = ::GetWindowLongW(ui_.form->Window(), GWL_STYLE);
  EXPECT_TRUE(style & WS_SYSMENU);
  EXPECT_FALSE(style & (WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX));
}

TEST_F(FormsTest, SetWindowTextAOnTheTextBoxHandleChangesItsText) {
  auto& host = wine_test::InstalledHost();
  // The handle takes the way a calling program would: read as a Long from the property, then
  // turned back into a window handle.
  auto handle = static_cast<host::WindowHandle>(Get(ui_.framedTextBox, u"hWnd").ToLong());
  EXPECT_EQ(host::win32::ToHwnd(handle), ui_.framedTextBox->Window());

  ASSERT_NE(host.SetWindowTextA(handle, u"Running Notepad."), 0);
  EXPECT_EQ(Get(ui_.framedTextBox, u"Text").ToText(), u"Running Notepad.");
  // The change notification went through the frame to the text box inside it.
  EXPECT_EQ(innerChanges_, 1);
}

TEST_F(FormsTest, EnabledIsTheWindowsInputState) {
  Set(ui_.frame, u"Enabled", Variant::FromBoolean(host::kFalse));
  EXPECT_FALSE(::IsWindowEnabled(ui_.frame->Window()));
  EXPECT_EQ(Get(ui_.frame, u"enabled").ToLong(), host::kFalse);
  Set(ui_.frame, u"Enabled", Variant::FromBoolean(host::kTrue));
  EXPECT_TRUE(::IsWindowEnabled(ui_.frame->Window()));
  EXPECT_EQ(Get(ui_.frame, u"Enabled").ToLong(), host::kTrue);
}

TEST_F(FormsTest, UnloadAsksQueryUnloadAndTakesTheControlsWindowsAlong) {
  // Noted now, because Window() gives null once the form is unloaded.
  HWND innerWindow = ui_.framedTextBox->Window();
  keepOpen_ = true;
  ::SendMessageW(ui_.form->Window(), WM_SYSCOMMAND, SC_CLOSE, 0);
  EXPECT_FALSE(ui_.form->Unload());
  EXPECT_TRUE(::IsWindow(ui_.form->Window()));
  // Closing from the system menu asks with reason 0, Unload() from code with reason 1. Both were
  // refused, so the window had to survive each of them.
  EXPECT_EQ(unloadReasons_, (std::vector<std::int16_t>{0, 1}));

  keepOpen_ = false;
  EXPECT_TRUE(ui_.form->Unload());
  // The two refused attempts must not count as unloads.
  EXPECT_EQ(unloads_, 1);
  EXPECT_EQ(ui_.form->Window(), nullptr);
  EXPECT_FALSE(::IsWindow(innerWindow));
  // The test still holds the controls; their windows are gone with the form's.
  EXPECT_EQ(ui_.framedTextBox->Window(), nullptr);
  // An unloaded object answers 364 for properties that need its window, while Parent below still
  // works from the objects alone.
  EXPECT_EQ(RuntimeErrorNumberOf([&] { Get(ui_.framedTextBox, u"Text"); }), 364);
  EXPECT_EQ(RuntimeErrorNumberOf([&] { Get(ui_.form, u"hWnd"); }), 364);
  EXPECT_EQ(Get(ui_.framedTextBox, u"Parent").ToObject(), ui_.frame);
}

// The box goes through the installed host, with the title that the program gave it; a
// failure that is no run-time error gets the run time's number for its kind.
TEST_F(FormsTest, AFailingHandlerIsReportedAndStopsAtTheWindowProcedure) {
  struct Case {
    const char* failure;
    std::function<void()> fail;
    std::wstring prompt;
  };
  const Case cases[] = {
      {"a run-time error",
       [] { throw host::StandardRuntimeError(host::run_error::kNoSuchProperty); },
       L"Run-time error '438':\r\n\r\nObject doesn't support this property or method"},
      {"no memory", [] { throw std::bad_alloc(); }, L"Run-time error '7':\r\n\r\nOut of memory"},
      {"any other exception", [] { throw std::logic_error("broken"); },
       L"Run-time error '51':\r\n\r\nInternal error"},
  };
  // A second host with its own title shows that the box comes from the host installed at the time
  // of the failure. It is declared before the scope that installs it, so it outlives that scope.
  host::win32::Win32Host otherProgram(HostOptionsForForms(u"Another program"));
  host::ScopedCurrentHost installed(otherProgram);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.failure);
    insideQueryUnload_ = c.fail;
    // Must exist before the message is sent: SendMessage returns only after the handler's modal
    // box has been answered.
    wine_test::MessageBoxCloser closer(IDOK);
    ::SendMessageW(ui_.form->Window(), WM_CLOSE, 0, 0);

    // Stops here if there is no box, since the lines below read the first one.
    ASSERT_EQ(closer.Boxes().size(), 1u);
    EXPECT_EQ(closer.Boxes()[0].title, L"Another program");
    EXPECT_EQ(closer.Boxes()[0].owner, ui_.form->Window());
    EXPECT_EQ(closer.Boxes()[0].prompt, c.prompt);
    EXPECT_TRUE(::IsWindow(ui_.form->Window())) << "the failed handler still closed the form";
  }
}

TEST_F(FormsTest, TabMovesTheFocusThroughTheFormAndIntoTheFrame) {
  ::SetFocus(ui_.textBox->Window());
  ASSERT_EQ(::GetFocus(), ui_.textBox->Window());
  ::PostMessageW(ui_.textBox->Window(), WM_KEYDOWN, VK_TAB, 0);
  // The key is posted, not sent, because Tab is handled by the message loop before a window
  // procedure would see it; the pump has to run for the focus to move.
  wine_test::InstalledHost().PumpEvents();
  EXPECT_EQ(::GetFocus(), ui_.framedTextBox->Window());
}

}  // namespace
