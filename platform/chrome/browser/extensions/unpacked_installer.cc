/*
 * Reads an extension folder on the thread pool and adds the result to the profile's registrar back
 * on the calling sequence. The public entry points differ in the manifest location they pass to
 * LoadWithLocation. LoadOnBackground does the file work, and its LoadResult travels to OnLoaded,
 * which registers, logs and answers the callback.
 */
#include "chrome/browser/extensions/unpacked_installer.h"

#include <utility>
#include <vector>

#include "base/command_line.h"
#include "base/functional/bind.h"
#include "base/logging.h"
#include "base/strings/string_split.h"
#include "base/task/thread_pool.h"
#include "chrome/browser/profiles/profile.h"
#include "extensions/browser/extension_registrar.h"
#include "extensions/common/extension.h"
#include "extensions/common/file_util.h"

namespace extensions {

namespace {

// Carries the outcome between sequences; a null extension means failure, with the reason in error.
struct LoadResult {
  scoped_refptr<const Extension> extension;
  std::string error;
};

LoadResult LoadOnBackground(const base::FilePath& folder,
                            mojom::ManifestLocation location) {
  LoadResult result;
  result.extension = file_util::LoadExtension(
      folder, location, Extension::NO_FLAGS, &result.error);
  return result;
}

void OnLoaded(base::WeakPtr<ExtensionRegistrar> registrar,
              base::FilePath folder,
              UnpackedInstaller::Callback callback,
              LoadResult result) {
  if (!result.extension) {
    LOG(ERROR) << "Failed to load extension from: " << folder.value() << ". "
               << result.error;
  } else if (!registrar) {
    result.error = "The profile went while the extension was read.";
    result.extension = nullptr;
  } else {
    registrar->AddExtension(result.extension);
    LOG(INFO) << "Loaded extension " << result.extension->name() << " ("
              << result.extension->id() << ") from " << folder.value();
  }
  // Command-line loads pass a null callback. The raw pointer is kept alive by result during the
  // call; a callback that keeps the extension longer needs its own reference.
  if (callback) {
    std::move(callback).Run(result.extension.get(), result.error);
  }
}

}  // namespace

// static
void UnpackedInstaller::Load(Profile* profile,
                             const base::FilePath& folder,
                             Callback callback) {
  LoadWithLocation(profile, folder, mojom::ManifestLocation::kCommandLine,
                   std::move(callback));
}

// static
void UnpackedInstaller::LoadUnpacked(Profile* profile,
                                     const base::FilePath& folder,
                                     Callback callback) {
  LoadWithLocation(profile, folder, mojom::ManifestLocation::kUnpacked,
                   std::move(callback));
}

// static
void UnpackedInstaller::LoadWithLocation(Profile* profile,
                                         const base::FilePath& folder,
                                         mojom::ManifestLocation location,
                                         Callback callback) {
  // MayBlock is required for the file access. The reply runs on the posting sequence, where the
  // weak pointer may be checked and used.
  base::ThreadPool::PostTaskAndReplyWithResult(
      FROM_HERE, {base::MayBlock()},
      base::BindOnce(&LoadOnBackground, folder, location),
      base::BindOnce(&OnLoaded, ExtensionRegistrar::Get(profile)->GetWeakPtr(),
                     folder, std::move(callback)));
}

// static
void UnpackedInstaller::LoadFromCommandLine(
    Profile* profile,
    const base::CommandLine& command_line) {
  if (!command_line.HasSwitch(kLoadExtensionSwitch)) {
    return;
  }
  // Trims spaces and drops empty pieces: "a, b,,c" gives a, b and c. A path containing a comma is
  // therefore split. The loads are independent and can finish in another order.
  for (const std::string& folder : base::SplitString(
           command_line.GetSwitchValueASCII(kLoadExtensionSwitch), ",",
           base::TRIM_WHITESPACE, base::SPLIT_WANT_NONEMPTY)) {
    Load(profile, base::FilePath(folder), Callback());
  }
}

}  // namespace extensions
