/*
 * Keeps a single modifier word for the process, which is read back for non-private source states.
 */
#include "mac/quartz/cg_event_source.h"

namespace {
CGEventFlags g_flags = 0;
}  // namespace

CGEventFlags CGEventSourceFlagsState(CGEventSourceStateID state) {
  return state == kCGEventSourceStatePrivate ? 0 : g_flags;
}

namespace mac {

void SetEventSourceFlagsState(CGEventFlags flags) {
  g_flags = flags;
}

}  // namespace mac
