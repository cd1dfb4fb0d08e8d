/*
 * Builds an Extension from a parsed manifest, or returns null with the text of the first error.
 * Create settles the id, then Init reads the manifest in a fixed order and stores values in
 * members as they pass their checks. Later steps lean on earlier ones: resource URLs need id_, the
 * choice of keys needs manifest_version_, and the commands need the action. Some faults end the
 * load, while an action key for the other manifest version or an unusable permission string only
 * adds to install_warnings_. Manifest paths go through SafeRelativePath before they are stored.
 */
#include "extensions/common/extension.h"

#include <cstdint>
#include <string_view>
#include <utility>

#include "base/strings/strcat.h"
#include "base/strings/string_number_conversions.h"
#include "base/strings/string_split.h"
#include "base/strings/string_util.h"
#include "base/strings/utf_string_conversions.h"
#include "extensions/common/constants.h"
#include "openssl/sha.h"

namespace extensions {

namespace {

// The manifest's keys.
constexpr char kName[] = "name";
constexpr char kVersion[] = "version";
constexpr char kManifestVersion[] = "manifest_version";
constexpr char kIcons[] = "icons";
constexpr char kCommands[] = "commands";
constexpr char kPermissions[] = "permissions";
constexpr char kHostPermissions[] = "host_permissions";
constexpr char kHomepageUrl[] = "homepage_url";
constexpr char kSidePanel[] = "side_panel";
constexpr char kDescription[] = "description";
constexpr char kOptionalPermissions[] = "optional_permissions";
constexpr char kOptionalHostPermissions[] = "optional_host_permissions";
constexpr char kOptionsUi[] = "options_ui";
// The largest icon size a manifest may name.
constexpr int kMaxIconSize = 2048;

std::string Quoted(std::string_view text) {
  // Error texts quote what the manifest said; a huge value is cut.
  constexpr size_t kMaxQuoted = 64;
  std::string shown(text.substr(0, kMaxQuoted));
  // A text of exactly 64 bytes is shown whole; from 65 on it is cut and gets the dots.
  if (text.size() > kMaxQuoted) {
    shown += "...";
  }
  return "'" + shown + "'";
}

bool IsValidVersion(std::string_view version) {
  // Empty parts are kept by the split, so "1..2" and "1." reach the loop and are refused there
  // instead of passing as shorter versions.
  std::vector<std::string_view> parts = base::SplitStringPiece(
      version, ".", base::KEEP_WHITESPACE, base::SPLIT_WANT_ALL);
  if (parts.empty() || parts.size() > 4) {
    return false;
  }
  for (std::string_view part : parts) {
    // Five digits at most keeps the sum within 99999, so the int cannot overflow before the range
    // test.
    if (part.empty() || part.size() > 5) {
      return false;
    }
    int value = 0;
    for (char c : part) {
      if (c < '0' || c > '9') {
        return false;
      }
      value = value * 10 + (c - '0');
    }
    // A leading zero is refused only in a longer part: "1.0" is valid, "1.02" is not.
    if (value > 65535 || (part.size() > 1 && part[0] == '0')) {
      return false;
    }
  }
  return true;
}

// A manifest path made relative: one leading "/" is dropped; a path that
// climbs out of the folder, or is empty, is none.
std::optional<std::string> SafeRelativePath(std::string_view path) {
  // Only one slash goes. "//a.png" becomes "/a.png", whose empty first part is refused below.
  if (!path.empty() && path[0] == '/') {
    path.remove_prefix(1);
  }
  // The split below knows only "/", so a backslash could hide a ".." from it where backslashes
  // also separate folders. A NUL would end the path early in C file calls.
  if (path.empty() || path.find('\\') != std::string_view::npos ||
      path.find('\0') != std::string_view::npos) {
    return std::nullopt;
  }
  // Each part is judged alone: "a/../b", "a//b" and "a/" are refused, while "a..b/c" passes
  // because ".." is not a whole part.
  for (std::string_view part : base::SplitStringPiece(
           path, "/", base::KEEP_WHITESPACE, base::SPLIT_WANT_ALL)) {
    if (part == ".." || part.empty()) {
      return std::nullopt;
    }
  }
  return std::string(path);
}

// Reads an icon dictionary ({"16": "a.png", ...}) into `icons`.
bool ReadIconSet(const base::Value::Dict& dict,
                 std::string_view key,
                 ExtensionIconSet* icons,
                 std::string* error) {
  // Icons are added as they are read, so a failure midway leaves the earlier ones in `icons`. The
  // callers then fail too, and Create discards the extension.
  for (const auto [size_text, path] : dict) {
    int size = 0;
    // StringToInt must consume the whole text, so "16px" fails just as "0", "-16" and "4096" do.
    if (!base::StringToInt(size_text, &size) || size <= 0 ||
        size > kMaxIconSize) {
      *error = "Invalid icon size " + Quoted(size_text) + " in '" +
               std::string(key) + "'.";
      return false;
    }
    // A value that is not a string leaves this unset, so a wrong type and a refused path share one
    // error.
    std::optional<std::string> relative;
    if (path.is_string()) {
      relative = SafeRelativePath(path.GetString());
    }
    if (!relative) {
      *error = "Invalid value for '" + std::string(key) + "[\"" + size_text +
               "\"]'.";
      return false;
    }
    icons->Add(size, *relative);
  }
  return true;
}

}  // namespace

ActionInfo::ActionInfo() = default;
ActionInfo::ActionInfo(const ActionInfo&) = default;
ActionInfo& ActionInfo::operator=(const ActionInfo&) = default;
ActionInfo::~ActionInfo() = default;

// static
scoped_refptr<Extension> Extension::Create(const base::FilePath& path,
                                           mojom::ManifestLocation location,
                                           const base::Value::Dict& manifest,
                                           int flags,
                                           std::string* error) {
  // An empty explicit id tells the other overload to derive one from the path.
  return Create(path, location, manifest, flags, std::string(), error);
}

// static
scoped_refptr<Extension> Extension::Create(const base::FilePath& path,
                                           mojom::ManifestLocation location,
                                           const base::Value::Dict& manifest,
                                           int flags,
                                           const ExtensionId& explicit_id,
                                           std::string* error) {
  // The reference is held from the start, so each failing exit below frees the half-built object.
  scoped_refptr<Extension> extension(
      new Extension(path, location, manifest, flags));
  // The id must be set before Init runs, because the popup and options URLs are built from it
  // through GetResourceURL.
  extension->id_ = explicit_id.empty() ? GenerateIdForPath(path) : explicit_id;
  // Init and its helpers write their error without a null test. This local text lets them do so
  // even when the caller passed no `error`.
  std::string init_error;
  if (!IdIsValid(extension->id_)) {
    init_error = "Invalid extension id " + Quoted(extension->id_) + ".";
  } else if (extension->Init(&init_error)) {
    return extension;
  }
  // The caller's string is touched only on failure; on success it keeps what it held.
  if (error) {
    *error = init_error;
  }
  return nullptr;
}

// static
ExtensionId Extension::GenerateIdForPath(const base::FilePath& path) {
  // The path is hashed as written, without being resolved. The same text gives the same id each
  // time, but another spelling of the same folder gives a different one.
  const std::string& bytes = path.value();
  uint8_t hash[SHA256_DIGEST_LENGTH];
  SHA256(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), hash);
  ExtensionId id;
  // Half of the 32-byte hash is used, with two letters per byte, which makes 32 letters from a to
  // p. A byte 0x3F gives 'd' for 3 and 'p' for 15.
  for (int i = 0; i < 16; ++i) {
    id += static_cast<char>('a' + (hash[i] >> 4));
    id += static_cast<char>('a' + (hash[i] & 0xF));
  }
  return id;
}

