// A source list whose sources a test sets, telling its observer as the
// platform's lists do.
#ifndef CHROME_BROWSER_MEDIA_WEBRTC_TEST_FAKE_DESKTOP_MEDIA_LIST_H_
#define CHROME_BROWSER_MEDIA_WEBRTC_TEST_FAKE_DESKTOP_MEDIA_LIST_H_

#include <optional>
#include <vector>

#include "chrome/browser/media/webrtc/desktop_media_list.h"

// Stands in for a real list without any timer or capture: the interface's setters just record
// their arguments for the test to read back, and sources change only through the test's own calls.
class FakeDesktopMediaList : public DesktopMediaList {
 public:
  explicit FakeDesktopMediaList(Type type, bool delegated = false);
  ~FakeDesktopMediaList() override;

  // DesktopMediaList:
  Type GetMediaListType() const override { return type_; }
  bool IsSourceListDelegated() const override { return delegated_; }
  void SetUpdatePeriod(base::TimeDelta period) override { period_ = period; }
  void SetThumbnailSize(int width, int height) override {
    thumbnail_width_ = width;
    thumbnail_height_ = height;
  }
  void SetViewDialogWindowId(content::DesktopMediaID dialog_id) override {
    view_dialog_id_ = dialog_id;
  }
  // Sends nothing for sources already present; an observer has to read those through
  // GetSourceCount and GetSource.
  void StartUpdating(DesktopMediaListObserver* observer) override {
    observer_ = observer;
  }
  int GetSourceCount() const override {
    return static_cast<int>(sources_.size());
  }
  // The index must be below GetSourceCount, and the reference holds only until sources are added
  // or removed.
  const Source& GetSource(int index) const override { return sources_[index]; }
  void SetPreviewedSource(
      const std::optional<content::DesktopMediaID>& id) override {
    previewed_ = id;
  }
  void FocusList() override { ++focus_count_; }
  void ShowDelegatedList() override { ++show_delegated_count_; }

  // The test's side; each tells the observer when it is updating.
  void AddSource(const Source& source);
  // The index must name an existing source; it is not checked, and the same goes for the two
  // setters below.
  void RemoveSource(int index);
  void SetThumbnail(int index, const gfx::Image& thumbnail);
  void SetPreview(int index, const gfx::Image& preview);
  void ChooseDelegated();
  void DismissDelegated();

  DesktopMediaListObserver* observer() const { return observer_; }
  base::TimeDelta period() const { return period_; }
  int thumbnail_width() const { return thumbnail_width_; }
  int thumbnail_height() const { return thumbnail_height_; }
  // Empty until SetViewDialogWindowId is called, which tells "never set" from any id that was
  // passed.
  const std::optional<content::DesktopMediaID>& view_dialog_id() const {
    return view_dialog_id_;
  }
  // Empty both before the first SetPreviewedSource call and after one that clears the preview.
  const std::optional<content::DesktopMediaID>& previewed() const {
    return previewed_;
  }
  int show_delegated_count() const { return show_delegated_count_; }
  // When set, the destructor writes true through it, so a test can see when the list's owner lets
  // it go. The bool must outlive the list.
  bool* destroyed_flag = nullptr;

 private:
  const Type type_;
  const bool delegated_;
  std::vector<Source> sources_;
  // Not owned; it must stay valid while the test changes sources, or be replaced through
  // StartUpdating.
  DesktopMediaListObserver* observer_ = nullptr;
  base::TimeDelta period_;
  int thumbnail_width_ = 0;
  int thumbnail_height_ = 0;
  std::optional<content::DesktopMediaID> view_dialog_id_;
  std::optional<content::DesktopMediaID> previewed_;
  int focus_count_ = 0;
  int show_delegated_count_ = 0;
};

#endif  // CHROME_BROWSER_MEDIA_WEBRTC_TEST_FAKE_DESKTOP_MEDIA_LIST_H_
