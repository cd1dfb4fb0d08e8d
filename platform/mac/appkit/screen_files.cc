/*
 * Keeps a PNG picture of each displayed top-level window in a directory named by an environment
 * variable. A display either writes at once or posts one delayed write, which spaces a window's
 * pictures by kScreenFileInterval. State is kept per window number and dropped when a write finds
 * the window gone or hidden.
 */
#include "mac/appkit/screen_files.h"

#include <cstdlib>
#include <memory>
#include <string>

#include "base/files/file_util.h"
#include "base/functional/bind.h"
#include "base/logging.h"
#include "base/no_destructor.h"
#include "base/strings/string_number_conversions.h"
#include "base/task/sequenced_task_runner.h"
#include "mac/appkit/ns_application.h"
#include "mac/appkit/ns_window.h"
#include "mac/appkit/window_drawing.h"

namespace mac {

namespace {

std::unique_ptr<ScreenFiles>& Instance() {
  // The variable is read once, on first use; unset or empty leaves the instance null.
  static base::NoDestructor<std::unique_ptr<ScreenFiles>> instance([] {
    const char* dir = std::getenv(kScreenDirVariable);
    return dir && *dir ? std::make_unique<ScreenFiles>(base::FilePath(dir))
                       : nullptr;
  }());
  return *instance;
}

}  // namespace

// static
ScreenFiles* ScreenFiles::Get() {
  return Instance().get();
}

// static
void ScreenFiles::SetDirectoryForTesting(const base::FilePath& dir) {
  Instance() = dir.empty() ? nullptr : std::make_unique<ScreenFiles>(dir);
}

ScreenFiles::ScreenFiles(const base::FilePath& dir) : dir_(dir) {}

ScreenFiles::~ScreenFiles() = default;

base::FilePath ScreenFiles::FileFor(long number) const {
  return dir_.Append("window-" + base::NumberToString(number) + ".png");
}

void ScreenFiles::WindowDisplayed(NSWindow* window) {
  // The flag ignores displays set off by the drawing itself, which would otherwise start another
  // write.
  if (writing_ || !window->isVisible()) {
    return;
  }
  // A child window is drawn into its parent's picture.
  while (NSWindow* parent = window->parentWindow()) {
    window = parent;
  }
  const long number = window->windowNumber();
  WindowState& state = windows_[number];
  // The pending write draws the window as it is when it runs, so it covers this display too.
  if (state.write_posted) {
    return;
  }
  const base::TimeDelta since = base::TimeTicks::Now() - state.last_write;
  if (state.last_write.is_null() || since >= kScreenFileInterval) {
    Write(number);
    return;
  }
  if (!base::SequencedTaskRunner::HasCurrentDefault()) {
    return;
  }
  state.write_posted = true;
  base::SequencedTaskRunner::GetCurrentDefault()->PostDelayedTask(
      FROM_HERE,
      base::BindOnce(&ScreenFiles::WritePosted, weak_factory_.GetWeakPtr(),
                     number),
      kScreenFileInterval - since);
}

void ScreenFiles::WritePosted(long number) {
  windows_[number].write_posted = false;
  Write(number);
}

void ScreenFiles::Write(long number) {
  // Looked up by number because the window may have gone since the write was posted.
  NSWindow* window = NSApp->windowWithWindowNumber(number);
  if (!window || !window->isVisible()) {
    windows_.erase(number);
    return;
  }
  // Stamped before drawing, so a failed write also waits out the interval.
  windows_[number].last_write = base::TimeTicks::Now();
  const base::FilePath path = FileFor(number);
  // Drawn under a temporary name and then moved, so the final name never holds a half-written
  // picture.
  const base::FilePath temp = path.AddExtension(".tmp");
  writing_ = true;
  const bool drawn = DrawWindowToPng(window, temp.value());
  writing_ = false;
  if (drawn && base::Move(temp, path)) {
    return;
  }
  base::DeleteFile(temp);
  if (!failure_logged_) {
    failure_logged_ = true;
    LOG(ERROR) << "screen: cannot write " << path.value()
               << " (later failures are not logged)";
  }
}

}  // namespace mac
