// The screen-share picker of tabs in shell windows: the shareable screens,
// windows and tabs as one page dialog with a pane per kind.
#ifndef HALVEX_BROWSER_WINDOW_SHELL_DESKTOP_MEDIA_PICKER_H_
#define HALVEX_BROWSER_WINDOW_SHELL_DESKTOP_MEDIA_PICKER_H_

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/memory/weak_ptr.h"
#include "chrome/browser/media/webrtc/desktop_media_picker.h"
#include "chrome/browser/media/webrtc/screen_capture_permission_checker_mac.h"
#include "content/public/browser/web_contents_observer.h"
#include "halvex/browser/window/shell_page_dialogs.h"

namespace halvex {

// The platform picker's wording while the feature is on.
std::optional<std::u16string> GetShellMediaPickerTabLabel();
std::optional<std::u16string> GetShellMediaPickerTitle();

class ShellDesktopMediaPicker;

// One pane: a platform list and the source picked in it.
class ShellMediaSourceList : public DesktopMediaListObserver {
 public:
  ShellMediaSourceList(ShellDesktopMediaPicker* picker,
                       std::unique_ptr<DesktopMediaList> list);
  ~ShellMediaSourceList() override;

  // DesktopMediaListObserver:
  void OnSourceAdded(int index) override;
  void OnSourceRemoved(int index) override;
  void OnSourceMoved(int old_index, int new_index) override;
  void OnSourceNameChanged(int index) override;
  void OnSourceThumbnailChanged(int index) override;
  void OnSourcePreviewChanged(size_t index) override;
  void OnDelegatedSourceListSelection() override;
  void OnDelegatedSourceListDismissed() override;

  DesktopMediaList* list() const { return list_.get(); }
  DesktopMediaList::Type type() const { return list_->GetMediaListType(); }
  bool is_tabs() const {
    return type() == DesktopMediaList::Type::kWebContents;
  }
  // The index of the picked source, or -1 when none (or it is gone).
  int SelectedIndex() const;

  content::DesktopMediaID selected_id;
  bool has_selection = false;

 private:
  ShellDesktopMediaPicker* const picker_;
  std::unique_ptr<DesktopMediaList> list_;
};

class ShellDesktopMediaPicker : public DesktopMediaPicker,
                                public content::WebContentsObserver {
 public:
  // `picker` itself when the feature is off, else a shell picker that
  // keeps it for the requests it does not show.
  static std::unique_ptr<DesktopMediaPicker> Create(
      std::unique_ptr<DesktopMediaPicker> picker);

  explicit ShellDesktopMediaPicker(
      std::unique_ptr<DesktopMediaPicker> fallback_picker);
  ~ShellDesktopMediaPicker() override;

  // DesktopMediaPicker:
  void Show(const Params& params,
            std::vector<std::unique_ptr<DesktopMediaList>> source_lists,
            DoneCallback done_callback) override;

  // content::WebContentsObserver: the requesting tab going away withdraws
  // the dialog and ends the request.
  void WebContentsDestroyed() override;

  // The record of the pane shown (for tests and benchmarks).
  ShellPageDialog BuildDialog() const;

 private:
  friend class ShellMediaSourceList;

  const ShellMediaSourceList& pane() const { return *lists_[pane_]; }
  // The requesting tab's own row leads the tabs pane.
  bool ShowsThisPageRow() const;
  void PostDialog();
  void HandleAnswer(const ShellPageDialogAnswer& answer);
  void SelectSource(int item);
  void SelectPane(int index);
  void HandleLink(int item);
  void HandlePermission(bool granted);
  void HandleListChange(ShellMediaSourceList* list);
  void HandleDelegatedSelection();
  void HandleDelegatedDismissed();
  void Cancel();
  void Finish(content::DesktopMediaID id);

  std::unique_ptr<DesktopMediaPicker> fallback_picker_;
  base::WeakPtr<content::WebContents> web_contents_;
  std::u16string target_name_;
  int32_t request_source_ = 0;
  bool audio_requested_ = false;
  bool system_audio_offered_ = false;
  bool tab_audio_checked_ = true;
  bool system_audio_checked_ = false;
  DoneCallback done_callback_;
  std::vector<std::unique_ptr<ShellMediaSourceList>> lists_;
  size_t pane_ = 0;
  std::unique_ptr<ShellMediaSourceList> delegated_list_;
  bool has_native_lists_ = false;
  bool permission_granted_ = true;
  std::unique_ptr<ScreenCapturePermissionCheckerMac> permission_checker_;
  std::unique_ptr<ShellPageDialogEntry> entry_;
  base::WeakPtrFactory<ShellDesktopMediaPicker> weak_factory_{this};
};

}  // namespace halvex

#endif  // HALVEX_BROWSER_WINDOW_SHELL_DESKTOP_MEDIA_PICKER_H_
