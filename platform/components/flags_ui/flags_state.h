// The flags page's model over a table of entries and a storage: which
// entries are on, the entry dictionaries the page lists, setting and
// resetting entries, and the switches and features the stored entries give
// the browser at start-up.
#ifndef COMPONENTS_FLAGS_UI_FLAGS_STATE_H_
#define COMPONENTS_FLAGS_UI_FLAGS_STATE_H_

#include <span>
#include <string>
#include <string_view>

#include "base/values.h"
#include "components/flags_ui/feature_entry.h"

namespace base {
class CommandLine;
}

namespace flags_ui {

class FlagsStorage;

// Switches around those that came from the stored entries.
inline constexpr char kFlagSwitchesBegin[] = "flag-switches-begin";
inline constexpr char kFlagSwitchesEnd[] = "flag-switches-end";

class FlagsState {
 public:
  // `entries` must outlive the state; their internal names are unique and
  // hold no "@".
  explicit FlagsState(std::span<const FeatureEntry> entries);
  FlagsState(const FlagsState&) = delete;
  FlagsState& operator=(const FlagsState&) = delete;
  ~FlagsState();

  // Turns the entry `internal_name` on or off; for a multi-valued entry
  // the name is "<entry>@<index>" (the index in plain decimal, 0 being
  // the default option) and turning it on selects that option. Returns
  // false, changing nothing, for a name no entry has, an index outside
  // the entry's options, or turning on an entry that does not apply to
  // this system.
  bool SetFeatureEntryEnabled(FlagsStorage* storage,
                              std::string_view internal_name,
                              bool enable) const;

  // Turns every entry off, unknown names included.
  void ResetAllFlags(FlagsStorage* storage) const;

  // The page's entry dictionaries in table order: those that apply to
  // this system into `supported`, the others into `unsupported`. Each has
  // "internal_name", "name", "description" and either "options" (each with
  // "internal_name", "description" and "selected") or "enabled" and
  // "is_default".
  void GetFlagFeatureEntries(FlagsStorage* storage,
                             base::Value::List& supported,
                             base::Value::List& unsupported) const;

  // Adds the switches and features of the stored entries to
  // `command_line`, between --flag-switches-begin and --flag-switches-end.
  // Stored names of no entry, or of entries that do not apply here, are
  // skipped (and logged) and stay stored.
  void ConvertFlagsToSwitches(FlagsStorage* storage,
                              base::CommandLine* command_line) const;

  std::span<const FeatureEntry> entries() const { return entries_; }

 private:
  const FeatureEntry* FindEntry(std::string_view internal_name) const;

  const std::span<const FeatureEntry> entries_;
};

}  // namespace flags_ui

#endif  // COMPONENTS_FLAGS_UI_FLAGS_STATE_H_
