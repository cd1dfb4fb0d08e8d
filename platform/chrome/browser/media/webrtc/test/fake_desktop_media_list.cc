/*
 * Implements the test's side of the fake list: each call changes the stored sources first, if it
 * concerns them, and then tells the observer, if StartUpdating has set one. Changes made before
 * that are stored silently.
 */
#include "chrome/browser/media/webrtc/test/fake_desktop_media_list.h"

FakeDesktopMediaList::FakeDesktopMediaList(Type type, bool delegated)
    : type_(type), delegated_(delegated) {}

FakeDesktopMediaList::~FakeDesktopMediaList() {
  if (destroyed_flag) {
    *destroyed_flag = true;
  }
}

void FakeDesktopMediaList::AddSource(const Source& source) {
  // Stored before the notice, so the observer can already read the source at the reported index,
  // which is the last one.
  sources_.push_back(source);
  if (observer_) {
    observer_->OnSourceAdded(static_cast<int>(sources_.size()) - 1);
  }
}

void FakeDesktopMediaList::RemoveSource(int index) {
  sources_.erase(sources_.begin() + index);
  if (observer_) {
    // The index is where the source used to be; by now it may name the next source or lie past the
    // end.
    observer_->OnSourceRemoved(index);
  }
}

void FakeDesktopMediaList::SetThumbnail(int index,
                                        const gfx::Image& thumbnail) {
  sources_[index].thumbnail = thumbnail;
  if (observer_) {
    observer_->OnSourceThumbnailChanged(index);
  }
}

void FakeDesktopMediaList::SetPreview(int index, const gfx::Image& preview) {
  sources_[index].preview = preview;
  if (observer_) {
    observer_->OnSourcePreviewChanged(static_cast<size_t>(index));
  }
}

void FakeDesktopMediaList::ChooseDelegated() {
  if (observer_) {
    observer_->OnDelegatedSourceListSelection();
  }
}

void FakeDesktopMediaList::DismissDelegated() {
  if (observer_) {
    observer_->OnDelegatedSourceListDismissed();
  }
}
