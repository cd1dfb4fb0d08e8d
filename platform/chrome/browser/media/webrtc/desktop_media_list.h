// One kind of shareable source (screens, windows or tabs) that refreshes
// itself, with names, thumbnails and, for tabs, a preview of the chosen one;
// or a delegated list, where the system's own picker chooses.
#ifndef CHROME_BROWSER_MEDIA_WEBRTC_DESKTOP_MEDIA_LIST_H_
#define CHROME_BROWSER_MEDIA_WEBRTC_DESKTOP_MEDIA_LIST_H_

#include <optional>
#include <string>

#include "base/time/time.h"
#include "content/public/browser/desktop_media_id.h"
#include "ui/gfx/image/image.h"

class DesktopMediaListObserver;

class DesktopMediaList {
 public:
  enum class Type {
    kNone = 0,
    kScreen = 1,
    kWindow = 2,
    kWebContents = 3,
    kCurrentTab = 4,
  };

  struct Source {
    Source();
    Source(const Source&);
    Source& operator=(const Source&);
    ~Source();

    content::DesktopMediaID id;
    std::u16string name;
    gfx::Image thumbnail;
    gfx::Image preview;
    // Listed, but it cannot be chosen.
    bool not_selectable = false;
  };

  virtual ~DesktopMediaList() = default;

  virtual Type GetMediaListType() const = 0;
  virtual bool IsSourceListDelegated() const = 0;
  virtual void SetUpdatePeriod(base::TimeDelta period) = 0;
  virtual void SetThumbnailSize(int width, int height) = 0;
  // Leaves the window with this id out of the list.
  virtual void SetViewDialogWindowId(content::DesktopMediaID dialog_id) = 0;
  virtual void StartUpdating(DesktopMediaListObserver* observer) = 0;
  virtual int GetSourceCount() const = 0;
  virtual const Source& GetSource(int index) const = 0;
  // Tabs: the source whose preview is produced.
  virtual void SetPreviewedSource(
      const std::optional<content::DesktopMediaID>& id) = 0;
  // Delegated lists: bring the system's picker forward.
  virtual void FocusList() = 0;
  virtual void ShowDelegatedList() = 0;
};

class DesktopMediaListObserver {
 public:
  virtual void OnSourceAdded(int index) = 0;
  virtual void OnSourceRemoved(int index) = 0;
  virtual void OnSourceMoved(int old_index, int new_index) = 0;
  virtual void OnSourceNameChanged(int index) = 0;
  virtual void OnSourceThumbnailChanged(int index) = 0;
  virtual void OnSourcePreviewChanged(size_t index) = 0;
  virtual void OnDelegatedSourceListSelection() = 0;
  virtual void OnDelegatedSourceListDismissed() = 0;

 protected:
  virtual ~DesktopMediaListObserver() = default;
};

#endif  // CHROME_BROWSER_MEDIA_WEBRTC_DESKTOP_MEDIA_LIST_H_
