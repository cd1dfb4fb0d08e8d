// The listener of the extensions' system-wide shortcuts. It exists once
// something asked for it; while its shortcut handling is suspended (a
// shortcut is being recorded) no shortcut of the browser runs either.
#ifndef CHROME_BROWSER_EXTENSIONS_GLOBAL_SHORTCUT_LISTENER_H_
#define CHROME_BROWSER_EXTENSIONS_GLOBAL_SHORTCUT_LISTENER_H_

namespace extensions {

class GlobalShortcutListener {
 public:
  // Makes the listener on the first call.
  static GlobalShortcutListener* GetInstance();
  // Null until GetInstance made it.
  static GlobalShortcutListener* GetInstanceIfExists();

  GlobalShortcutListener(const GlobalShortcutListener&) = delete;
  GlobalShortcutListener& operator=(const GlobalShortcutListener&) = delete;

  void SetShortcutHandlingSuspended(bool suspended) { suspended_ = suspended; }
  bool IsShortcutHandlingSuspended() const { return suspended_; }

  // Forgets the listener, as a fresh process has none.
  static void ResetForTesting();

 private:
  GlobalShortcutListener() = default;
  ~GlobalShortcutListener() = default;

  bool suspended_ = false;
};

}  // namespace extensions

#endif  // CHROME_BROWSER_EXTENSIONS_GLOBAL_SHORTCUT_LISTENER_H_
