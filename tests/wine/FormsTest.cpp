// The forms layer as real windows: a form with a label, a text box and a frame that
// holds a second text box, reached through the host's late-bound property calls.
#include <gtest/gtest.h>

#include <memory>

#include "TestSupport.h"
#include "host/win32/WindowHandleCast.h"
#include "host/win32/forms/Form.h"
#include "host/win32/forms/Frame.h"
#include "host/win32/forms/Label.h"
#include "host/win32/forms/TextBox.h"

namespace {

using host::ObjectRef;
using host::Text;
using host::Variant;
using namespace host::win32::forms;

// Asks the window itself, not the host, so that tests can compare the two. A text of more than 255
// characters is cut.
std::wstring WindowTextOf(HWND window) {
  wchar_t text[256] = {};
  ::GetWindowTextW(window, text, 256);
  return text;
}

// Fills any argument struct that has a caption and a place. Args appears only as the return type,
// so each call has to name it.
template <typename Args>
Args Captioned(Text caption, TwipsRect place) {
  Args args;
  args.caption = std::move(caption);
  args.place = place;
  return args;
}

TextBoxCreateArgs TextBoxArgs(Text text, TwipsRect place) {
  TextBoxCreateArgs args;
  args.text = std::move(text);
  args.place = place;
  return args;
}

// Each test gets a new form with four controls, the inner text box being a child of the frame. The
// handlers only record what happens in the members below, and a test steers them through
// keepOpen_.
class FormsTest : public testing::Test {
 protected:
  void SetUp() override {
    FormCreateArgs formArgs;
    formArgs.caption = u"Forms Test";
    // Twips are 1440 to the inch, so 15 to a pixel at 96 DPI: 4770 x 5505 is a client area of 318
    // x 367 pixels.
    formArgs.clientWidthTwips = 4770;
    formArgs.clientHeightTwips = 5505;
    formArgs.onQueryUnload = [this](host::Boolean& cancel, std::int16_t reason) {
      unloadReasons_.push_back(reason);
      // The reason is recorded even when the close is refused; cancel is left as it came unless
      // the test wants the form kept.
      if (keepOpen_) cancel = host::kTrue;
    };
    formArgs.onUnload = [this] { ++unloads_; };
    form_ = Form::Create(formArgs);
    label_ = Label::Create(*form_, Captioned<LabelCreateArgs>(u"Label1", {240, 840, 4215, 375}));
    textBox_ = TextBox::Create(*form_, TextBoxArgs(u"Text1", {240, 1320, 4215, 375}));
    frame_ = Frame::Create(*form_, Captioned<FrameCreateArgs>(u"Frame1", {240, 1920, 4335, 1215}));
    // The place is measured from the frame, not the form, because the frame is what holds this
    // text box.
    TextBoxCreateArgs innerArgs = TextBoxArgs(u"Inner", {240, 360, 3735, 375});
    innerArgs.onChange = [this] { ++innerChanges_; };
    innerTextBox_ = TextBox::Create(*frame_, innerArgs);
    form_->Show();
  }

  Variant Get(const ObjectRef& object, const Text& name) {
    return host::Current().GetPropertyByName(object, name);
  }
  void Set(const ObjectRef& object, const Text& name, const Variant& value) {
    host::Current().SetPropertyByName(object, name, value, host::kLocaleEnglishUs);
  }
  // Gives the number of the host error that the action raises, or 0 when it raises none. An
  // exception of another type passes through and fails the test.
  std::int32_t ErrorNumberOf(const std::function<void()>& action) {
    try {
      action();
    } catch (const host::RuntimeError& error) {
      return error.Number();
    }
    return 0;
  }

