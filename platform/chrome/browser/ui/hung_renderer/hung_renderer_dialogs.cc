/*
 * Keeps one flag, false at start, which readers see as it was last set.
 */
#include "chrome/browser/ui/hung_renderer/hung_renderer_dialogs.h"

namespace {
bool g_suppressed = false;
}  // namespace

bool AreHungRendererDialogsSuppressed() {
  return g_suppressed;
}

void SetHungRendererDialogsSuppressed(bool suppressed) {
  g_suppressed = suppressed;
}
