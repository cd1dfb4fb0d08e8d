/*
 * Turns the platform's flag entries into snapshots for the page and carries the page's changes
 * back to the stored flags. A change goes into flags_storage_, is committed and is followed by a
 * push of a complete new snapshot. The launch values are shared by the handlers of the process,
 * while the undo token and the saved set belong to one handler.
 */
#include "halvex/browser/ui/webui/flags/flags_page_handler.h"

#include <map>
#include <utility>

#include "base/no_destructor.h"
#include "base/strings/string_number_conversions.h"
#include "base/strings/string_util.h"
#include "chrome/browser/about_flags.h"
#include "chrome/browser/lifetime/application_lifetime.h"
#include "halvex/browser/core/halvex_ui_util.h"

namespace halvex {

namespace {

constexpr char kEnabled[] = "enabled";
constexpr char kDisabled[] = "disabled";

// The value of every flag in the process's first snapshot, by internal
// name; empty until that snapshot. UI thread only.
std::map<std::string, std::string>& LaunchValues() {
  // NoDestructor keeps the map alive until the process ends, so no destructor runs at exit.
  static base::NoDestructor<std::map<std::string, std::string>> values;
  return *values;
}

flags::mojom::FlagOptionPtr MakeOption(const std::string& internal_name,
                                       const std::string& description) {
  auto option = flags::mojom::FlagOption::New();
  option->internal_name = internal_name;
  option->description = description;
  return option;
}

// A missing key and a value that is not a string both give an empty string.
std::string StringOf(const base::Value::Dict& dict, std::string_view key) {
  const std::string* value = dict.FindString(key);
  return value ? *value : std::string();
}

}  // namespace

// An entry with an "options" list is multi-valued and takes its values from the option names; one
// without is a plain on/off flag.
flags::mojom::FlagPtr FlagFromEntry(const base::Value::Dict& entry,
                                    const std::string& reason) {
  auto flag = flags::mojom::Flag::New();
  flag->internal_name = StringOf(entry, "internal_name");
  flag->name = StringOf(entry, "name");
  flag->description = StringOf(entry, "description");
  flag->unsupported_reason = reason;
  if (const base::Value::List* options = entry.FindList("options")) {
    for (const base::Value& item : *options) {
      if (!item.is_dict()) {
        continue;
      }
      const base::Value::Dict& option = item.GetDict();
      const std::string* name = option.FindString("internal_name");
      if (!name) {
        continue;
      }
      // Checked before the push below, so the default is the first option that has a name, not
      // simply the first in the list.
      if (flag->options.empty()) {
        flag->default_value = *name;
      }
      if (option.FindBool("selected").value_or(false)) {
        flag->value = *name;
      }
      const std::string* description = option.FindString("description");
      flag->options.push_back(
          MakeOption(*name, description ? *description : *name));
    }
    if (flag->value.empty()) {
      flag->value = flag->default_value;
    }
    return flag;
  }
  // The option labels of plain flags are the platform's, in English.
  flag->options.push_back(MakeOption(kDisabled, "Disabled"));
  flag->options.push_back(MakeOption(kEnabled, "Enabled"));
  flag->value =
      entry.FindBool("enabled").value_or(false) ? kEnabled : kDisabled;
  // Only an explicit false flips the default: enabled with is_default false gives "disabled",
  // while a missing key counts as being at the default.
  const std::optional<bool> is_default = entry.FindBool("is_default");
  if (is_default.has_value() && !*is_default) {
    flag->default_value = flag->value == kEnabled ? kDisabled : kEnabled;
  } else {
    flag->default_value = flag->value;
  }
  return flag;
}

void ResetFlagsLaunchValuesForTesting() {
  LaunchValues().clear();
}

FlagsPageHandler::FlagsPageHandler(
    PrefService* local_state,
    mojo::PendingRemote<flags::mojom::Page> page,
    mojo::PendingReceiver<flags::mojom::PageHandler> handler)
    : flags_storage_(local_state),
      page_(std::move(page)),
      receiver_(this, std::move(handler)) {}

FlagsPageHandler::~FlagsPageHandler() = default;

flags::mojom::SnapshotPtr FlagsPageHandler::BuildSnapshot() {
  base::Value::List supported;
  base::Value::List unsupported;
  about_flags::GetFlagFeatureEntries(&flags_storage_, supported, unsupported);
  std::map<std::string, std::string>& launch_values = LaunchValues();
  // Read once, before the loop fills the map; testing emptiness per entry would record the first
  // flag alone.
  const bool first = launch_values.empty();
  const std::string reason = IsUiLanguageChinese()
                                 ? "这台设备的系统不支持"
                                 : "Not supported on this system";

  auto snapshot = flags::mojom::Snapshot::New();
  snapshot->flags.reserve(supported.size() + unsupported.size());
  auto add = [&](const base::Value::List& entries, const std::string& note) {
    for (const base::Value& entry : entries) {
      if (!entry.is_dict()) {
        continue;
      }
      flags::mojom::FlagPtr flag = FlagFromEntry(entry.GetDict(), note);
      if (first) {
        launch_values.emplace(flag->internal_name, flag->value);
      }
      // A flag that the first snapshot did not contain is shown as launched with its current
      // value.
      auto launch = launch_values.find(flag->internal_name);
      flag->launch_value =
          launch != launch_values.end() ? launch->second : flag->value;
      snapshot->flags.push_back(std::move(flag));
    }
  };
  add(supported, std::string());
  add(unsupported, reason);
  snapshot->undo_token = undo_token_;
  return snapshot;
}

void FlagsPageHandler::GetSnapshot(GetSnapshotCallback callback) {
  std::move(callback).Run(BuildSnapshot());
}

void FlagsPageHandler::SetFlag(const std::string& internal_name,
                               const std::string& value) {
  // Cleared for refused values too, so any SetFlag call ends the chance to undo an earlier reset.
  undo_token_.clear();
  if (value == kEnabled || value == kDisabled) {
    // The "@" is part of the prefix, so "force-color" cannot set "force-color-profile@3", while
    // "force-color-profile" can.
    about_flags::SetFeatureEntryEnabled(&flags_storage_, internal_name,
                                        value == kEnabled);
  } else if (base::StartsWith(value, internal_name + "@")) {
    // An option of a multi-valued flag; the flag state refuses indexes
    // the flag does not have.
    about_flags::SetFeatureEntryEnabled(&flags_storage_, value, true);
  }
  flags_storage_.CommitPendingWrites();
  PushSnapshot();
}

void FlagsPageHandler::ResetAll() {
  // Must come before the reset, which empties the set that the undo needs.
  saved_flags_ = flags_storage_.GetFlags();
  about_flags::ResetAllFlags(&flags_storage_);
  flags_storage_.CommitPendingWrites();
  ++reset_count_;
  // The counter makes each reset's token differ from the earlier ones of this handler: "1", then
  // "2".
  undo_token_ = base::NumberToString(reset_count_);
  PushSnapshot();
}

void FlagsPageHandler::UndoResetAll(const std::string& token) {
  // undo_token_ is empty when nothing can be undone, so without the first test an empty token
  // would match it and overwrite the stored flags with saved_flags_.
  if (token.empty() || token != undo_token_) {
    return;
  }
  // Cleared before the push, so the new snapshot no longer offers the undo and a repeated token is
  // ignored.
  undo_token_.clear();
  flags_storage_.SetFlags(saved_flags_);
  flags_storage_.CommitPendingWrites();
  saved_flags_.clear();
  PushSnapshot();
}

void FlagsPageHandler::Restart() {
  chrome::AttemptRestart();
}

void FlagsPageHandler::PushSnapshot() {
  page_->OnChanged(BuildSnapshot());
}

}  // namespace halvex