// static
bool Extension::IdIsValid(const std::string& id) {
  // These limits match what GenerateIdForPath produces, so a change to one needs the same change
  // in the other.
  if (id.size() != 32) {
    return false;
  }
  for (char c : id) {
    if (c < 'a' || c > 'p') {
      return false;
    }
  }
  return true;
}

// The manifest is cloned, so the extension does not depend on the caller's dictionary staying
// alive or unchanged.
Extension::Extension(const base::FilePath& path,
                     mojom::ManifestLocation location,
                     const base::Value::Dict& manifest,
                     int flags)
    : path_(path),
      location_(location),
      manifest_(manifest.Clone()),
      creation_flags_(flags) {}

Extension::~Extension() = default;

GURL Extension::GetResourceURL(const std::string& relative) const {
  // A refused path yields the extension's root URL, not an invalid one, so a caller cannot detect
  // the refusal by testing validity.
  std::optional<std::string> safe = SafeRelativePath(relative);
  return GURL(std::string(kExtensionScheme) + "://" + id_ + "/" +
              (safe ? *safe : std::string()));
}

base::FilePath Extension::GetResourcePath(const std::string& relative) const {
  std::optional<std::string> safe = SafeRelativePath(relative);
  // Here a refused path gives an empty FilePath, which callers can test for, unlike the root URL
  // that GetResourceURL returns.
  return safe ? path_.Append(*safe) : base::FilePath();
}

