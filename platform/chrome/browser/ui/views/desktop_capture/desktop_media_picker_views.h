// The platform's own picker of what a page shares: a dialog with a pane
// per source list (tabs, windows, screens), or, for a tab that shares
// itself, a confirmation.
#ifndef CHROME_BROWSER_UI_VIEWS_DESKTOP_CAPTURE_DESKTOP_MEDIA_PICKER_VIEWS_H_
#define CHROME_BROWSER_UI_VIEWS_DESKTOP_CAPTURE_DESKTOP_MEDIA_PICKER_VIEWS_H_

#include <memory>
#include <string>
#include <vector>

#include "chrome/browser/media/webrtc/desktop_media_picker.h"

class DesktopMediaPickerViews : public DesktopMediaPicker {
 public:
  // `share_this_tab`: the confirmation for a tab that shares itself.
  explicit DesktopMediaPickerViews(bool share_this_tab = false);
  ~DesktopMediaPickerViews() override;

  // The label of a pane of sources of `type`.
  static std::u16string GetLabelForType(DesktopMediaList::Type type);
  // The dialog's title for `source_lists`.
  static std::u16string GetTitle(
      const std::vector<std::unique_ptr<DesktopMediaList>>& source_lists,
      const std::u16string& app_name);

  bool share_this_tab() const { return share_this_tab_; }

  // DesktopMediaPicker: shows the platform's dialog, which keeps the
  // lists and the callback until the user answers.
  void Show(const Params& params,
            std::vector<std::unique_ptr<DesktopMediaList>> source_lists,
            DoneCallback done_callback) override;

 private:
  const bool share_this_tab_;
  std::vector<std::unique_ptr<DesktopMediaList>> source_lists_;
  DoneCallback done_callback_;
};

#endif  // CHROME_BROWSER_UI_VIEWS_DESKTOP_CAPTURE_DESKTOP_MEDIA_PICKER_VIEWS_H_
