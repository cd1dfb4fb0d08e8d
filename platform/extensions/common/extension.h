// An installed extension as its manifest describes it: id, name, version,
// icons, its toolbar action, keyboard commands, API and host permissions.
// Immutable and shared: a new version is a new Extension object.
// Create() reads a manifest that comes from outside (an extension's folder
// or the store) and refuses it with a clear error instead of guessing.
#ifndef EXTENSIONS_COMMON_EXTENSION_H_
#define EXTENSIONS_COMMON_EXTENSION_H_

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "base/files/file_path.h"
#include "base/memory/ref_counted.h"
#include "base/memory/scoped_refptr.h"
#include "base/values.h"
#include "extensions/common/command.h"
#include "extensions/common/extension_icon_set.h"
#include "extensions/common/mojom/manifest.mojom.h"
#include "extensions/common/url_pattern.h"
#include "url/gurl.h"

namespace extensions {

using ExtensionId = std::string;

// The extension's toolbar action, from "action", "browser_action" or
// "page_action".
struct ActionInfo {
  enum class Type { kAction, kBrowser, kPage };

  ActionInfo();
  ActionInfo(const ActionInfo&);
  ActionInfo& operator=(const ActionInfo&);
  ~ActionInfo();

  Type type = Type::kAction;
  std::string default_title;
  // The page shown when the action is clicked; empty when none.
  GURL default_popup_url;
  ExtensionIconSet default_icon;
};

class Extension : public base::RefCountedThreadSafe<Extension> {
 public:
  // What the manifest makes of it: "app" makes an app, "theme" a theme,
  // anything else a plain extension.
  enum Type {
    TYPE_EXTENSION = 0,
    TYPE_THEME = 1,
    TYPE_PLATFORM_APP = 2,
  };

  enum InitFromValueFlags {
    NO_FLAGS = 0,
    // The extension was installed from the extensions store.
    FROM_WEBSTORE = 1 << 3,
  };

  // The most keyboard shortcuts an extension may suggest.
  static constexpr size_t kMaxCommandsWithShortcuts = 4;

  // The extension described by `manifest`, installed in `path`; null with
  // `error` set when the manifest is not a valid one. `explicit_id` empty:
  // the id is made from the path.
  static scoped_refptr<Extension> Create(const base::FilePath& path,
                                         mojom::ManifestLocation location,
                                         const base::Value::Dict& manifest,
                                         int flags,
                                         const ExtensionId& explicit_id,
                                         std::string* error);
  static scoped_refptr<Extension> Create(const base::FilePath& path,
                                         mojom::ManifestLocation location,
                                         const base::Value::Dict& manifest,
                                         int flags,
                                         std::string* error);

  // The id of an extension loaded from `path`: 32 letters a-p, made from
  // the SHA-256 of the path.
  static ExtensionId GenerateIdForPath(const base::FilePath& path);
  // Whether `id` has the form of an extension id.
  static bool IdIsValid(const std::string& id);

  Extension(const Extension&) = delete;
  Extension& operator=(const Extension&) = delete;

  const ExtensionId& id() const { return id_; }
  const std::string& name() const { return name_; }
  // The name as the user sees it (the name; the platform would localise it).
  const std::string& display_name() const { return name_; }
  const std::string& version() const { return version_; }
  // The manifest's "description"; empty when it has none.
  const std::string& description() const { return description_; }
  Type GetType() const { return type_; }
  bool is_extension() const { return type_ == TYPE_EXTENSION; }
  // The options page of "options_ui" ("page", relative to the extension);
  // empty when it has none.
  const GURL& options_url() const { return options_url_; }
  // "options_ui"'s "open_in_tab".
  bool options_open_in_tab() const { return options_open_in_tab_; }
  int manifest_version() const { return manifest_version_; }
  const base::FilePath& path() const { return path_; }
  mojom::ManifestLocation location() const { return location_; }
  bool from_webstore() const { return (creation_flags_ & FROM_WEBSTORE) != 0; }
  int creation_flags() const { return creation_flags_; }
  const ExtensionIconSet& icons() const { return icons_; }
  const ActionInfo* action_info() const {
    return action_info_ ? &*action_info_ : nullptr;
  }
  // The named commands; the action command is apart.
  const CommandMap& named_commands() const { return named_commands_; }
  const std::optional<Command>& action_command() const {
    return action_command_;
  }
  const std::set<std::string>& api_permissions() const {
    return api_permissions_;
  }
  bool HasAPIPermission(const std::string& name) const {
    return api_permissions_.count(name) > 0;
  }
  const URLPatternSet& host_permissions() const { return host_permissions_; }
  // What the extension may ask for later ("optional_permissions" and, for
  // hosts, "optional_host_permissions").
  const std::set<std::string>& optional_api_permissions() const {
    return optional_api_permissions_;
  }
  const URLPatternSet& optional_host_permissions() const {
    return optional_host_permissions_;
  }
  const GURL& homepage_url() const { return homepage_url_; }
  // The side panel page, empty when the extension has none.
  const std::string& side_panel_path() const { return side_panel_path_; }
  // What the manifest held that was left out, one text each.
  const std::vector<std::string>& install_warnings() const {
    return install_warnings_;
  }
  const base::Value::Dict& manifest() const { return manifest_; }

  // chrome-extension://<id>/<relative>.
  GURL GetResourceURL(const std::string& relative) const;
  // The file of `relative` inside the extension's folder; empty when the
  // path would leave the folder (absolute, or with "..").
  base::FilePath GetResourcePath(const std::string& relative) const;

 private:
  friend class base::RefCountedThreadSafe<Extension>;

  Extension(const base::FilePath& path,
            mojom::ManifestLocation location,
            const base::Value::Dict& manifest,
            int flags);
  ~Extension();

  bool Init(std::string* error);
  bool LoadIcons(std::string* error);
  bool LoadAction(std::string* error);
  bool LoadCommands(std::string* error);
  bool LoadPermissions(std::string* error);
  bool LoadOptions(std::string* error);

  ExtensionId id_;
  std::string name_;
  std::string version_;
  std::string description_;
  Type type_ = TYPE_EXTENSION;
  GURL options_url_;
  bool options_open_in_tab_ = false;
  int manifest_version_ = 0;
  const base::FilePath path_;
  const mojom::ManifestLocation location_;
  const base::Value::Dict manifest_;
  const int creation_flags_;
  ExtensionIconSet icons_;
  std::optional<ActionInfo> action_info_;
  CommandMap named_commands_;
  std::optional<Command> action_command_;
  std::set<std::string> api_permissions_;
  URLPatternSet host_permissions_;
  std::set<std::string> optional_api_permissions_;
  URLPatternSet optional_host_permissions_;
  GURL homepage_url_;
  std::string side_panel_path_;
  std::vector<std::string> install_warnings_;
};

}  // namespace extensions

#endif  // EXTENSIONS_COMMON_EXTENSION_H_