bool Extension::Init(std::string* error) {
  std::optional<int> manifest_version = manifest_.FindInt(kManifestVersion);
  if (!manifest_version || (*manifest_version != 2 && *manifest_version != 3)) {
    *error = "The 'manifest_version' key must be present and set to 2 or 3.";
    return false;
  }
  // This is stored before the loaders run: LoadAction and LoadPermissions both branch on it.
  manifest_version_ = *manifest_version;

  const std::string* name = manifest_.FindString(kName);
  // A name that is missing, not a string or made only of whitespace ends up empty, so one test
  // covers all three. The trimmed form is what gets stored.
  std::string trimmed =
      name ? std::string(base::TrimWhitespaceASCII(*name, base::TRIM_ALL))
           : std::string();
  if (trimmed.empty()) {
    *error = "Required value 'name' is missing or invalid.";
    return false;
  }
  name_ = std::move(trimmed);

  const std::string* version = manifest_.FindString(kVersion);
  if (!version || !IsValidVersion(*version)) {
    *error =
        "Required value 'version' is missing or invalid. It must be between "
        "1-4 dot-separated integers each between 0 and 65535.";
    return false;
  }
  version_ = *version;

  if (const base::Value* homepage = manifest_.Find(kHomepageUrl)) {
    GURL url = homepage->is_string() ? GURL(homepage->GetString()) : GURL();
    if (!url.is_valid() || !url.SchemeIsHTTPOrHTTPS()) {
      *error = "Invalid value for homepage url: " +
               Quoted(homepage->is_string() ? homepage->GetString() : "") + ".";
      return false;
    }
    homepage_url_ = url;
  }

  if (const base::Value* description = manifest_.Find(kDescription)) {
    if (!description->is_string()) {
      *error = "Invalid value for 'description'.";
      return false;
    }
    description_ = description->GetString();
  }
  // Only the presence of the key counts, whatever its value. A manifest with both keys is a
  // platform app, since "app" is tested first.
  if (manifest_.Find("app")) {
    type_ = TYPE_PLATFORM_APP;
  } else if (manifest_.Find("theme")) {
    type_ = TYPE_THEME;
  }

  // The key is optional, but once present it must be a dictionary with a usable "default_path"; an
  // empty dictionary fails the load.
  if (const base::Value* side_panel = manifest_.Find(kSidePanel)) {
    const std::string* default_path =
        side_panel->is_dict() ? side_panel->GetDict().FindString("default_path")
                              : nullptr;
    std::optional<std::string> relative =
        default_path ? SafeRelativePath(*default_path) : std::nullopt;
    if (!relative) {
      *error = "Invalid value for 'side_panel.default_path'.";
      return false;
    }
    side_panel_path_ = *relative;
  }

  // The chain stops at the first failure, so `error` describes that one. LoadAction must stay
  // ahead of LoadCommands, which looks at action_info_ to decide which action command counts.
  return LoadIcons(error) && LoadAction(error) && LoadCommands(error) &&
         LoadPermissions(error) && LoadOptions(error);
}

bool Extension::LoadOptions(std::string* error) {
  const base::Value* options = manifest_.Find(kOptionsUi);
  if (!options) {
    return true;
  }
  const std::string* page =
      options->is_dict() ? options->GetDict().FindString("page") : nullptr;
  std::optional<std::string> relative =
      page ? SafeRelativePath(*page) : std::nullopt;
  if (!relative) {
    *error = "Invalid value for 'options_ui.page'.";
    return false;
  }
  options_url_ = GetResourceURL(*relative);
  // GetDict is sound here because `relative` could only be set from a dictionary. A missing or
  // non-boolean "open_in_tab" counts as false.
  options_open_in_tab_ =
      options->GetDict().FindBool("open_in_tab").value_or(false);
  return true;
}

bool Extension::LoadIcons(std::string* error) {
  const base::Value* icons = manifest_.Find(kIcons);
  if (!icons) {
    return true;
  }
  if (!icons->is_dict()) {
    *error = "Invalid value for 'icons'.";
    return false;
  }
  // The set is filled in place; on failure the whole extension is dropped, so a partly filled
  // icons_ does not reach the caller.
  return ReadIconSet(icons->GetDict(), kIcons, &icons_, error);
}

