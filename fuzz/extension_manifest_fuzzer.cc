// Feeds raw bytes as an extension's manifest.json: the JSON reader, then
// the manifest's checks. A manifest is either refused with an error text
// or gives an extension whose parts hold what the checks promise: a name,
// icon and popup paths inside the extension's folder, at most four
// shortcuts, and keys that are real shortcuts.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/files/file_path.h"
#include "base/json/json_reader.h"
#include "base/logging.h"
#include "extensions/common/constants.h"
#include "extensions/common/extension.h"
#include "url/gurl.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::optional<base::Value> value = base::JSONReader::Read(text);
  if (!value || !value->is_dict()) {
    return 0;
  }
  const base::FilePath folder("/extensions/fuzzed");
  std::string error;
  scoped_refptr<const extensions::Extension> extension =
      extensions::Extension::Create(
          folder, extensions::mojom::ManifestLocation::kUnpacked,
          value->GetDict(), extensions::Extension::NO_FLAGS, &error);
  if (!extension) {
    CHECK(!error.empty());
    return 0;
  }
  CHECK(!extension->name().empty());
  CHECK(extensions::Extension::IdIsValid(extension->id()));
  auto inside = [&](const std::string& relative) {
    const base::FilePath path = extension->GetResourcePath(relative);
    CHECK(!path.empty());
    CHECK(path.value().starts_with(folder.value() + "/"));
    CHECK(path.value().find("/../") == std::string::npos);
  };
  for (const auto& [size, path] : extension->icons().map()) {
    CHECK(size > 0);
    inside(path);
  }
  size_t shortcuts = 0;
  auto count = [&](const extensions::Command& command) {
    if (command.accelerator().key_code() != ui::VKEY_UNKNOWN) {
      ++shortcuts;
    }
  };
  for (const auto& [name, command] : extension->named_commands()) {
    CHECK(!name.empty());
    count(command);
  }
  if (extension->action_command()) {
    count(*extension->action_command());
  }
  CHECK(shortcuts <= extensions::Extension::kMaxCommandsWithShortcuts);
  if (const extensions::ActionInfo* action = extension->action_info()) {
    for (const auto& [size, path] : action->default_icon.map()) {
      inside(path);
    }
    if (!action->default_popup_url.is_empty()) {
      CHECK(action->default_popup_url.spec().starts_with(
          std::string(extensions::kExtensionScheme) + "://" + extension->id() +
          "/"));
    }
  }
  return 0;
}
