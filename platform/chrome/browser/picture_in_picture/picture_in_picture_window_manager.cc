/*
 * Holds the single picture-in-picture state and tells observers of changes after updating it, so
 * their getters already return the new values.
 */
#include "chrome/browser/picture_in_picture/picture_in_picture_window_manager.h"

PictureInPictureWindowManager* PictureInPictureWindowManager::GetInstance() {
  static PictureInPictureWindowManager* manager =
      new PictureInPictureWindowManager();
  return manager;
}

void PictureInPictureWindowManager::EnterPictureInPicture(
    content::WebContents* contents,
    content::WebContents* child,
    std::optional<gfx::Rect> bounds) {
  web_contents_ = contents;
  child_ = child;
  bounds_ = bounds;
  for (Observer& observer : observers_) {
    observer.OnEnterPictureInPicture();
  }
}

void PictureInPictureWindowManager::ExitPictureInPicture() {
  // Remembered before the fields are cleared; a second exit in a row therefore notifies nobody.
  const bool had_page = web_contents_ != nullptr;
  web_contents_ = nullptr;
  child_ = nullptr;
  bounds_.reset();
  if (!had_page) {
    return;
  }
  for (Observer& observer : observers_) {
    observer.OnExitPictureInPicture();
  }
}