bool Extension::LoadAction(std::string* error) {
  static constexpr struct {
    const char* key;
    ActionInfo::Type type;
    int manifest_version;
  } kKeys[] = {
      {"action", ActionInfo::Type::kAction, 3},
      {"browser_action", ActionInfo::Type::kBrowser, 2},
      {"page_action", ActionInfo::Type::kPage, 2},
  };
  // The first key that fits the manifest version wins. A version 2 manifest with both
  // "browser_action" and "page_action" gets the browser action, and the page action is not read.
  for (const auto& key : kKeys) {
    const base::Value* value = manifest_.Find(key.key);
    if (!value) {
      continue;
    }
    // A key of the other version is a warning, not an error, so a version 3 manifest with only
    // "browser_action" loads without an action.
    if (key.manifest_version != manifest_version_) {
      install_warnings_.push_back(
          base::StrCat({"'", key.key, "' is not used in manifest version ",
                        base::NumberToString(manifest_version_), "."}));
      continue;
    }
    if (!value->is_dict()) {
      *error = "Invalid value for '" + std::string(key.key) + "'.";
      return false;
    }
    const base::Value::Dict& dict = value->GetDict();
    // The values are gathered in a local and moved to action_info_ only once all have passed.
    ActionInfo info;
    info.type = key.type;
    if (const base::Value* title = dict.Find("default_title")) {
      if (!title->is_string()) {
        *error =
            "Invalid value for '" + std::string(key.key) + ".default_title'.";
        return false;
      }
      info.default_title = title->GetString();
    }
    if (const base::Value* popup = dict.Find("default_popup")) {
      std::optional<std::string> relative;
      // An empty string is allowed and means no popup: it skips the path check and leaves
      // default_popup_url unset. A non-empty path that is refused, such as "../a.html", fails the
      // load.
      if (popup->is_string() && !popup->GetString().empty()) {
        relative = SafeRelativePath(popup->GetString());
      }
      if (!popup->is_string() || (!popup->GetString().empty() && !relative)) {
        *error =
            "Invalid value for '" + std::string(key.key) + ".default_popup'.";
        return false;
      }
      if (relative) {
        info.default_popup_url = GetResourceURL(*relative);
      }
    }
    if (const base::Value* icon = dict.Find("default_icon")) {
      std::string icon_key = std::string(key.key) + ".default_icon";
      if (icon->is_string()) {
        std::optional<std::string> relative =
            SafeRelativePath(icon->GetString());
        if (!relative) {
          *error = "Invalid value for '" + icon_key + "'.";
          return false;
        }
        // A single path names no size, so it is filed as the 16 pixel icon. The dictionary form
        // carries its own sizes.
        info.default_icon.Add(16, *relative);
      } else if (icon->is_dict()) {
        if (!ReadIconSet(icon->GetDict(), icon_key, &info.default_icon,
                         error)) {
          return false;
        }
      } else {
        *error = "Invalid value for '" + icon_key + "'.";
        return false;
      }
    }
    action_info_ = std::move(info);
    return true;
  }
  return true;
}

