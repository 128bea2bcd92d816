// What the native tests of the units read and check on the fake host after a run: the
// boxes' prompts, that every box is an untitled OK box (the units' own boxes), and that
// every handle opened was closed and every timer started was stopped.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include "host/Text.h"
#include "host/fake/FakeHost.h"

inline std::string U8(const host::Text& text) { return host::Utf8FromText(text); }

// The prompts of the boxes shown, from the `from`-th on, in order.
inline std::vector<std::string> BoxPrompts(const host::fake::FakeHost& fake, std::size_t from = 0) {
  std::vector<std::string> prompts;
  for (std::size_t i = from; i < fake.MessageBoxes().size(); ++i) {
    prompts.push_back(U8(fake.MessageBoxes()[i].prompt));
  }
  return prompts;
}

inline void ExpectUntitledOkBoxes(const host::fake::FakeHost& fake) {
  for (const host::fake::FakeHost::MessageBoxShown& box : fake.MessageBoxes()) {
    EXPECT_EQ(box.buttons, host::msgbox::kOkOnly) << U8(box.prompt);
    EXPECT_FALSE(box.title.has_value()) << U8(box.prompt);
  }
}

inline void ExpectHandlesAndTimersBalanced(const host::fake::FakeHost& fake) {
  EXPECT_EQ(fake.HandlesOpened(), fake.HandlesClosed()) << "handles";
  EXPECT_EQ(fake.TimersStarted(), fake.TimersStopped()) << "timers";
  EXPECT_EQ(fake.ActiveTimerCount(), 0);
}
