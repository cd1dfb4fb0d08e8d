/*
 * Keeps workspace settings in memory and stores custom folder icons as files on disk. One mutex
 * guards the refusal flag and the list of noted changes; the accessibility flags and the version
 * number are plain variables outside it. The icon code takes the lock just to read the flag and
 * does its file work after letting go.
 */
#include "mac/appkit/ns_workspace.h"

#include <utility>

#include "base/files/file_path.h"
#include "base/files/file_util.h"
#include "mac/appkit/ns_graphics.h"

namespace {

constexpr int kDefaultMajorVersion = 15;
int g_major_version = kDefaultMajorVersion;

}  // namespace

NSWorkspace* NSWorkspace::sharedWorkspace() {
  // Created on first use and never deleted, so the pointer stays valid until the process ends.
  static NSWorkspace* const workspace = new NSWorkspace();
  return workspace;
}

NSImage NSWorkspace::iconForFile(const std::string& path) const {
  const bool folder = !path.empty() && path.back() == '/';
  // The placeholder has no pixels of its own to show.
  static const char kPlaceholder = 0;
  const size_t slash = path.find_last_of('/');
  const std::string file =
      slash == std::string::npos ? path : path.substr(slash + 1);
  const size_t dot = file.find_last_of('.');
  // "/a/b.tar.gz" gives "gz". A name whose only dot comes first, such as ".profile", counts as
  // having no extension and gives "file".
  const std::string kind = folder ? "folder"
                           : dot == std::string::npos || dot == 0
                               ? "file"
                               : file.substr(dot + 1);
  // The deleter does nothing because the pointer refers to a static byte.
  return NSImage(NSSize{32, 32},
                 std::shared_ptr<const void>(&kPlaceholder, [](const void*) {}),
                 "icon:" + kind);
}

bool NSWorkspace::setIcon(const NSImage* image,
                          const std::string& path,
                          int options) {
  {
    std::lock_guard<std::mutex> hold(lock_);
    if (refuse_icons_) {
      return false;
    }
  }
  const base::FilePath target(path);
  if (!base::DirectoryExists(target)) {
    return false;
  }
  const base::FilePath icon_file = target.Append(kNSCustomIconFileName);
  if (!image) {
    // Taking off an icon that was never set succeeds too, since DeleteFile returns true for a
    // missing file.
    return base::DeleteFile(icon_file);
  }
  const std::string* icns = image->icnsData();
  // An image without icns data fails before anything is written.
  return icns && base::WriteFile(icon_file, *icns);
}

void NSWorkspace::noteFileSystemChanged(const std::string& path) {
  std::lock_guard<std::mutex> hold(lock_);
  noted_changes_.push_back(path);
}

void NSWorkspace::SetRefuseIconsForTesting(bool refuse) {
  std::lock_guard<std::mutex> hold(lock_);
  refuse_icons_ = refuse;
}

std::vector<std::string> NSWorkspace::TakeNotedChangesForTesting() {
  std::lock_guard<std::mutex> hold(lock_);
  return std::exchange(noted_changes_, {});
}

void NSWorkspace::ResetForTesting() {
  reduce_motion_ = false;
  voice_over_ = false;
  std::lock_guard<std::mutex> hold(lock_);
  refuse_icons_ = false;
  noted_changes_.clear();
}

namespace mac {

int MacOSMajorVersion() {
  return g_major_version;
}

void SetMacOSMajorVersionForTesting(int major) {
  // Zero or a negative number restores the default of 15.
  g_major_version = major > 0 ? major : kDefaultMajorVersion;
}

}  // namespace mac