bool Extension::LoadCommands(std::string* error) {
  const base::Value* commands = manifest_.Find(kCommands);
  if (!commands) {
    return true;
  }
  if (!commands->is_dict()) {
    *error = "Invalid value for 'commands'.";
    return false;
  }
#if defined(__APPLE__)
  constexpr char kPlatformKey[] = "mac";
#else
  // Builds for anything but Apple platforms read the "linux" entry.
  constexpr char kPlatformKey[] = "linux";
#endif
  size_t with_shortcuts = 0;
  for (const auto [command_name, value] : commands->GetDict()) {
    const std::string where = "commands[" + Quoted(command_name) + "]";
    if (command_name.empty() || !value.is_dict()) {
      *error = "Invalid value for '" + where + "'.";
      return false;
    }
    const base::Value::Dict& dict = value.GetDict();
    ui::Accelerator accelerator;
    // The key may be one string for every platform or a dictionary by platform. The platform's own
    // entry is preferred and "default" is used if it has none.
    if (const base::Value* suggested = dict.Find("suggested_key")) {
      const std::string* text = nullptr;
      if (suggested->is_string()) {
        text = &suggested->GetString();
      } else if (suggested->is_dict()) {
        text = suggested->GetDict().FindString(kPlatformKey);
        if (!text) {
          text = suggested->GetDict().FindString("default");
        }
      }
      if (text) {
        accelerator = Command::StringToAccelerator(*text);
      }
      // A dictionary with neither this platform's entry nor a default simply leaves the command
      // without a shortcut. With only "mac" given, a Linux build accepts it. A number, or a text
      // that does not parse, is still an error.
      const bool absent_for_platform = suggested->is_dict() && !text;
      if (!absent_for_platform && accelerator.key_code() == ui::VKEY_UNKNOWN) {
        *error = "Invalid value for '" + where + ".suggested_key'.";
        return false;
      }
    }
    const bool action_command = Command::IsActionRelatedCommand(command_name);
    std::u16string description;
    if (const base::Value* text = dict.Find("description")) {
      if (!text->is_string()) {
        *error = "Invalid value for '" + where + ".description'.";
        return false;
      }
      description = base::UTF8ToUTF16(text->GetString());
    }
    // Action commands may omit the description; a named command must have one that is not empty.
    if (!action_command && description.empty()) {
      *error = "Invalid value for '" + where + ".description'.";
      return false;
    }
    const bool global = dict.FindBool("global").value_or(false);
    // The count goes up only for commands that have a key, so any number without one may be
    // declared. Action commands count too, even those that are ignored below.
    if (accelerator.key_code() != ui::VKEY_UNKNOWN &&
        ++with_shortcuts > kMaxCommandsWithShortcuts) {
      *error = "Too many shortcuts specified for 'commands': The maximum is 4.";
      return false;
    }
    Command command(command_name, description, accelerator, global);
    if (action_command) {
      // Only the command of the extension's own kind of action counts.
      const ActionInfo::Type type =
          action_info_ ? action_info_->type : ActionInfo::Type::kAction;
      const char* own = type == ActionInfo::Type::kAction
                            ? manifest_values::kActionCommandEvent
                        : type == ActionInfo::Type::kBrowser
                            ? manifest_values::kBrowserActionCommandEvent
                            : manifest_values::kPageActionCommandEvent;
      // Without an action, each action command is dropped. With a browser action,
      // "_execute_browser_action" is kept and "_execute_action" is skipped without a warning.
      if (action_info_ && command_name == own) {
        action_command_ = command;
      }
      continue;
    }
    named_commands_.emplace(command_name, command);
  }
  return true;
}

bool Extension::LoadPermissions(std::string* error) {
  // One reader serves all four lists; the caller picks the two sets to fill. An absent key is
  // fine, but a value that is not a list, or an item that is not a string, fails the load.
  auto read_list = [&](const char* key, bool hosts_only,
                       std::set<std::string>& api_permissions,
                       URLPatternSet& host_permissions) {
    const base::Value* value = manifest_.Find(key);
    if (!value) {
      return true;
    }
    if (!value->is_list()) {
      *error = "Invalid value for '" + std::string(key) + "'.";
      return false;
    }
    size_t index = 0;
    for (const base::Value& item : value->GetList()) {
      if (!item.is_string()) {
        *error = "Invalid value for '" + std::string(key) + "[" +
                 base::NumberToString(index) + "]'.";
        return false;
      }
      ++index;
      const std::string& text = item.GetString();
      URLPattern pattern;
      // "<all_urls>" has no "://", so it has to be tested by name.
      const bool looks_like_host =
          text == "<all_urls>" || text.find("://") != std::string::npos;
      if (looks_like_host && (hosts_only || manifest_version_ == 2)) {
        if (URLPattern::Parse(text, &pattern)) {
          host_permissions.Add(pattern);
        } else {
          install_warnings_.push_back("Permission " + Quoted(text) +
                                      " is unknown or URL pattern is "
                                      "malformed.");
        }
      } else if (hosts_only || looks_like_host) {
        // This is also where an API name in a host list lands, such as "tabs" under
        // "host_permissions". The item is skipped and the rest of the list is still read.
        install_warnings_.push_back("Permission " + Quoted(text) +
                                    " is unknown or URL pattern is "
                                    "malformed.");
      } else {
        // Whatever does not look like a host is stored as an API name, as written. The set absorbs
        // repeats.
        api_permissions.insert(text);
      }
    }
    return true;
  };
  // Required and optional entries go to separate sets, so an optional host is not taken for a
  // declared one. Both required lists add to the same host set, so the order of the two does not
  // change what it holds.
  return read_list(kPermissions, /*hosts_only=*/false, api_permissions_,
                   host_permissions_) &&
         read_list(kHostPermissions, /*hosts_only=*/true, api_permissions_,
                   host_permissions_) &&
         read_list(kOptionalPermissions, /*hosts_only=*/false,
                   optional_api_permissions_, optional_host_permissions_) &&
         read_list(kOptionalHostPermissions, /*hosts_only=*/true,
                   optional_api_permissions_, optional_host_permissions_);
}

}  // namespace extensions
