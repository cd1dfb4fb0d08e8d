/*
 * Holds the compiled-in table of flag entries and passes the flags page's operations on to one
 * shared state object. The free functions add no logic of their own: each fetches the state
 * through GetCurrentFlagsState() and hands it the caller's storage, so the choices live in that
 * storage, not here.
 */
#include "chrome/browser/about_flags.h"

#include "base/no_destructor.h"
#include "components/flags_ui/feature_entry.h"
#include "components/flags_ui/flags_state.h"

namespace about_flags {

namespace {

using flags_ui::FeatureEntry;
using flags_ui::FeatureEntryChoice;

// An option is named by its index ("<entry>@<index>"), so inserting or reordering rows changes
// which choice such a name refers to. The Default row names no switch.
constexpr FeatureEntryChoice kForceColorProfileChoices[] = {
    {"Default", "", ""},
    {"sRGB", "force-color-profile", "srgb"},
    {"Display P3 D65", "force-color-profile", "display-p3-d65"},
    {"Generic RGB", "force-color-profile", "generic-rgb"},
};

// The fields are positional: a MULTI_VALUE entry fills three unused strings with "" to reach its
// choices, and a FEATURE_VALUE entry fills two to reach its feature name.
constexpr FeatureEntry kFeatureEntries[] = {
    {"smooth-scrolling", "Smooth Scrolling",
     "Animate smoothly when scrolling page content.", flags_ui::kOsMac,
     FeatureEntry::SINGLE_VALUE, "enable-smooth-scrolling"},
    {"force-color-profile", "Force color profile",
     "Forces the browser to use the chosen color profile instead of the "
     "display's.",
     flags_ui::kOsMac | flags_ui::kOsWin | flags_ui::kOsLinux,
     FeatureEntry::MULTI_VALUE, "", "", "", kForceColorProfileChoices},
    {"enable-parallel-downloading", "Parallel downloading",
     "Downloads a file over several connections at once.",
     flags_ui::kOsMac | flags_ui::kOsWin | flags_ui::kOsLinux,
     FeatureEntry::FEATURE_VALUE, "", "", "ParallelDownloading"},
    {"windows-gaming-input", "Windows gaming input",
     "Reads game controllers through the Windows gaming input interface.",
     flags_ui::kOsWin, FeatureEntry::SINGLE_VALUE,
     "enable-windows-gaming-input"},
};

}  // namespace

flags_ui::FlagsState* GetCurrentFlagsState() {
  // Built on the first call and never destroyed, so the returned pointer stays valid until the
  // process ends.
  static base::NoDestructor<flags_ui::FlagsState> state(kFeatureEntries);
  return state.get();
}

void GetFlagFeatureEntries(flags_ui::FlagsStorage* storage,
                           base::Value::List& supported,
                           base::Value::List& unsupported) {
  GetCurrentFlagsState()->GetFlagFeatureEntries(storage, supported,
                                                unsupported);
}

bool SetFeatureEntryEnabled(flags_ui::FlagsStorage* storage,
                            std::string_view internal_name,
                            bool enable) {
  return GetCurrentFlagsState()->SetFeatureEntryEnabled(storage, internal_name,
                                                        enable);
}

void ResetAllFlags(flags_ui::FlagsStorage* storage) {
  GetCurrentFlagsState()->ResetAllFlags(storage);
}

void ConvertFlagsToSwitches(flags_ui::FlagsStorage* storage,
                            base::CommandLine* command_line) {
  GetCurrentFlagsState()->ConvertFlagsToSwitches(storage, command_line);
}

}  // namespace about_flags
