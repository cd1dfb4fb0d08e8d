/*
 * Loads an extension from its folder: reads and parses the manifest, has Extension::Create() build
 * the object, then opens the icon files it names to see that they are usable. LoadExtension()
 * stops at the first failure, returning null with a text in `error`. Manifest and icons both go
 * through OpenExtensionFile(), which refuses links below the folder and paths that leave it.
 */
#include "extensions/common/file_util.h"

#include <string>
#include <vector>

#include "base/files/file_util.h"
#include "base/json/json_reader.h"
#include "extensions/common/constants.h"
#include "extensions/common/extension.h"

namespace extensions::file_util {

namespace {

// What a file that is not a regular one may be, for the error.
constexpr char kNotRegularFile[] =
    "It is a link, FIFO, socket, device or folder, not a regular file.";

// Whether every icon of `icons` is a regular file in the extension's folder.
bool IconsPresent(const Extension& extension,
                  const ExtensionIconSet& icons,
                  const char* key,
                  std::string* error) {
  for (const auto& [size, path] : icons.map()) {
    // The file is only opened, not decoded, so a broken image still passes.
    base::File file =
        OpenExtensionFile(extension.path(), extension.GetResourcePath(path));
    if (!file.IsValid()) {
      *error = "Could not load icon '" + path + "' specified in '" + key + "'.";
      // Tells a refused kind of file or path from one that is just missing.
      if (file.error_details() == base::File::FILE_ERROR_NOT_A_FILE) {
        *error += std::string(" ") + kNotRegularFile;
      }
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
  base::File manifest =
      OpenExtensionFile(absolute, absolute.Append(kManifestFilename));
  switch (base::ReadRegularFileToString(manifest, &text, kMaxManifestSize)) {
    case base::RegularFileRead::kRead:
      break;
    case base::RegularFileRead::kNotRegular:
      *error = std::string("Manifest file is not readable. ") + kNotRegularFile;
      return nullptr;
    default:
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
  // Create() sets `error` itself when it returns null.
  scoped_refptr<Extension> extension =
      Extension::Create(absolute, location, parsed->GetDict(), flags, error);
  if (!extension) {
    return nullptr;
  }
  // Comes after Create() because the icon paths are taken from the finished object.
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

base::File OpenExtensionFile(const base::FilePath& root,
                             const base::FilePath& path) {
  base::FilePath relative;
  // AppendRelativePath() compares part by part, so a path with ".." after the root passes it and
  // needs the second check.
  if (!root.AppendRelativePath(path, &relative) ||
      relative.ReferencesParent()) {
    return base::File(base::File::FILE_ERROR_NOT_A_FILE);
  }
  // The last part is opened without following a link; the folders on the
  // way there are checked here.
  base::FilePath folder = root;
  const std::vector<std::string> parts = relative.GetComponents();
  // For img/icon.png only img is checked. Writing i + 1 avoids the unsigned wrap that size() - 1
  // would give for an empty list.
  for (size_t i = 0; i + 1 < parts.size(); ++i) {
    folder = folder.Append(parts[i]);
    if (base::IsLink(folder)) {
      return base::File(base::File::FILE_ERROR_NOT_A_FILE);
    }
  }
  return base::File(path, base::File::FLAG_OPEN | base::File::FLAG_READ |
                              base::File::FLAG_REGULAR_ONLY);
}

}  // namespace extensions::file_util
