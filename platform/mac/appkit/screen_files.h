// The stand-in's screen. With HALVEX_SCREEN_DIR naming a folder, each
// shown top-level window is drawn into <folder>/window-<number>.png
// whenever it is redisplayed, so that a person running the program can
// look at its windows. A window's file is written at most once per
// kScreenFileInterval; a redisplay within that time is written when it
// ends, so the file always ends up showing the window's last state. Each
// file is written beside itself and renamed over the old one, so a reader
// never sees half a picture.
#ifndef MAC_APPKIT_SCREEN_FILES_H_
#define MAC_APPKIT_SCREEN_FILES_H_

#include <map>

#include "base/files/file_path.h"
#include "base/memory/weak_ptr.h"
#include "base/time/time.h"

class NSWindow;

namespace mac {

inline constexpr char kScreenDirVariable[] = "HALVEX_SCREEN_DIR";
inline constexpr base::TimeDelta kScreenFileInterval = base::Milliseconds(250);

class ScreenFiles {
 public:
  // The screen of this process; null when HALVEX_SCREEN_DIR is unset or
  // empty (read on first use).
  static ScreenFiles* Get();
  // Replaces the process's screen with one over `dir` (none when empty).
  static void SetDirectoryForTesting(const base::FilePath& dir);

  explicit ScreenFiles(const base::FilePath& dir);
  ScreenFiles(const ScreenFiles&) = delete;
  ScreenFiles& operator=(const ScreenFiles&) = delete;
  ~ScreenFiles();

  const base::FilePath& dir() const { return dir_; }
  // `window` was redisplayed; a child window's picture is its parent's.
  void WindowDisplayed(NSWindow* window);
  // The file of the window numbered `number`.
  base::FilePath FileFor(long number) const;

 private:
  struct WindowState {
    base::TimeTicks last_write;
    bool write_posted = false;
  };

  void WritePosted(long number);
  void Write(long number);

  const base::FilePath dir_;
  std::map<long, WindowState> windows_;
  // Drawing a window redisplays it: those redisplays are this write's own.
  bool writing_ = false;
  bool failure_logged_ = false;
  base::WeakPtrFactory<ScreenFiles> weak_factory_{this};
};

}  // namespace mac

#endif  // MAC_APPKIT_SCREEN_FILES_H_
