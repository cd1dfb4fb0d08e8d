// One entry of the flags page's table: what it is called, where it applies
// and which switch or feature it turns on.
#ifndef COMPONENTS_FLAGS_UI_FEATURE_ENTRY_H_
#define COMPONENTS_FLAGS_UI_FEATURE_ENTRY_H_

#include <span>

namespace flags_ui {

// The systems an entry applies to, as bits.
enum Platform : unsigned {
  kOsMac = 1 << 0,
  kOsWin = 1 << 1,
  kOsLinux = 1 << 2,
};

// The system this build runs as: the browser is a Mac application.
inline constexpr unsigned kCurrentPlatform = kOsMac;

// One option of a multi-valued entry: its label and the switch (with its
// value, possibly empty) that choosing it adds. The first option is the
// default and adds nothing.
struct FeatureEntryChoice {
  const char* description;
  const char* command_line_switch;
  const char* command_line_value;
};

struct FeatureEntry {
  enum Type {
    // On or off; on adds `command_line_switch` (with `command_line_value`).
    SINGLE_VALUE,
    // On or off; on enables the feature named `feature_name`.
    FEATURE_VALUE,
    // One of `choices`, the first by default.
    MULTI_VALUE,
  };

  const char* internal_name;
  const char* visible_name;
  const char* visible_description;
  unsigned supported_platforms;
  Type type;
  const char* command_line_switch = "";
  const char* command_line_value = "";
  const char* feature_name = "";
  std::span<const FeatureEntryChoice> choices = {};

  bool IsSupported() const {
    return (supported_platforms & kCurrentPlatform) != 0;
  }
};

}  // namespace flags_ui

#endif  // COMPONENTS_FLAGS_UI_FEATURE_ENTRY_H_
