#include "extensions/common/file_util.h"

#include "base/files/file_util.h"
#include "base/json/json_reader.h"
#include "extensions/common/constants.h"
#include "extensions/common/extension.h"

namespace extensions::file_util {

namespace {

// Whether every icon of `icons` is a file in the extension's folder.
bool IconsPresent(const Extension& extension,
                  const ExtensionIconSet& icons,
                  const char* key,
                  std::string* error) {
  for (const auto& [size, path] : icons.map()) {
    base::FilePath file = extension.GetResourcePath(path);
    if (file.empty() || !base::PathExists(file) ||
        base::DirectoryExists(file)) {
      *error = "Could not load icon '" + path + "' specified in '" + key + "'.";
      return false;
    }
  }
  return true;
}

}  // namespace

scoped_refptr<Extension> LoadExtension(const base::FilePath& folder,
                                       mojom::ManifestLocation location,
                                       int flags,
                                       std::string* error) {
  base::FilePath absolute = base::MakeAbsoluteFilePath(folder);
  if (absolute.empty() || !base::DirectoryExists(absolute)) {
    *error = "The extension folder does not exist.";
    return nullptr;
  }
  std::string text;
  if (!base::ReadFileToStringWithMaxSize(absolute.Append(kManifestFilename),
                                         &text, kMaxManifestSize)) {
    *error = "Manifest file is missing, unreadable or too large.";
    return nullptr;
  }
  auto parsed = base::JSONReader::ReadAndReturnValueWithError(text);
  if (!parsed.has_value()) {
    *error = "Manifest is not valid JSON. " + parsed.error().message;
    return nullptr;
  }
  if (!parsed->is_dict()) {
    *error = "Manifest file is invalid: it is not a JSON object.";
    return nullptr;
  }
  scoped_refptr<Extension> extension =
      Extension::Create(absolute, location, parsed->GetDict(), flags, error);
  if (!extension) {
    return nullptr;
  }
  if (!IconsPresent(*extension, extension->icons(), "icons", error)) {
    return nullptr;
  }
  if (const ActionInfo* action = extension->action_info();
      action && !IconsPresent(*extension, action->default_icon,
                              "action.default_icon", error)) {
    return nullptr;
  }
  return extension;
}

}  // namespace extensions::file_util
