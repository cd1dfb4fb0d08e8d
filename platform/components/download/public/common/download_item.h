// One download: where it comes from, where its file goes, how far it is
// and what the user may do with it. Items live on the browser's UI
// sequence and belong to their browser context's download manager.
#ifndef COMPONENTS_DOWNLOAD_PUBLIC_COMMON_DOWNLOAD_ITEM_H_
#define COMPONENTS_DOWNLOAD_PUBLIC_COMMON_DOWNLOAD_ITEM_H_

#include <cstdint>
#include <string>
#include <vector>

#include "base/files/file_path.h"
#include "base/observer_list.h"
#include "base/observer_list_types.h"
#include "base/supports_user_data.h"
#include "base/time/time.h"
#include "components/download/public/common/download_danger_type.h"
#include "components/download/public/common/download_interrupt_reasons.h"
#include "url/gurl.h"

namespace download {

class DownloadItem : public base::SupportsUserData {
 public:
  // The values are stored in the download history.
  enum DownloadState {
    IN_PROGRESS = 0,
    COMPLETE = 1,
    CANCELLED = 2,
    INTERRUPTED = 3,
  };

  class Observer : public base::CheckedObserver {
   public:
    virtual void OnDownloadUpdated(DownloadItem* download) {}
    virtual void OnDownloadOpened(DownloadItem* download) {}
    // The download is about to leave its manager.
    virtual void OnDownloadRemoved(DownloadItem* download) {}
    virtual void OnDownloadDestroyed(DownloadItem* download) {}

   protected:
    ~Observer() override = default;
  };

  // What an item needs of the manager that holds it.
  class Owner {
   public:
    // Takes |download| out of the manager and destroys it.
    virtual void RemoveDownload(DownloadItem* download) = 0;
    // The download changed in a way the manager keeps (history).
    virtual void OnDownloadChanged(DownloadItem* download) {}

   protected:
    virtual ~Owner() = default;
  };

  DownloadItem();
  DownloadItem(const DownloadItem&) = delete;
  DownloadItem& operator=(const DownloadItem&) = delete;
  ~DownloadItem() override;

  void AddObserver(Observer* observer);
  void RemoveObserver(Observer* observer);
  // Set by the manager when it takes the item.
  void SetOwner(Owner* owner) { owner_ = owner; }

  // Identity.
  virtual uint32_t GetId() const = 0;
  virtual const std::string& GetGuid() const = 0;

  // State.
  virtual DownloadState GetState() const = 0;
  virtual DownloadInterruptReason GetLastReason() const = 0;
  virtual bool IsPaused() const = 0;
  // Whether an interrupted or paused download can continue where it
  // stopped (the server named a validator for its bytes).
  virtual bool CanResume() const = 0;
  virtual bool IsDone() const;
  virtual bool IsTemporary() const = 0;
  virtual bool IsTransient() const = 0;
  virtual bool IsSavePackageDownload() const = 0;

  // Addresses: the redirect chain from the first address to the last.
  virtual const std::vector<GURL>& GetUrlChain() const = 0;
  const GURL& GetURL() const;
  const GURL& GetOriginalUrl() const;
  virtual const std::string& GetMimeType() const = 0;
  virtual const std::string& GetETag() const = 0;
  virtual const std::string& GetLastModifiedTime() const = 0;

  // The page the download was started from; empty when none.
  const GURL& GetTabUrl() const { return tab_url_; }
  void SetTabUrl(const GURL& url) { tab_url_ = url; }

  // Files: the partial file while running, the target once chosen.
  virtual const base::FilePath& GetFullPath() const = 0;
  virtual const base::FilePath& GetTargetFilePath() const = 0;
  // The name to show; empty while no target is chosen.
  virtual base::FilePath GetFileNameToReportUser() const;

  // Progress.
  virtual int64_t GetReceivedBytes() const = 0;
  // 0 when unknown.
  virtual int64_t GetTotalBytes() const = 0;
  // 0 to 100, or -1 without a total size.
  virtual int PercentComplete() const;
  // Bytes per second over the last seconds; 0 when not moving.
  virtual int64_t CurrentSpeed() const = 0;
  // False when no estimate can be made.
  virtual bool TimeRemaining(base::TimeDelta* remaining) const;
  virtual base::Time GetStartTime() const = 0;
  virtual base::Time GetEndTime() const = 0;

  // Danger.
  virtual DownloadDangerType GetDangerType() const = 0;
  // The file may harm the computer and the user has not kept it.
  virtual bool IsDangerous() const;
  // Fetched without encryption where it should not have been.
  virtual bool IsInsecure() const = 0;
  virtual bool GetOpened() const = 0;

  // The finished file was removed outside the browser (noticed by the
  // manager's check); tells observers once.
  bool GetFileExternallyRemoved() const { return file_externally_removed_; }
  void OnDownloadedFileRemoved();

  // Operations.
  virtual void Pause() = 0;
  virtual void Resume(bool user_resume) = 0;
  virtual void Cancel(bool user_cancel) = 0;
  // Leaves the manager (destroying the item).
  virtual void Remove();
  virtual void OpenDownload() = 0;
  // The user keeps a dangerous file.
  virtual void ValidateDangerousDownload() = 0;

 protected:
  void NotifyUpdated();
  void NotifyOpened();
  void NotifyRemoved();
  Owner* owner() const { return owner_; }

 private:
  base::ObserverList<Observer> observers_;
  Owner* owner_ = nullptr;
  GURL tab_url_;
  bool file_externally_removed_ = false;
};

}  // namespace download

#endif  // COMPONENTS_DOWNLOAD_PUBLIC_COMMON_DOWNLOAD_ITEM_H_
