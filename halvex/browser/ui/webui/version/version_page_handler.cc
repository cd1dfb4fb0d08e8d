/*
 * Answers the version page in two stages. What needs no file access is gathered at once on the
 * calling sequence; the three paths are resolved in the thread pool, because following links reads
 * the disk. The half-filled VersionInfo is moved into the pool task and comes back to Reply, which
 * turns it into the mojom record and runs the page's callback. No result is kept in the handler,
 * so requests in flight together do not affect each other.
 */
#include "halvex/browser/ui/webui/version/version_page_handler.h"

#include <utility>

#include "base/command_line.h"
#include "base/files/file_util.h"
#include "base/functional/bind.h"
#include "base/location.h"
#include "base/path_service.h"
#include "base/task/thread_pool.h"
#include "chrome/common/chrome_paths.h"
#include "components/version_info/version_info.h"
#include "halvex/browser/core/halvex_prefs.h"
#include "halvex/browser/ui/mac/shell_page_helpers_mac.h"
#include "halvex/browser/ui/webui/shell_page_data_source.h"
#include "mac/foundation/ns_process_info.h"

namespace halvex {

namespace {

// The path made absolute with its links resolved, or as given when that
// fails; empty for an empty path.
std::string ResolvedPath(const base::FilePath& path) {
  if (path.empty()) {
    return std::string();
  }
  const base::FilePath absolute = base::MakeAbsoluteFilePath(path);
  // The text is repaired last, so that the file system is asked for the real bytes: a name with
  // the byte FF is looked up as it is and only shown with U+FFFD.
  return ToValidUTF8((absolute.empty() ? path : absolute).value());
}

}  // namespace

VersionPageHandler::VersionPageHandler(
    mojo::PendingReceiver<version::mojom::PageHandler> receiver,
    const base::FilePath& profile_dir)
    : receiver_(this, std::move(receiver)), profile_dir_(profile_dir) {}

VersionPageHandler::~VersionPageHandler() = default;

void VersionPageHandler::GetVersionInfo(GetVersionInfoCallback callback) {
  VersionInfo info;
  info.product_name = "Halvex";
  info.product_version = kProductVersion;
  info.chromium_version = std::string(version_info::GetVersionNumber());
  info.revision = std::string(version_info::GetLastChange());
  info.official_build = false;
  info.os = GetOSVersionText();
  info.architecture = NSProcessInfo::processInfo()->machineArchitecture();
  info.command_line = ToValidUTF8(
      base::CommandLine::ForCurrentProcess()->GetCommandLineString());
  // The pool task is static and works on bound copies, so it can run on while the handler is
  // destroyed. Only the reply holds the weak pointer: once that is invalid the reply is skipped,
  // and the page's callback is destroyed with it without being run. MayBlock is needed because
  // MakeAbsoluteFilePath blocks on the disk.
  base::ThreadPool::PostTaskAndReplyWithResult(
      FROM_HERE, {base::MayBlock(), base::TaskPriority::USER_VISIBLE},
      base::BindOnce(&VersionPageHandler::FillVersionPaths, std::move(info),
                     profile_dir_),
      base::BindOnce(&VersionPageHandler::Reply, weak_factory_.GetWeakPtr(),
                     std::move(callback)));
}

// static
VersionInfo VersionPageHandler::FillVersionPaths(
    VersionInfo info,
    const base::FilePath& profile_dir) {
  info.executable_path =
      ResolvedPath(base::CommandLine::ForCurrentProcess()->GetProgram());
  info.profile_path = ResolvedPath(profile_dir);
  base::FilePath user_data;
  info.user_data_dir = base::PathService::Get(chrome::DIR_USER_DATA, &user_data)
                           ? ResolvedPath(user_data)
                           : std::string();
  return info;
}

void VersionPageHandler::Reply(GetVersionInfoCallback callback,
                               VersionInfo info) {
  std::move(callback).Run(ToRecord(info));
}

// static
version::mojom::VersionInfoPtr VersionPageHandler::ToRecord(
    const VersionInfo& info) {
  version::mojom::VersionInfoPtr record = version::mojom::VersionInfo::New();
  record->product_name = info.product_name;
  record->product_version = info.product_version;
  record->chromium_version = info.chromium_version;
  record->revision = info.revision;
  record->official_build = info.official_build;
  // The system's text is made valid here because GetVersionInfo stores it as received; the paths
  // and the command line were made valid when they were gathered.
  record->os = ToValidUTF8(info.os);
  record->architecture = info.architecture;
  record->user_data_dir = info.user_data_dir;
  record->profile_path = info.profile_path;
  record->executable_path = info.executable_path;
  record->command_line = info.command_line;
  return record;
}

}  // namespace halvex
