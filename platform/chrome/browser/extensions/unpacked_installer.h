// Loads unpacked extensions from folders: those the command line names
// (--load-extension=DIR[,DIR...]) at start-up and those the user picks. The
// folder is read on a background sequence; a folder that is not a valid
// extension is logged and skipped.
#ifndef CHROME_BROWSER_EXTENSIONS_UNPACKED_INSTALLER_H_
#define CHROME_BROWSER_EXTENSIONS_UNPACKED_INSTALLER_H_

#include <string>

#include "base/files/file_path.h"
#include "base/functional/callback.h"
#include "extensions/common/mojom/manifest.mojom.h"

class Profile;

namespace base {
class CommandLine;
}

namespace extensions {

class Extension;

inline constexpr char kLoadExtensionSwitch[] = "load-extension";

class UnpackedInstaller {
 public:
  // Runs with the extension added (null on failure) and the error.
  using Callback =
      base::OnceCallback<void(const Extension* extension, const std::string&)>;

  // Loads the folder as a command-line extension and adds it to `profile`.
  static void Load(Profile* profile,
                   const base::FilePath& folder,
                   Callback callback);
  // Loads the folder the user chose as an unpacked extension.
  static void LoadUnpacked(Profile* profile,
                           const base::FilePath& folder,
                           Callback callback);
  // Loads every folder of --load-extension.
  static void LoadFromCommandLine(Profile* profile,
                                  const base::CommandLine& command_line);

 private:
  static void LoadWithLocation(Profile* profile,
                               const base::FilePath& folder,
                               mojom::ManifestLocation location,
                               Callback callback);
};

}  // namespace extensions

#endif  // CHROME_BROWSER_EXTENSIONS_UNPACKED_INSTALLER_H_
