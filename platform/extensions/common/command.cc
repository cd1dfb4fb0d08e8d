/*
 * Parses the shortcut text of a manifest into a ui::Accelerator and keeps it with the command's
 * other values. StringToAccelerator splits the text at "+", gathers modifier flags from all parts
 * but the last, and hands the last to KeyFromName. The finished combination is then checked as a
 * whole. Failure is reported only by an accelerator whose key is VKEY_UNKNOWN, so callers must
 * test the key code.
 */
#include "extensions/common/command.h"

#include <vector>

#include "base/strings/string_split.h"

namespace extensions {

Command::Command() = default;
Command::Command(const std::string& command_name,
                 const std::u16string& description,
                 const ui::Accelerator& accelerator,
                 bool global)
    : command_name_(command_name),
      description_(description),
      accelerator_(accelerator),
      global_(global) {}
Command::Command(const Command&) = default;
Command& Command::operator=(const Command&) = default;
Command::~Command() = default;

// static
bool Command::IsActionRelatedCommand(std::string_view command_name) {
  return command_name == manifest_values::kActionCommandEvent ||
         command_name == manifest_values::kBrowserActionCommandEvent ||
         command_name == manifest_values::kPageActionCommandEvent;
}

namespace {

// Names match by exact case: "A" and "Up" are keys, "a" and "up" are not.
ui::KeyboardCode KeyFromName(std::string_view name) {
  if (name.size() == 1) {
    char c = name[0];
    if (c >= 'A' && c <= 'Z') {
      // Letter codes are consecutive, so "C" gives VKEY_A + 2.
      return static_cast<ui::KeyboardCode>(ui::VKEY_A + (c - 'A'));
    }
    if (c >= '0' && c <= '9') {
      return static_cast<ui::KeyboardCode>(ui::VKEY_0 + (c - '0'));
    }
    return ui::VKEY_UNKNOWN;
  }
  static constexpr struct {
    std::string_view name;
    ui::KeyboardCode code;
  } kNamed[] = {
      {"Comma", ui::VKEY_OEM_COMMA},
      {"Period", ui::VKEY_OEM_PERIOD},
      {"Space", ui::VKEY_SPACE},
      {"Up", ui::VKEY_UP},
      {"Down", ui::VKEY_DOWN},
      {"Left", ui::VKEY_LEFT},
      {"Right", ui::VKEY_RIGHT},
      {"Delete", ui::VKEY_DELETE},
      {"Home", ui::VKEY_HOME},
      {"End", ui::VKEY_END},
      {"PageUp", ui::VKEY_PRIOR},
      {"PageDown", ui::VKEY_NEXT},
      {"Insert", ui::VKEY_INSERT},
      {"MediaNextTrack", ui::VKEY_MEDIA_NEXT_TRACK},
      {"MediaPrevTrack", ui::VKEY_MEDIA_PREV_TRACK},
      {"MediaPlayPause", ui::VKEY_MEDIA_PLAY_PAUSE},
      {"MediaStop", ui::VKEY_MEDIA_STOP},
  };
  for (const auto& named : kNamed) {
    if (named.name == name) {
      return named.code;
    }
  }
  if (name.size() <= 3 && name[0] == 'F') {
    int number = 0;
    for (char c : name.substr(1)) {
      if (c < '0' || c > '9') {
        return ui::VKEY_UNKNOWN;
      }
      number = number * 10 + (c - '0');
    }
    // "F12" builds 1, then 12, and gives VKEY_F1 + 11. "F" alone leaves 0 and "F13" gives 13, so
    // both end as unknown.
    if (number >= 1 && number <= 12) {
      return static_cast<ui::KeyboardCode>(ui::VKEY_F1 + number - 1);
    }
  }
  return ui::VKEY_UNKNOWN;
}

bool IsMediaKey(ui::KeyboardCode key) {
  return key == ui::VKEY_MEDIA_NEXT_TRACK || key == ui::VKEY_MEDIA_PREV_TRACK ||
         key == ui::VKEY_MEDIA_PLAY_PAUSE || key == ui::VKEY_MEDIA_STOP;
}

}  // namespace

// static
ui::Accelerator Command::StringToAccelerator(std::string_view text) {
  // Spaces and empty parts are kept so that they cause a refusal: "Ctrl + Y" yields "Ctrl ", which
  // is no modifier, and "Ctrl++Y" has an empty middle part.
  std::vector<std::string_view> parts = base::SplitStringPiece(
      text, "+", base::KEEP_WHITESPACE, base::SPLIT_WANT_ALL);
  // A media key stands alone; every other key comes with modifiers.
  if (parts.size() == 1 && IsMediaKey(KeyFromName(parts[0]))) {
    return ui::Accelerator(KeyFromName(parts[0]), ui::EF_NONE);
  }
  // One key with one to three modifiers makes two to four parts. A lone "F5" is refused here,
  // before the function key exception below.
  if (parts.size() < 2 || parts.size() > 4) {
    return ui::Accelerator();
  }
  int modifiers = ui::EF_NONE;
  ui::KeyboardCode key = ui::VKEY_UNKNOWN;
  for (size_t i = 0; i < parts.size(); ++i) {
    std::string_view part = parts[i];
    const bool last = i + 1 == parts.size();
    int flag = ui::EF_NONE;
    if (part == "Ctrl") {
#if defined(__APPLE__)
      // On Apple platforms "Ctrl" means the Command key, so "Ctrl+Command+K" sets the same flag
      // twice and is refused. "MacCtrl" is the way to name the real Control key there.
      flag = ui::EF_COMMAND_DOWN;
#else
      flag = ui::EF_CONTROL_DOWN;
#endif
    } else if (part == "Command") {
      flag = ui::EF_COMMAND_DOWN;
    } else if (part == "MacCtrl") {
      flag = ui::EF_CONTROL_DOWN;
    } else if (part == "Alt") {
      flag = ui::EF_ALT_DOWN;
    } else if (part == "Shift") {
      flag = ui::EF_SHIFT_DOWN;
    }
    if (flag != ui::EF_NONE) {
      // A modifier as the key, or named twice, makes no shortcut.
      if (last || (modifiers & flag)) {
        return ui::Accelerator();
      }
      modifiers |= flag;
      continue;
    }
    // Only the last part may be a key, so "Y+Ctrl" fails at its first part.
    if (!last) {
      return ui::Accelerator();
    }
    key = KeyFromName(part);
  }
  // A media key that gets this far came with modifiers, since the lone form returned above.
  if (key == ui::VKEY_UNKNOWN || IsMediaKey(key)) {
    return ui::Accelerator();
  }
  const bool function_key = key >= ui::VKEY_F1 && key <= ui::VKEY_F12;
  const int needed =
      ui::EF_CONTROL_DOWN | ui::EF_ALT_DOWN | ui::EF_COMMAND_DOWN;
  // Shift is left out of the needed flags: "Shift+Y" is refused, while "Shift+F5" passes as a
  // function key.
  if (!function_key && !(modifiers & needed)) {
    return ui::Accelerator();
  }
  return ui::Accelerator(key, modifiers);
}

}  // namespace extensions
