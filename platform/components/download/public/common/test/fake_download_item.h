// A download item whose every field a test sets, and which writes down the
// operations called on it. Changes reach observers through Update().
#ifndef COMPONENTS_DOWNLOAD_PUBLIC_COMMON_TEST_FAKE_DOWNLOAD_ITEM_H_
#define COMPONENTS_DOWNLOAD_PUBLIC_COMMON_TEST_FAKE_DOWNLOAD_ITEM_H_

#include <string>
#include <vector>

#include "components/download/public/common/download_item.h"

namespace download::test {

class FakeDownloadItem : public DownloadItem {
 public:
  explicit FakeDownloadItem(uint32_t id);
  ~FakeDownloadItem() override;

  // Tells observers (and the manager) that the item changed.
  void Update() { NotifyUpdated(); }

  // "Pause", "Resume", "Cancel", "Open", "Validate", "Remove".
  const std::vector<std::string>& calls() const { return calls_; }

  // Fields.
  DownloadState state = IN_PROGRESS;
  DownloadInterruptReason reason = DOWNLOAD_INTERRUPT_REASON_NONE;
  bool paused = false;
  bool can_resume = false;
  bool temporary = false;
  bool transient = false;
  bool save_package = false;
  std::vector<GURL> url_chain;
  std::string mime_type;
  std::string etag;
  std::string last_modified;
  base::FilePath full_path;
  base::FilePath target_path;
  int64_t received_bytes = 0;
  int64_t total_bytes = 0;
  int64_t speed = 0;
  base::Time start_time;
  base::Time end_time;
  DownloadDangerType danger_type = DOWNLOAD_DANGER_TYPE_NOT_DANGEROUS;
  bool insecure = false;
  bool opened = false;
  // What Resume does: the state it gives when |can_resume|.
  bool resume_updates = true;

  // DownloadItem:
  uint32_t GetId() const override { return id_; }
  const std::string& GetGuid() const override { return guid_; }
  DownloadState GetState() const override { return state; }
  DownloadInterruptReason GetLastReason() const override { return reason; }
  bool IsPaused() const override { return paused; }
  bool CanResume() const override { return can_resume; }
  bool IsTemporary() const override { return temporary; }
  bool IsTransient() const override { return transient; }
  bool IsSavePackageDownload() const override { return save_package; }
  const std::vector<GURL>& GetUrlChain() const override { return url_chain; }
  const std::string& GetMimeType() const override { return mime_type; }
  const std::string& GetETag() const override { return etag; }
  const std::string& GetLastModifiedTime() const override {
    return last_modified;
  }
  const base::FilePath& GetFullPath() const override { return full_path; }
  const base::FilePath& GetTargetFilePath() const override {
    return target_path;
  }
  int64_t GetReceivedBytes() const override { return received_bytes; }
  int64_t GetTotalBytes() const override { return total_bytes; }
  int64_t CurrentSpeed() const override { return speed; }
  base::Time GetStartTime() const override { return start_time; }
  base::Time GetEndTime() const override { return end_time; }
  DownloadDangerType GetDangerType() const override { return danger_type; }
  bool IsInsecure() const override { return insecure; }
  bool GetOpened() const override { return opened; }
  // Each records its call; Pause, Resume and Cancel move the state as the
  // real item does and tell observers.
  void Pause() override;
  void Resume(bool user_resume) override;
  void Cancel(bool user_cancel) override;
  void Remove() override;
  void OpenDownload() override;
  void ValidateDangerousDownload() override;

 private:
  const uint32_t id_;
  const std::string guid_;
  std::vector<std::string> calls_;
};

}  // namespace download::test

#endif  // COMPONENTS_DOWNLOAD_PUBLIC_COMMON_TEST_FAKE_DOWNLOAD_ITEM_H_
