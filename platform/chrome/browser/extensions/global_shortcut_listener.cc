/*
 * Creates the process's single GlobalShortcutListener on demand; it lives until ResetForTesting
 * deletes it, which leaves earlier pointers dangling and lets the next GetInstance start
 * unsuspended.
 */
#include "chrome/browser/extensions/global_shortcut_listener.h"

namespace extensions {

namespace {
GlobalShortcutListener* g_listener = nullptr;
}  // namespace

// static
GlobalShortcutListener* GlobalShortcutListener::GetInstance() {
  if (!g_listener) {
    g_listener = new GlobalShortcutListener();
  }
  return g_listener;
}

// static
GlobalShortcutListener* GlobalShortcutListener::GetInstanceIfExists() {
  return g_listener;
}

// static
void GlobalShortcutListener::ResetForTesting() {
  delete g_listener;
  g_listener = nullptr;
}

}  // namespace extensions
