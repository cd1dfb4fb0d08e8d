#include "chrome/browser/ui/views/desktop_capture/desktop_media_picker_views.h"

#include <utility>

#include "base/strings/utf_string_conversions.h"
#include "chrome/browser/ui/platform_dialogs.h"
// Product hooks: the shell window's picker and its wording.
#include "halvex/browser/window/shell_desktop_media_picker.h"

DesktopMediaPickerViews::DesktopMediaPickerViews(bool share_this_tab)
    : share_this_tab_(share_this_tab) {}

DesktopMediaPickerViews::~DesktopMediaPickerViews() = default;

// static
std::u16string DesktopMediaPickerViews::GetLabelForType(
    DesktopMediaList::Type type) {
  switch (type) {
    case DesktopMediaList::Type::kWebContents:
    case DesktopMediaList::Type::kCurrentTab:
      // Product hook: the shell's word for the pane of tabs.
      return halvex::GetShellMediaPickerTabLabel().value_or(u"Browser tab");
    case DesktopMediaList::Type::kWindow:
      return u"Window";
    case DesktopMediaList::Type::kScreen:
      return u"Entire screen";
    case DesktopMediaList::Type::kNone:
      break;
  }
  return std::u16string();
}

// static
std::u16string DesktopMediaPickerViews::GetTitle(
    const std::vector<std::unique_ptr<DesktopMediaList>>& source_lists,
    const std::u16string& app_name) {
  if (!source_lists.empty() && source_lists.front()->GetMediaListType() ==
                                   DesktopMediaList::Type::kWebContents) {
    // Product hook: the shell's title of a picker that starts with tabs.
    return halvex::GetShellMediaPickerTitle().value_or(
        u"Choose a tab to share with " + app_name);
  }
  return u"Choose what to share with " + app_name;
}

// static
std::unique_ptr<DesktopMediaPicker> DesktopMediaPicker::Create(
    const content::MediaStreamRequest* request) {
  // A tab that shares itself keeps the platform's confirmation.
  if (request &&
      request->video_type ==
          blink::mojom::MediaStreamType::DISPLAY_VIDEO_CAPTURE_THIS_TAB) {
    return std::make_unique<DesktopMediaPickerViews>(/*share_this_tab=*/true);
  }
  // Product hook: the shell window's picker, which keeps the platform's.
  return halvex::ShellDesktopMediaPicker::Create(
      std::make_unique<DesktopMediaPickerViews>());
}

void DesktopMediaPickerViews::Show(
    const Params& params,
    std::vector<std::unique_ptr<DesktopMediaList>> source_lists,
    DoneCallback done_callback) {
  std::vector<std::string> inputs;
  if (share_this_tab_) {
    inputs.push_back("share_this_tab=1");
  } else {
    inputs.push_back(
        "title=" + base::UTF16ToUTF8(GetTitle(source_lists, params.app_name)));
    for (const auto& list : source_lists) {
      inputs.push_back("pane=" + base::UTF16ToUTF8(GetLabelForType(
                                     list->GetMediaListType())));
    }
  }
  source_lists_ = std::move(source_lists);
  done_callback_ = std::move(done_callback);
  RecordPlatformDialogShown(
      share_this_tab_ ? "ShareThisTabDialog" : "DesktopMediaPickerDialog",
      params.web_contents, std::move(inputs));
}
