#include "mac/appkit/ns_workspace.h"

namespace {

constexpr int kDefaultMajorVersion = 15;
int g_major_version = kDefaultMajorVersion;

}  // namespace

NSWorkspace* NSWorkspace::sharedWorkspace() {
  static NSWorkspace* const workspace = new NSWorkspace();
  return workspace;
}

namespace mac {

int MacOSMajorVersion() {
  return g_major_version;
}

void SetMacOSMajorVersionForTesting(int major) {
  g_major_version = major > 0 ? major : kDefaultMajorVersion;
}

}  // namespace mac
