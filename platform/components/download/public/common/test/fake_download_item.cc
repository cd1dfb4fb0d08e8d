/*
 * Acts as a download item driven by a test: each operation appends its name to a shared call log,
 * then changes the public fields that the getters read. Observers hear of a change through
 * Update(), or through NotifyOpened() for an open.
 */
#include "components/download/public/common/test/fake_download_item.h"

namespace download::test {

FakeDownloadItem::FakeDownloadItem(uint32_t id)
    : id_(id), guid_("guid-" + std::to_string(id)) {}

FakeDownloadItem::~FakeDownloadItem() = default;

void FakeDownloadItem::Pause() {
  calls_.push_back("Pause");
  paused = true;
  Update();
}

void FakeDownloadItem::Resume(bool user_resume) {
  calls_.push_back("Resume");
  if (state == IN_PROGRESS && paused) {
    paused = false;
  } else if (can_resume) {
    // can_resume stays as set, so a later interruption can be resumed again.
    state = IN_PROGRESS;
    reason = DOWNLOAD_INTERRUPT_REASON_NONE;
  }
  // With resume_updates false, the new state stays unannounced until the test calls Update().
  if (resume_updates) {
    Update();
  }
}

void FakeDownloadItem::Cancel(bool user_cancel) {
  calls_.push_back("Cancel");
  state = CANCELLED;
  paused = false;
  Update();
}

void FakeDownloadItem::Remove() {
  // Logged first, because the base call destroys this object and calls_ with it.
  calls_.push_back("Remove");
  // Destroys this item.
  DownloadItem::Remove();
}

void FakeDownloadItem::OpenDownload() {
  calls_.push_back("Open");
  opened = true;
  NotifyOpened();
}

void FakeDownloadItem::ValidateDangerousDownload() {
  calls_.push_back("Validate");
  danger_type = DOWNLOAD_DANGER_TYPE_USER_VALIDATED;
  Update();
}

}  // namespace download::test
