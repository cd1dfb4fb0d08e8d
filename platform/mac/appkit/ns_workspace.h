// The workspace's accessibility display settings and the system version the
// views branch on. Both are settings here: tests set them.
#ifndef MAC_APPKIT_NS_WORKSPACE_H_
#define MAC_APPKIT_NS_WORKSPACE_H_

class NSWorkspace {
 public:
  static NSWorkspace* sharedWorkspace();

  bool accessibilityDisplayShouldReduceMotion() const { return reduce_motion_; }
  void SetReduceMotion(bool on) { reduce_motion_ = on; }

  void ResetForTesting() { reduce_motion_ = false; }

 private:
  NSWorkspace() = default;
  bool reduce_motion_ = false;
};

namespace mac {

// The running system's major version (15 unless a test sets another).
int MacOSMajorVersion();
void SetMacOSMajorVersionForTesting(int major);

}  // namespace mac

#endif  // MAC_APPKIT_NS_WORKSPACE_H_
