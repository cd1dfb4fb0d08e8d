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
}

void PictureInPictureWindowManager::ExitPictureInPicture() {
  web_contents_ = nullptr;
  child_ = nullptr;
  bounds_.reset();
}
