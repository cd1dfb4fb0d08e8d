// The workspace's accessibility display settings and the system version the
// views branch on (settings here: tests set them), and the custom Finder
// icons of files and folders.
#ifndef MAC_APPKIT_NS_WORKSPACE_H_
#define MAC_APPKIT_NS_WORKSPACE_H_

#include <mutex>
#include <string>
#include <vector>

class NSImage;

// The file that carries a folder's custom Finder icon.
inline constexpr char kNSCustomIconFileName[] = "Icon\r";

class NSWorkspace {
 public:
  static NSWorkspace* sharedWorkspace();

  // Gives the folder or file at `path` the icon `image` (its icns data), or
  // takes its custom icon off when `image` is null. A folder's icon is its
  // "Icon\r" file. False when the file system or an injected refusal says
  // no. Callable from any sequence.
  bool setIcon(const NSImage* image, const std::string& path, int options);
  // Tells the Finder that `path` changed.
  void noteFileSystemChanged(const std::string& path);

  // Makes setIcon refuse until called again with false.
  void SetRefuseIconsForTesting(bool refuse);
  // The paths noted since the last call.
  std::vector<std::string> TakeNotedChangesForTesting();

  // The Finder's icon of the file at `path`: the stand-in gives a 32 point
  // placeholder named "icon:" and the file's extension ("file" without
  // one, "folder" for a path ending in '/').
  NSImage iconForFile(const std::string& path) const;

  bool accessibilityDisplayShouldReduceMotion() const { return reduce_motion_; }
  void SetReduceMotion(bool on) { reduce_motion_ = on; }
  // Whether VoiceOver is running.
  bool isVoiceOverEnabled() const { return voice_over_; }
  void SetVoiceOverEnabled(bool on) { voice_over_ = on; }

  void ResetForTesting();

 private:
  NSWorkspace() = default;
  bool reduce_motion_ = false;
  bool voice_over_ = false;
  std::mutex lock_;
  bool refuse_icons_ = false;
  std::vector<std::string> noted_changes_;
};

namespace mac {

// The running system's major version (15 unless a test sets another).
int MacOSMajorVersion();
void SetMacOSMajorVersionForTesting(int major);

}  // namespace mac

#endif  // MAC_APPKIT_NS_WORKSPACE_H_
