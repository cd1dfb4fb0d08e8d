/*
 * Pins the shortcut table row by row and checks the conversions built on it: key names to key
 * codes, modifier bits to event flags, pressed keys to ids, and accelerators to text. The
 * expectations are written out separately from the table, so a change to a binding, a flag or the
 * row order has to be made in both places. The last test also ties a set of shortcut ids to the
 * command table.
 */
#include "halvex/browser/window/shell_shortcuts.h"

#include <set>
#include <string>
#include <vector>

#include "gtest/gtest.h"
#include "halvex/browser/window/shell_command_table.h"
#include "ui/events/event_constants.h"
#include "ui/events/keycodes/keyboard_codes.h"

namespace halvex {
namespace {

constexpr int kCmd = ui::EF_COMMAND_DOWN;
constexpr int kCtrl = ui::EF_CONTROL_DOWN;
constexpr int kAlt = ui::EF_ALT_DOWN;
constexpr int kShift = ui::EF_SHIFT_DOWN;

// Takes an int so that cases can use both letters and raw key codes; 'T' is 84, which is also the
// key code of T.
ui::Accelerator Accel(int code, int flags) {
  return ui::Accelerator(static_cast<ui::KeyboardCode>(code), flags);
}

// Walks the expected cases and the table in step, so inserting or moving a row shifts the pairs
// after it and fails on their ids. For each row it checks the lookups in both directions as well
// as the stored values.
TEST(ShellShortcutsTest, TableRowsInOrder) {
  struct Case {
    const char* id;
    ui::Accelerator mac;
    bool mac_registered;
    std::vector<ui::Accelerator> other;
    bool high_priority;
  };
  const Case kCases[] = {
      {"new_tab", Accel('T', kCmd), false, {Accel('T', kCtrl)}, false},
      {"location",
       Accel('L', kCmd),
       false,
       {Accel('L', kCtrl), Accel('D', kAlt)},
       false},
      {"command_bar",
       Accel('F', kCmd | kAlt),
       true,
       {Accel('K', kCtrl), Accel('E', kCtrl)},
       false},
      {"sidebar.toggle",
       Accel('B', kCmd | kShift),
       false,
       {Accel('B', kCtrl | kShift)},
       false},
      {"bar.toggle",
       Accel('L', kCmd | kShift),
       false,
       {Accel('L', kCtrl | kShift)},
       false},
      {"split", Accel(220, kCmd), true, {Accel(220, kCtrl)}, false},
      {"overview",
       Accel('A', kCmd | kShift),
       true,
       {Accel('A', kCtrl | kShift)},
       false},
      {"box.toggle",
       Accel('M', kCmd | kShift),
       false,
       {Accel('M', kCtrl | kShift)},
       false},
      {"downloads",
       Accel('L', kCmd | kAlt),
       true,
       {Accel('Y', kCtrl | kShift)},
       true},
      {"site_info",
       Accel('D', kCmd | kShift),
       false,
       {Accel('D', kCtrl | kShift)},
       false},
      {"page.pip",
       Accel(221, kCmd | kAlt | kShift),
       true,
       {Accel(221, kCtrl | kShift)},
       false},
      {"open.settings", Accel(188, kCmd), false, {Accel(188, kCtrl)}, false},
      {"space.previous",
       Accel(37, kCmd | kAlt),
       true,
       {Accel(37, kCtrl | kAlt)},
       true},
      {"space.next",
       Accel(39, kCmd | kAlt),
       true,
       {Accel(39, kCtrl | kAlt)},
       true},
      {"tab.next", Accel(9, kCtrl), false, {Accel(9, kCtrl)}, false},
      {"tab.previous",
       Accel(9, kCtrl | kShift),
       false,
       {Accel(9, kCtrl | kShift)},
       false},
      {"cycle.all", Accel(192, kCtrl), true, {Accel(192, kCtrl)}, true},
      {"cycle.all.back",
       Accel(192, kCtrl | kShift),
       true,
       {Accel(192, kCtrl | kShift)},
       true},
      {"page.favorite", Accel('D', kCmd), false, {Accel('D', kCtrl)}, false},
      {"focus.next", Accel(40, kCmd | kAlt), false, {Accel(117, 0)}, false},
      {"focus.previous",
       Accel(38, kCmd | kAlt),
       false,
       {Accel(117, kShift)},
       false},
  };
  const std::vector<ShellShortcut>& rows = GetShellShortcuts();
  // Must stop the test on a mismatch, because the loop indexes kCases by the table's size.
  ASSERT_EQ(std::size(kCases), rows.size());
  std::set<std::string_view> seen;
  for (size_t i = 0; i < rows.size(); ++i) {
    const Case& c = kCases[i];
    SCOPED_TRACE(c.id);
    EXPECT_EQ(c.id, rows[i].id);
    // The insert reports false for an id already seen, so this proves that ids are unique.
    EXPECT_TRUE(seen.insert(rows[i].id).second);
    // Compares addresses: the lookup must hand out the row itself and not an equal copy.
    EXPECT_EQ(&rows[i], LookUpShellShortcut(c.id));
    EXPECT_EQ(c.high_priority, rows[i].high_priority);

    std::vector<ShellShortcutBinding> mac = ShortcutBindings(rows[i], false);
    // Guards the mac[0] reads below, which would be out of range if the row had no macOS binding.
    ASSERT_EQ(1u, mac.size());
    EXPECT_EQ(c.mac, ShortcutBindingToAccelerator(mac[0]));
    EXPECT_EQ(c.mac, ShortcutAcceleratorForCommand(c.id));
    // A binding marked as not registrable must find nothing, although its accelerator is well
    // formed. Command+T of "new_tab" therefore yields the empty id, while Command+Option+F yields
    // "command_bar".
    EXPECT_EQ(c.mac_registered ? c.id : std::string_view(),
              FindShellShortcut(c.mac));

    std::vector<ShellShortcutBinding> other = ShortcutBindings(rows[i], true);
    // "location" and "command_bar" have two bindings in this set, so both the count and the order
    // are compared.
    ASSERT_EQ(c.other.size(), other.size());
    for (size_t j = 0; j < other.size(); ++j) {
      EXPECT_EQ(c.other[j], ShortcutBindingToAccelerator(other[j]));
    }
  }
}

TEST(ShellShortcutsTest, OtherSetMarksWhatIsNeverRegistered) {
  // bar.toggle and open.settings are registrable only outside macOS.
  const ShellShortcut* bar = LookUpShellShortcut("bar.toggle");
  const ShellShortcut* settings = LookUpShellShortcut("open.settings");
  // The rows are dereferenced right after this, so a missing one has to end the test here.
  ASSERT_TRUE(bar && settings);
  EXPECT_EQ(1, bar->mac[0].no_accelerator);
  EXPECT_EQ(0, bar->other[0].no_accelerator);
  EXPECT_EQ(1, settings->mac[0].no_accelerator);
  EXPECT_EQ(0, settings->other[0].no_accelerator);
  for (const ShellShortcut& row : GetShellShortcuts()) {
    // Each row uses just its first macOS slot, so the label, which reads only the first binding,
    // leaves out no macOS key.
    EXPECT_TRUE(row.mac[1].key.empty()) << row.id;
  }
}

// Neither a prefix, another letter case nor the empty string finds a row. "cycle.all" is itself a
// prefix of "cycle.all.back", so it must return its own row.
TEST(ShellShortcutsTest, LookUpNeedsTheWholeId) {
  EXPECT_EQ(nullptr, LookUpShellShortcut("cycle"));
  EXPECT_EQ(nullptr, LookUpShellShortcut("Split"));
  EXPECT_EQ(nullptr, LookUpShellShortcut(""));
  ASSERT_NE(nullptr, LookUpShellShortcut("cycle.all"));
  EXPECT_EQ("cycle.all", LookUpShellShortcut("cycle.all")->id);
}

// Covers each accepted kind of name and the near misses around it. "F" alone is the letter, 70,
// and "F01" is read as F1, while "F0" and "F13" fall just outside the range of 1 to 12.
TEST(ShellShortcutsTest, KeyNames) {
  struct Case {
    const char* key;
    int code;
  };
  const Case kCases[] = {
      {"0", 48},     {"9", 57},    {"A", 65},     {"Z", 90},    {",", 188},
      {"[", 219},    {"\\", 220},  {"]", 221},    {"`", 192},   {"Down", 40},
      {"Esc", 27},   {"Left", 37}, {"Right", 39}, {"Tab", 9},   {"Up", 38},
      {"F1", 112},   {"F6", 117},  {"F12", 123},  {"F01", 112}, {"F", 70},
      {"a", 0},      {".", 0},     {"f6", 0},     {"F0", 0},    {"F13", 0},
      {"F1a", 0},    {"F123", 0},  {"Home", 0},   {"tab", 0},   {"", 0},
      {"Escape", 0},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.key);
    // 15 is 1 + 2 + 4 + 8, so all four modifiers are set. A rejected name must lose them too and
    // give the plain empty accelerator.
    ui::Accelerator a = ShortcutBindingToAccelerator({c.key, 15, 0});
    EXPECT_EQ(c.code, a.key_code());
    if (c.code) {
      EXPECT_EQ(kCmd | kCtrl | kAlt | kShift, a.modifiers());
    } else {
      EXPECT_EQ(ui::Accelerator(), a);
    }
  }
  // A NUL character is no key.
  EXPECT_EQ(ui::Accelerator(),
            ShortcutBindingToAccelerator({std::string_view("\0", 1), 1, 0}));
}

// Checks each bit alone, then the sums the table uses; 13 is 1 + 4 + 8, hence Command, Option and
// Shift.
TEST(ShellShortcutsTest, ModifierBits) {
  struct Case {
    int32_t bits;
    int flags;
  };
  const Case kCases[] = {
      {0, 0},
      {1, kCmd},
      {2, kCtrl},
      {4, kAlt},
      {8, kShift},
      {5, kCmd | kAlt},
      {10, kCtrl | kShift},
      {13, kCmd | kAlt | kShift},
  };
  for (const Case& c : kCases) {
    EXPECT_EQ(c.flags,
              ShortcutBindingToAccelerator({"K", c.bits, 0}).modifiers())
        << c.bits;
  }
}

// Separates the reasons for a miss: a binding that is only shown, modifiers that differ by one
// key, a binding from the other set, and no key at all.
TEST(ShellShortcutsTest, FindPressedKey) {
  EXPECT_EQ("downloads", FindShellShortcut(Accel('L', kCmd | kAlt)));
  // Shown but never matched.
  EXPECT_EQ("", FindShellShortcut(Accel('L', kCmd | kShift)));
  // Control+Tab belongs to "tab.next", whose binding is marked as not registrable.
  EXPECT_EQ("", FindShellShortcut(Accel(9, kCtrl)));
  EXPECT_EQ("", FindShellShortcut(Accel('T', kCmd)));
  // Modifiers must match exactly.
  EXPECT_EQ("", FindShellShortcut(Accel('L', kCmd | kAlt | kShift)));
  EXPECT_EQ("", FindShellShortcut(Accel('L', kAlt)));
  EXPECT_EQ("cycle.all.back", FindShellShortcut(Accel(192, kCtrl | kShift)));
  // Other-platform bindings are not matched.
  EXPECT_EQ("", FindShellShortcut(Accel('Y', kCtrl | kShift)));
  EXPECT_EQ("", FindShellShortcut(ui::Accelerator()));
  // With a modifier set this is not equal to the empty accelerator, yet key code 0 must still
  // match nothing.
  EXPECT_EQ("", FindShellShortcut(Accel(0, kCmd)));
}

// Nine of the 21 rows have a registrable macOS binding, and they must come out in table order with
// their own priority.
TEST(ShellShortcutsTest, RegistrationList) {
  struct Expected {
    const char* id;
    bool high_priority;
  };
  const Expected kExpected[] = {
      {"command_bar", false}, {"split", false},    {"overview", false},
      {"downloads", true},    {"page.pip", false}, {"space.previous", true},
      {"space.next", true},   {"cycle.all", true}, {"cycle.all.back", true},
  };
  std::vector<ShellAcceleratorEntry> entries = ShellShortcutAccelerators();
  ASSERT_EQ(std::size(kExpected), entries.size());
  for (size_t i = 0; i < entries.size(); ++i) {
    SCOPED_TRACE(kExpected[i].id);
    EXPECT_EQ(ShortcutAcceleratorForCommand(kExpected[i].id),
              entries[i].accelerator);
    EXPECT_EQ(kExpected[i].high_priority, entries[i].high_priority);
    // Since FindShellShortcut returns the first match, getting each id back proves that no two
    // registered entries share a key.
    EXPECT_EQ(kExpected[i].id, FindShellShortcut(entries[i].accelerator));
  }
}

// Passes the form explicitly, so both spellings are checked on whichever platform the test runs.
// The modifiers come out in a fixed order: Command+Option+L is "⌥⌘L" in one form and "Alt+Cmd+L"
// in the other.
TEST(ShellShortcutsTest, AcceleratorTextInBothForms) {
  struct Case {
    ui::Accelerator accelerator;
    const char16_t* mac;
    const char16_t* other;
  };
  const Case kCases[] = {
      {Accel('L', kCmd | kAlt), u"⌥⌘L", u"Alt+Cmd+L"},
      {Accel('A', kCmd | kShift), u"⇧⌘A", u"Shift+Cmd+A"},
      {Accel(221, kCmd | kAlt | kShift), u"⌥⇧⌘]", u"Alt+Shift+Cmd+]"},
      {Accel(220, kCtrl), u"⌃\\", u"Ctrl+\\"},
      {Accel(192, kCtrl | kShift), u"⌃⇧`", u"Ctrl+Shift+`"},
      {Accel(9, kCtrl | kShift), u"⌃⇧⇥", u"Ctrl+Shift+Tab"},
      {Accel(37, kCtrl | kAlt), u"⌃⌥←", u"Ctrl+Alt+Left"},
      {Accel(188, kCtrl), u"⌃,", u"Ctrl+,"},
      {Accel(188, kCmd), u"⌘,", u"Cmd+,"},
      {Accel(117, kShift), u"⇧F6", u"Shift+F6"},
      {Accel(117, 0), u"F6", u"F6"},
      {Accel(27, 0), u"esc", u"Esc"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.accelerator.key_code() << " "
                                    << c.accelerator.modifiers());
    EXPECT_EQ(c.mac, ShortcutAcceleratorText(c.accelerator, true));
    EXPECT_EQ(c.other, ShortcutAcceleratorText(c.accelerator, false));
  }
  // A comma without modifiers stays as the platform spells it.
  EXPECT_EQ(u"Comma", ShortcutAcceleratorText(Accel(188, 0), false));
}

// Covers the suffix that ShortcutAcceleratorText adds itself: it must be there whether or not the
// toolkit already named the key, and it must not be doubled.
TEST(ShellShortcutsTest, FunctionKeyNamedOnce) {
  for (bool mac : {true, false}) {
    std::u16string text = ShortcutAcceleratorText(Accel(117, kShift), mac);
    // Keeps size() - 2 below from wrapping around on a short text.
    ASSERT_GE(text.size(), 2u);
    EXPECT_EQ(u"F6", text.substr(text.size() - 2));
    // The first and last occurrence coincide only when the name appears once.
    EXPECT_EQ(text.find(u"F6"), text.rfind(u"F6"));
  }
}

// The expected texts use the overload without a form, because ShortcutLabelForCommand follows the
// platform it was built for.
TEST(ShellShortcutsTest, LabelsForCommands) {
  EXPECT_EQ(ShortcutAcceleratorText(Accel(220, kCmd)),
            ShortcutLabelForCommand("split"));
  EXPECT_EQ(ShortcutAcceleratorText(Accel('L', kCmd | kAlt)),
            ShortcutLabelForCommand("downloads"));
  // Shown even though never registered on macOS.
  EXPECT_EQ(ShortcutAcceleratorText(Accel(9, kCtrl)),
            ShortcutLabelForCommand("tab.next"));
  // An id without a row gives an empty label and an empty accelerator, so callers need no lookup
  // of their own beforehand.
  EXPECT_EQ(u"", ShortcutLabelForCommand("zoom.in"));
  EXPECT_EQ(u"", ShortcutLabelForCommand(""));
  EXPECT_EQ(ui::Accelerator(), ShortcutAcceleratorForCommand("zoom.in"));
  EXPECT_EQ(ui::Accelerator(), ShortcutAcceleratorForCommand("Split"));
}

// These ids are plain strings in two separate tables, so renaming one side alone would still
// compile; this test is what notices.
TEST(ShellShortcutsTest, CommandIdsSharedWithTheCommandTable) {
  // Shortcut ids that also name commands, and the shortcut kinds that show
  // them.
  for (const char* id : {"split", "overview", "downloads", "page.pip",
                         "open.settings", "page.favorite"}) {
    EXPECT_NE(nullptr, LookUpShellShortcut(id)) << id;
    EXPECT_NE(nullptr, FindShellCommandSpec(id)) << id;
    EXPECT_FALSE(ShortcutLabelForCommand(id).empty()) << id;
  }
}

}  // namespace
}  // namespace halvex
