/*
 * Manages the choices of the flags page as a set of names in a FlagsStorage. A plain entry is
 * stored under its internal name, an option of a multi-valued entry as name, '@' and index, and a
 * default as nothing at all. SetFeatureEntryEnabled edits that set, GetFlagFeatureEntries
 * describes it for display, and ConvertFlagsToSwitches turns it into command-line switches. No
 * state is kept between calls besides the entry table, which is held as a span and so must outlive
 * this object.
 */
#include "components/flags_ui/flags_state.h"

#include <set>
#include <utility>
#include <vector>

#include "base/base_switches.h"
#include "base/command_line.h"
#include "base/logging.h"
#include "base/strings/string_number_conversions.h"
#include "base/strings/string_split.h"
#include "base/strings/string_util.h"
#include "components/flags_ui/flags_storage.h"

namespace flags_ui {

namespace {

// Splits a stored name into entry and option, so an entry's internal name must not contain it:
// lookups cut the name at the first one.
constexpr char kMultiSeparator = '@';

std::string OptionName(const FeatureEntry& entry, size_t index) {
  return std::string(entry.internal_name) + kMultiSeparator +
         base::NumberToString(index);
}

// The index of a multi-valued entry's option named by `text`, which must
// be the plain decimal form ("2", never "02", "+2" or "-1").
bool ParseOptionIndex(const FeatureEntry& entry,
                      std::string_view text,
                      size_t* index) {
  int value = 0;
  // Converting the number back and comparing rejects other spellings: "02" parses to 2, which
  // prints as "2" and differs. One option thus has one stored name, which the exact comparisons
  // elsewhere rely on. With three choices, "2" passes and "3" fails the range test.
  if (text.empty() || !base::StringToInt(text, &value) || value < 0 ||
      base::NumberToString(value) != text ||
      static_cast<size_t>(value) >= entry.choices.size()) {
    return false;
  }
  *index = static_cast<size_t>(value);
  return true;
}

// The option of a multi-valued entry stored in `flags`; 0 (the default)
// when none is.
size_t SelectedOption(const FeatureEntry& entry,
                      const std::set<std::string>& flags) {
  // Starts at 1 because 0 is the answer when nothing matches. If several options are stored, the
  // lowest index wins.
  for (size_t i = 1; i < entry.choices.size(); ++i) {
    if (flags.count(OptionName(entry, i))) {
      return i;
    }
  }
  return 0;
}

// Removes every option of a multi-valued entry from `flags`.
void EraseOptions(const FeatureEntry& entry, std::set<std::string>& flags) {
  // Starts at 0, unlike SelectedOption, so that a stored "name@0" is cleared too.
  for (size_t i = 0; i < entry.choices.size(); ++i) {
    flags.erase(OptionName(entry, i));
  }
}

}  // namespace

FlagsState::FlagsState(std::span<const FeatureEntry> entries)
    : entries_(entries) {}

FlagsState::~FlagsState() = default;

const FeatureEntry* FlagsState::FindEntry(
    std::string_view internal_name) const {
  // A linear search; if two entries shared a name, the first would be found.
  for (const FeatureEntry& entry : entries_) {
    if (internal_name == entry.internal_name) {
      return &entry;
    }
  }
  return nullptr;
}

// Works on a copy of the stored set and writes it back only at the end, so a refused request
// leaves storage unchanged. The result is false for a refusal and otherwise whatever SetFlags
// reports.
bool FlagsState::SetFeatureEntryEnabled(FlagsStorage* storage,
                                        std::string_view internal_name,
                                        bool enable) const {
  std::set<std::string> flags = storage->GetFlags();
  const size_t at = internal_name.find(kMultiSeparator);
  // Without a separator, at is npos and substr takes the whole name.
  const FeatureEntry* entry = FindEntry(internal_name.substr(0, at));
  if (!entry) {
    LOG(WARNING) << "Flags: no entry is named by a name of "
                 << internal_name.size() << " bytes";
    return false;
  }
  // Only enabling is refused, so an entry stored for another system can still be switched off.
  if (enable && !entry->IsSupported()) {
    LOG(WARNING) << "Flags: " << entry->internal_name
                 << " does not apply to this system";
    return false;
  }
  if (entry->type == FeatureEntry::MULTI_VALUE) {
    size_t index = 0;
    if (at == std::string_view::npos ||
        !ParseOptionIndex(*entry, internal_name.substr(at + 1), &index)) {
      LOG(WARNING) << "Flags: " << entry->internal_name
                   << " has no such option";
      return false;
    }
    const std::string option = OptionName(*entry, index);
    if (enable) {
      // Dropping the other options first keeps at most one per entry: with "x@1" stored, enabling
      // "x@2" leaves just "x@2", and enabling "x@0" leaves none.
      EraseOptions(*entry, flags);
      // The default option is stored as no option at all.
      if (index != 0) {
        flags.insert(option);
      }
    } else {
      // Removes just the named option; disabling "x@0" while "x@1" is stored changes nothing.
      flags.erase(option);
    }
  } else {
    if (at != std::string_view::npos) {
      LOG(WARNING) << "Flags: " << entry->internal_name << " has no options";
      return false;
    }
    if (enable) {
      flags.insert(entry->internal_name);
    } else {
      flags.erase(entry->internal_name);
    }
  }
  return storage->SetFlags(flags);
}

void FlagsState::ResetAllFlags(FlagsStorage* storage) const {
  storage->SetFlags({});
}

void FlagsState::GetFlagFeatureEntries(FlagsStorage* storage,
                                       base::Value::List& supported,
                                       base::Value::List& unsupported) const {
  const std::set<std::string> flags = storage->GetFlags();
  for (const FeatureEntry& entry : entries_) {
    base::Value::Dict dict;
    dict.Set("internal_name", entry.internal_name);
    dict.Set("name", entry.visible_name);
    dict.Set("description", entry.visible_description);
    if (entry.type == FeatureEntry::MULTI_VALUE) {
      // Gives 0 when no option is stored, so one option is marked selected whenever the entry has
      // choices.
      const size_t selected = SelectedOption(entry, flags);
      base::Value::List options;
      for (size_t i = 0; i < entry.choices.size(); ++i) {
        base::Value::Dict option;
        option.Set("internal_name", OptionName(entry, i));
        option.Set("description", entry.choices[i].description);
        option.Set("selected", i == selected);
        options.Append(std::move(option));
      }
      dict.Set("options", std::move(options));
    } else {
      const bool enabled = flags.count(entry.internal_name) > 0;
      dict.Set("enabled", enabled);
      // Every plain entry is off by default.
      dict.Set("is_default", !enabled);
    }
    (entry.IsSupported() ? supported : unsupported).Append(std::move(dict));
  }
}

// Stored names are checked again here, since the table or the system may not match what was
// stored. A bad name is logged and skipped without stopping the rest. Switches and features are
// collected first, so that the command line is touched only if there is something to add.
void FlagsState::ConvertFlagsToSwitches(FlagsStorage* storage,
                                        base::CommandLine* command_line) const {
  std::vector<std::pair<std::string, std::string>> switches;
  std::vector<std::string> features;
  for (const std::string& name : storage->GetFlags()) {
    const size_t at = name.find(kMultiSeparator);
    const FeatureEntry* entry = FindEntry(std::string_view(name).substr(0, at));
    if (!entry || !entry->IsSupported()) {
      LOG(WARNING) << "Flags: skipping the stored entry " << name
                   << (entry ? ", which does not apply to this system"
                             : ", which no entry has");
      continue;
    }
    if (entry->type == FeatureEntry::MULTI_VALUE) {
      size_t index = 0;
      if (at == std::string::npos ||
          !ParseOptionIndex(*entry, std::string_view(name).substr(at + 1),
                            &index)) {
        LOG(WARNING) << "Flags: skipping the stored entry " << name
                     << ", which names no option";
        continue;
      }
      const FeatureEntryChoice& choice = entry->choices[index];
      // An option with an empty switch name, such as the default, adds nothing.
      if (*choice.command_line_switch) {
        switches.emplace_back(choice.command_line_switch,
                              choice.command_line_value);
      }
    } else if (at != std::string::npos) {
      LOG(WARNING) << "Flags: skipping the stored entry " << name
                   << ", which names no option";
    } else if (entry->type == FeatureEntry::FEATURE_VALUE) {
      features.push_back(entry->feature_name);
    } else {
      switches.emplace_back(entry->command_line_switch,
                            entry->command_line_value);
    }
  }
  // Keeps the begin and end markers off the command line when no flag has an effect.
  if (switches.empty() && features.empty()) {
    return;
  }
  // The two markers enclose what the flags added, so the end marker must be appended last.
  command_line->AppendSwitch(kFlagSwitchesBegin);
  for (const auto& [name, value] : switches) {
    command_line->AppendSwitchASCII(name, value);
  }
  if (!features.empty()) {
    // The features join those the command line enables already.
    std::string list =
        command_line->GetSwitchValueASCII(switches::kEnableFeatures);
    // The value is read back and extended because a later switch of the same name replaces the
    // earlier value. With "A" already enabled and B and C from flags, the list becomes "A,B,C";
    // with nothing enabled before, it is "B,C" with no leading comma.
    for (const std::string& feature : features) {
      if (!list.empty()) {
        list += ',';
      }
      list += feature;
    }
    command_line->AppendSwitchASCII(switches::kEnableFeatures, list);
  }
  command_line->AppendSwitch(kFlagSwitchesEnd);
}

}  // namespace flags_ui