  std::shared_ptr<Form> form_;
  std::shared_ptr<Label> label_;
  std::shared_ptr<TextBox> textBox_;
  std::shared_ptr<Frame> frame_;
  std::shared_ptr<TextBox> innerTextBox_;
  std::vector<std::int16_t> unloadReasons_;
  bool keepOpen_ = false;
  int unloads_ = 0;
  int innerChanges_ = 0;
};

// Only the form is no control, although it is reached through the same ObjectRef type as the
// others.
TEST_F(FormsTest, KindsAndControlTest) {
  struct Case {
    ObjectRef object;
    Text typeName;
    host::Boolean isControl;
  };
  const Case cases[] = {{form_, u"Form", host::kFalse},
                        {label_, u"Label", host::kTrue},
                        {textBox_, u"TextBox", host::kTrue},
                        {frame_, u"Frame", host::kTrue},
                        {innerTextBox_, u"TextBox", host::kTrue}};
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
  const Case cases[] = {{form_, form_->Window(), u"caption", u"New form title"},
                        {label_, label_->Window(), u"Caption", u"Initializing"},
                        {frame_, frame_->Window(), u"CAPTION", u"Runhold Function"},
                        {textBox_, textBox_->Window(), u"Text", u"Please Wait."},
                        {innerTextBox_, innerTextBox_->Window(), u"text", u"caf\u00E9 \u03A9"}};
  // Each value is written by name, then read back both by name and from the window, so a property
  // that only remembered its value would fail. The last case holds an omega, which Windows-1252
  // lacks, so a detour through that code page would show.
  for (const Case& c : cases) {
    SCOPED_TRACE(host::Utf8FromText(c.object->TypeName()));
    Set(c.object, c.name, Variant::FromString(c.value));
    EXPECT_EQ(Get(c.object, c.name).ToText(), c.value);
    EXPECT_EQ(WindowTextOf(c.window), wine_test::ToWideString(c.value));
  }
  // A number is taken too and becomes its decimal text.
  Set(textBox_, u"Text", Variant::FromLong(42));
  EXPECT_EQ(Get(textBox_, u"Text").ToText(), u"42");
}

TEST_F(FormsTest, PropertiesAKindLacksRaise438) {
  struct Case {
    ObjectRef object;
    Text name;
  };
  const Case cases[] = {{textBox_, u"Caption"}, {innerTextBox_, u"Caption"}, {form_, u"Parent"},
                        {form_, u"Text"},       {label_, u"Text"},           {label_, u"hWnd"},
                        {frame_, u"hWnd"},      {frame_, u"Text"},           {textBox_, u"Value"}};
  // Reading and writing are refused separately, so both are tried. A label and a frame have
  // windows, yet their hWnd is not offered to callers.
  for (const Case& c : cases) {
    SCOPED_TRACE(host::Utf8FromText(c.object->TypeName() + u"." + c.name));
    EXPECT_EQ(ErrorNumberOf([&] { Get(c.object, c.name); }), 438);
    EXPECT_EQ(ErrorNumberOf([&] { Set(c.object, c.name, Variant::FromString(u"x")); }), 438);
  }
  // The loop tried to write "x" to this box's Caption and Value.
  EXPECT_EQ(WindowTextOf(textBox_->Window()), L"Text1") << "a refused write changes nothing";
  // 383 is for a property that exists but cannot be written, unlike the 438 above: other tests
  // here read a text box's hWnd and a label's Parent.
  EXPECT_EQ(ErrorNumberOf([&] { Set(textBox_, u"hWnd", Variant::FromLong(1)); }), 383);
  EXPECT_EQ(ErrorNumberOf([&] { Set(label_, u"Parent", Variant::FromObject(form_)); }), 383);
}

// Climbs as a caller would who has only a control and looks for its form: follow Parent until
// IsControl says no, then take hWnd. The frame in between shows that one step is not always
// enough.
TEST_F(FormsTest, ParentChainFromTheFramedTextBoxReachesTheForm) {
  Variant parent = Get(innerTextBox_, u"Parent");
  ASSERT_TRUE(parent.IsObject());
  EXPECT_EQ(parent.ToObject(), frame_);
  EXPECT_EQ(host::Current().IsControl(parent.ToObject()), host::kTrue);

  Variant grandParent = Get(parent.ToObject(), u"Parent");
  EXPECT_EQ(grandParent.ToObject(), form_);
  EXPECT_EQ(host::Current().IsControl(grandParent.ToObject()), host::kFalse);
  // A Long has 32 bits. Window handles carry no more than that even in a 64-bit process, so
  // nothing is lost.
  EXPECT_EQ(Get(grandParent.ToObject(), u"hwnd").ToLong(), HandleToLong(form_->Window()));
  EXPECT_EQ(Get(textBox_, u"Parent").ToObject(), form_);
  EXPECT_EQ(Get(label_, u"Parent").ToObject(), form_);
}

TEST_F(FormsTest, PlacesAreTwipsFromTheTopLeftOfWhatHoldsTheControl) {
  RECT client{};
  ::GetClientRect(form_->Window(), &client);
  // Expected sizes go through the conversion functions, so the test is not tied to one DPI.
  EXPECT_EQ(client.right, TwipsToPixelsX(4770));
  EXPECT_EQ(client.bottom, TwipsToPixelsY(5505));

  // Gives a control's outer rectangle in the client coordinates of its holder. GetWindowRect
  // answers in screen coordinates, and MapWindowPoints takes the rectangle as two points, with
  // null standing for the screen.
  auto placeIn = [](HWND control, HWND holder) {
    RECT rect{};
    ::GetWindowRect(control, &rect);
    ::MapWindowPoints(nullptr, holder, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
  };
  RECT inner = placeIn(innerTextBox_->Window(), frame_->Window());
  // At 96 DPI 240 twips are 16 pixels, 360 are 24 and 3735 are 249.
  EXPECT_EQ(inner.left, TwipsToPixelsX(240));
  EXPECT_EQ(inner.top, TwipsToPixelsY(360));
  EXPECT_EQ(inner.right - inner.left, TwipsToPixelsX(3735));
  RECT text = placeIn(textBox_->Window(), form_->Window());
  EXPECT_EQ(text.left, TwipsToPixelsX(240));
  EXPECT_EQ(text.top, TwipsToPixelsY(1320));
  // The frame must be the real parent window; a box merely placed over it would pass the checks
  // above.
  EXPECT_EQ(::GetParent(innerTextBox_->Window()), frame_->Window());

  LONG style = ::GetWindowLongW(form_->Window(), GWL_STYLE);
  EXPECT_TRUE(style & WS_SYSMENU);
  // The form has a system menu but can be neither resized, minimized nor maximized.
  EXPECT_FALSE(style & (WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX));
}

TEST_F(FormsTest, SetWindowTextAOnTheTextBoxHandleChangesItsText) {
  auto& host = wine_test::InstalledHost();
  // The Long from hWnd is turned back into a handle, the way a caller would pass it on to a system
  // call.
  auto handle = static_cast<host::WindowHandle>(Get(innerTextBox_, u"hWnd").ToLong());
  EXPECT_EQ(host::win32::ToHwnd(handle), innerTextBox_->Window());

  // This write goes by window handle, past the text box object, whose Text must follow all the
  // same. As innerChanges_ starts at 0, the count of 1 below also shows that creating the box with
  // a text raised no change.
  ASSERT_NE(host.SetWindowTextA(handle, u"Running Notepad."), 0);
  EXPECT_EQ(Get(innerTextBox_, u"Text").ToText(), u"Running Notepad.");
  // The change notification went through the frame to the text box inside it.
  EXPECT_EQ(innerChanges_, 1);
}

// Sets the property in both directions and asks Windows each time, so that the property and the
// window cannot drift apart.
TEST_F(FormsTest, EnabledIsTheWindowsInputState) {
  Set(frame_, u"Enabled", Variant::FromBoolean(host::kFalse));
  EXPECT_FALSE(::IsWindowEnabled(frame_->Window()));
  EXPECT_EQ(Get(frame_, u"enabled").ToLong(), host::kFalse);
  Set(frame_, u"Enabled", Variant::FromBoolean(host::kTrue));
  EXPECT_TRUE(::IsWindowEnabled(frame_->Window()));
  EXPECT_EQ(Get(frame_, u"Enabled").ToLong(), host::kTrue);
}

TEST_F(FormsTest, UnloadAsksQueryUnloadAndTakesTheControlsWindowsAlong) {
  // Kept now, because Window() gives null once the form is gone, and IsWindow needs the old
  // handle.
  HWND innerWindow = innerTextBox_->Window();
  keepOpen_ = true;
  ::SendMessageW(form_->Window(), WM_CLOSE, 0, 0);
  // A refused Unload says so by returning false, and the form keeps its window.
  EXPECT_FALSE(form_->Unload());
  EXPECT_TRUE(::IsWindow(form_->Window()));
  EXPECT_EQ(unloadReasons_, (std::vector<std::int16_t>{0, 1}));

  keepOpen_ = false;
  EXPECT_TRUE(form_->Unload());
  // The two refused closes did not count: onUnload runs only for the one that goes through.
  EXPECT_EQ(unloads_, 1);
  EXPECT_EQ(form_->Window(), nullptr);
  EXPECT_FALSE(::IsWindow(innerWindow));
  // The test still holds the controls; their windows are gone with the form's.
  EXPECT_EQ(innerTextBox_->Window(), nullptr);
  // Objects outlive their windows here. What needs the window, such as Text or hWnd, raises 364,
  // while Parent is still answered, as the last check shows.
  EXPECT_EQ(ErrorNumberOf([&] { Get(innerTextBox_, u"Text"); }), 364);
  EXPECT_EQ(ErrorNumberOf([&] { Get(form_, u"hWnd"); }), 364);
  EXPECT_EQ(Get(innerTextBox_, u"Parent").ToObject(), frame_);
}

}  // namespace
