/*
 * Lets the user pick a tab, window or screen to share from a dialog attached to the page that
 * asked. Show wraps each source list in a ShellMediaSourceList, starts its updates and posts the
 * dialog; a request it cannot serve goes to the fallback picker instead. Changes in the visible
 * list and clicks in the dialog both lead back to BuildDialog, which derives the whole dialog from
 * current state. The result leaves through done_callback_, which Finish and Cancel move out, so a
 * second attempt to answer does nothing.
 */
#include "halvex/browser/window/shell_desktop_media_picker.h"

#include <utility>

#include "base/functional/bind.h"
#include "base/location.h"
#include "base/mac/mac_util.h"
#include "base/strings/utf_string_conversions.h"
#include "base/task/sequenced_task_runner.h"
#include "content/public/browser/render_frame_host.h"
#include "content/public/browser/web_contents_delegate.h"
#include "halvex/browser/core/halvex_features.h"
#include "halvex/browser/core/halvex_ui_util.h"

namespace halvex {

namespace {

using ListType = DesktopMediaList::Type;

constexpr char16_t kMiddleDot[] = u"\u00b7";

std::u16string TabsLabel() {
  return Localized(u"Tab", u"标签页");
}

std::u16string ShareATabTitle() {
  return Localized(u"Share a tab", u"分享一个标签页");
}

std::u16string ThisPageNote() {
  return Localized(u"This page", u"这个网页");
}

// The tab a tab source stands for, or null.
content::WebContents* TabOfSource(const content::DesktopMediaID& id) {
  // Screens and windows have no tab, so callers may pass the id of any source. A tab whose frame
  // is gone gives null as well.
  if (id.type != content::DesktopMediaID::TYPE_WEB_CONTENTS) {
    return nullptr;
  }
  return content::WebContents::FromRenderFrameHost(
      content::RenderFrameHost::FromID(id.web_contents_id));
}

std::u16string HostOf(content::WebContents* contents) {
  return contents ? base::UTF8ToUTF16(contents->GetLastCommittedURL().host())
                  : std::u16string();
}

// Delivers the result from a fresh task, so the receiver never runs inside the picker's own call
// and may destroy the picker. The task owns both callback and result and does not need the picker
// to be alive.
void PostResult(DesktopMediaPicker::DoneCallback callback,
                DesktopMediaPicker::Result result,
                const base::Location& from_here) {
  base::SequencedTaskRunner::GetCurrentDefault()->PostTask(
      from_here, base::BindOnce(std::move(callback), std::move(result)));
}

}  // namespace

std::optional<std::u16string> GetShellMediaPickerTabLabel() {
  // nullopt tells the caller that the feature is off and there is no text of ours to use.
  if (!IsOneWindowEnabled()) {
    return std::nullopt;
  }
  return TabsLabel();
}

std::optional<std::u16string> GetShellMediaPickerTitle() {
  if (!IsOneWindowEnabled()) {
    return std::nullopt;
  }
  return ShareATabTitle();
}

// ShellMediaSourceList ------------------------------------------------------

ShellMediaSourceList::ShellMediaSourceList(
    ShellDesktopMediaPicker* picker,
    std::unique_ptr<DesktopMediaList> list)
    : picker_(picker), list_(std::move(list)) {}

ShellMediaSourceList::~ShellMediaSourceList() = default;

// Finds the selection by id on every call, because sources can be added, removed or moved at any
// time and a stored index would go stale. If the source has vanished this is -1, but the id is
// kept, so the row is selected again should the source return.
int ShellMediaSourceList::SelectedIndex() const {
  if (!has_selection) {
    return -1;
  }
  for (int i = 0; i < list_->GetSourceCount(); ++i) {
    if (list_->GetSource(i).id.SameSourceAs(selected_id)) {
      return i;
    }
  }
  return -1;
}

// This and the other source notifications ignore the index: the picker rebuilds the complete
// dialog instead of patching one row.
void ShellMediaSourceList::OnSourceAdded(int index) {
  picker_->HandleListChange(this);
}
void ShellMediaSourceList::OnSourceRemoved(int index) {
  picker_->HandleListChange(this);
}
void ShellMediaSourceList::OnSourceMoved(int old_index, int new_index) {
  picker_->HandleListChange(this);
}
void ShellMediaSourceList::OnSourceNameChanged(int index) {
  picker_->HandleListChange(this);
}
void ShellMediaSourceList::OnSourceThumbnailChanged(int index) {
  picker_->HandleListChange(this);
}
void ShellMediaSourceList::OnSourcePreviewChanged(size_t index) {
  picker_->HandleListChange(this);
}
void ShellMediaSourceList::OnDelegatedSourceListSelection() {
  picker_->HandleDelegatedSelection();
}
void ShellMediaSourceList::OnDelegatedSourceListDismissed() {
  picker_->HandleDelegatedDismissed();
}

// ShellDesktopMediaPicker ---------------------------------------------------

// static
std::unique_ptr<DesktopMediaPicker> ShellDesktopMediaPicker::Create(
    std::unique_ptr<DesktopMediaPicker> picker) {
  // With the feature off the given picker is returned unwrapped, so this class is not involved at
  // all.
  if (!IsOneWindowEnabled()) {
    return picker;
  }
  return std::make_unique<ShellDesktopMediaPicker>(std::move(picker));
}

ShellDesktopMediaPicker::ShellDesktopMediaPicker(
    std::unique_ptr<DesktopMediaPicker> fallback_picker)
    : fallback_picker_(std::move(fallback_picker)) {}

// Weak pointers go first, so that nothing triggered by the teardown can call back in. The dialog
// goes before the lists it was showing, and the lists before the picker they point to. A result
// still pending is dropped, not reported as denied.
ShellDesktopMediaPicker::~ShellDesktopMediaPicker() {
  weak_factory_.InvalidateWeakPtrs();
  entry_.reset();
  permission_checker_.reset();
  delegated_list_.reset();
  lists_.clear();
  fallback_picker_.reset();
}

void ShellDesktopMediaPicker::Show(
    const Params& params,
    std::vector<std::unique_ptr<DesktopMediaList>> source_lists,
    DoneCallback done_callback) {
  // Only a page's own getDisplayMedia request, on a tab that can show a page dialog, is handled
  // here. For the rest, the lists and the callback are moved on to the fallback picker and this
  // object keeps no state.
  if (!params.web_contents ||
      params.request_source != RequestSource::kGetDisplayMedia ||
      !CanShowPageDialog(params.web_contents)) {
    if (fallback_picker_) {
      fallback_picker_->Show(params, std::move(source_lists),
                             std::move(done_callback));
    }
    return;
  }
  // The tab may close while the dialog is open. The weak pointer covers later reads, and observing
  // the tab lets WebContentsDestroyed end the request.
  web_contents_ = params.web_contents->GetWeakPtr();
  Observe(params.web_contents);
  const size_t scheme_end = params.app_name.find(u"://");
  target_name_ = scheme_end == std::u16string::npos
                     ? params.app_name
                     : params.app_name.substr(scheme_end + 3);
  request_source_ = static_cast<int32_t>(params.request_source);
  audio_requested_ = params.request_audio;
  // Decides both whether a screen pane offers the checkbox and whether HandleAnswer may turn audio
  // on for a screen.
  system_audio_offered_ =
      params.request_audio && !params.exclude_system_audio &&
      DesktopMediaPicker::IsSystemAudioCaptureSupported(params.request_source);
  system_audio_checked_ = params.system_audio_checked;
  done_callback_ = std::move(done_callback);

  for (std::unique_ptr<DesktopMediaList>& list : source_lists) {
    // A delegated list gets no pane; it is opened through the dialog's link. Only the first one is
    // kept.
    if (list->IsSourceListDelegated()) {
      if (!delegated_list_) {
        delegated_list_ =
            std::make_unique<ShellMediaSourceList>(this, std::move(list));
      }
      continue;
    }
    const ListType type = list->GetMediaListType();
    if (type == ListType::kScreen || type == ListType::kWindow ||
        type == ListType::kWebContents) {
      lists_.push_back(
          std::make_unique<ShellMediaSourceList>(this, std::move(list)));
    }
  }
  // pane() and BuildDialog need at least one list, so a request without any ends here as denied.
  if (lists_.empty()) {
    Cancel();
    return;
  }
  // Size and period are set before StartUpdating so that the first update already uses them.
  // entry_ is still null, so changes reported during this loop are ignored; the first BuildDialog
  // reads the lists as they then stand.
  for (const std::unique_ptr<ShellMediaSourceList>& pane : lists_) {
    if (pane->is_tabs()) {
      pane->list()->SetThumbnailSize(16, 16);
    } else {
      pane->list()->SetThumbnailSize(320, 200);
      has_native_lists_ = true;
    }
    pane->list()->SetUpdatePeriod(base::Seconds(1));
    pane->list()->StartUpdating(pane.get());
  }
  if (delegated_list_) {
    delegated_list_->list()->StartUpdating(delegated_list_.get());
  }
  // Only screens and windows depend on the system's recording permission, so a request for tabs
  // alone creates no checker.
  if (has_native_lists_) {
    permission_checker_ = ScreenCapturePermissionCheckerMac::MaybeCreate(
        base::BindRepeating(&ShellDesktopMediaPicker::HandlePermission,
                            weak_factory_.GetWeakPtr()));
  }
  PostDialog();
}

void ShellDesktopMediaPicker::WebContentsDestroyed() {
  Observe(nullptr);
  entry_.reset();
  Cancel();
}

// True when the asking tab is missing from the tab list, in which case BuildDialog puts a disabled
// row for it on top. That row shifts every source down by one, so BuildDialog, SelectSource and
// HandleAnswer must all allow for it when converting between rows and sources.
bool ShellDesktopMediaPicker::ShowsThisPageRow() const {
  content::WebContents* tab = web_contents_.get();
  if (!tab || !pane().is_tabs()) {
    return false;
  }
  const DesktopMediaList& list = *pane().list();
  for (int i = 0; i < list.GetSourceCount(); ++i) {
    if (TabOfSource(list.GetSource(i).id) == tab) {
      return false;
    }
  }
  return true;
}

ShellPageDialog ShellDesktopMediaPicker::BuildDialog() const {
  const ShellMediaSourceList& shown = pane();
  const DesktopMediaList& list = *shown.list();
  const ListType type = shown.type();
  const bool tabs = shown.is_tabs();
  content::WebContents* tab = web_contents_.get();

  ShellPageDialog dialog;
  dialog.layout = 3;
  dialog.items_selectable = true;
  // With tabs as the only choice a plain title is enough; otherwise the title names the site.
  if (lists_.size() == 1 && tabs && !delegated_list_) {
    dialog.title = ShareATabTitle();
  } else {
    dialog.title = Localized(u"Choose what to share with " + target_name_,
                             u"选择要和 " + target_name_ + u" 分享的内容");
  }
  if (lists_.size() >= 2) {
    // Segments follow the order of lists_, so the index SelectPane receives can be used directly
    // as an index into lists_.
    for (const std::unique_ptr<ShellMediaSourceList>& each : lists_) {
      switch (each->type()) {
        case ListType::kWindow:
          dialog.segments.push_back(Localized(u"Window", u"窗口"));
          break;
        case ListType::kWebContents:
          dialog.segments.push_back(TabsLabel());
          break;
        default:
          dialog.segments.push_back(Localized(u"Entire screen", u"整个屏幕"));
          break;
      }
    }
    dialog.segment = static_cast<int32_t>(pane_);
  }
  dialog.body = Localized(u"The site will be able to see what you share",
                          u"网站将能看到你分享的内容");

  const bool this_page_row = ShowsThisPageRow();
  // ShowsThisPageRow is false without a tab, so tab can be used freely in this block.
  if (this_page_row) {
    ShellPageDialogItem item;
    SetPageDialogItemIcon(tab, &item);
    item.title = tab->GetTitle();
    item.detail = HostOf(tab);
    item.note = ThisPageNote();
    item.disabled = true;
    dialog.items.push_back(std::move(item));
  }
  // Without permission no screen or window is listed; a status text and a link to System Settings
  // take their place further down.
  if (tabs || permission_granted_) {
    for (int i = 0; i < list.GetSourceCount(); ++i) {
      const DesktopMediaList::Source& source = list.GetSource(i);
      ShellPageDialogItem item;
      item.title = source.name;
      if (tabs) {
        if (!source.thumbnail.IsEmpty()) {
          item.icon = source.thumbnail;
        } else {
          item.icon_letter = PageDialogFirstLetter(source.name, kMiddleDot);
        }
        content::WebContents* source_tab = TabOfSource(source.id);
        item.detail = HostOf(source_tab);
        // When the list does contain the asking tab, its row only gets the note and is not
        // disabled for that reason.
        if (source_tab && source_tab == tab) {
          item.note = ThisPageNote();
        }
      } else {
        item.thumbnail = source.thumbnail;
      }
      item.disabled = source.not_selectable;
      dialog.items.push_back(std::move(item));
    }
  }
  const int selected = shown.SelectedIndex();
  // Converts a source index to a row: source 0 becomes row 1 when the asking page has its own row
  // above it, and row 0 otherwise. No selection stays -1.
  dialog.selected = selected < 0 ? -1 : selected + (this_page_row ? 1 : 0);

  if (type == ListType::kWindow) {
    dialog.items_columns = 3;
    // A shared window carries no audio, so the user gets a hint in place of a checkbox.
    if (audio_requested_) {
      dialog.body += Localized(
          u"\nTo share audio, share a tab or your entire screen instead",
          u"\n要分享声音，请改为分享标签页或整个屏幕");
    }
  } else if (tabs) {
    dialog.has_preview = true;
    if (selected < 0) {
      dialog.preview_caption =
          Localized(u"Choose a tab to see its preview",
                    u"在左边选一个标签页，这里显示它的预览");
    } else {
      // selected is still the index in the list here, not the shifted row number stored in
      // dialog.selected.
      const DesktopMediaList::Source& source = list.GetSource(selected);
      dialog.preview = source.preview;
      dialog.preview_caption =
          Localized(u"Preview · " + source.name, u"预览 · " + source.name);
    }
    if (audio_requested_) {
      dialog.checkbox =
          Localized(u"Also share tab audio", u"同时分享标签页里的声音");
      dialog.checkbox_checked = tab_audio_checked_;
    }
  } else {
    dialog.items_columns = 2;
    if (system_audio_offered_) {
      dialog.checkbox =
          Localized(u"Also share system audio", u"同时分享系统声音");
      dialog.checkbox_checked = system_audio_checked_;
    }
  }

  // This must be tested before the empty case: without permission the native items are always
  // empty, and the dialog would otherwise claim to be looking for sources.
  if (!tabs && !permission_granted_) {
    dialog.items_status = Localized(
        u"To share your screen or a window, allow Halvex to record the "
        u"screen in System Settings, then reopen Halvex.",
        u"要分享屏幕或窗口，需要在系统设置里允许 Halvex "
        u"录制屏幕。允许后需要重新打开 "
        u"Halvex。");
    dialog.link = Localized(u"Open System Settings", u"打开系统设置");
  } else if (dialog.items.empty()) {
    if (tabs) {
      dialog.items_status =
          Localized(u"No tabs to share", u"没有可以分享的标签页");
    } else {
      dialog.items_status = Localized(u"Looking…", u"正在查找…");
      dialog.items_busy = true;
    }
  }
  // Cannot overwrite the System Settings link, which is set only on panes that are not tabs.
  // HandleLink tells the two meanings apart by the same conditions.
  if (tabs && delegated_list_) {
    dialog.link = Localized(u"Screen or Window…", u"选择屏幕或窗口…");
  }
  dialog.accept = Localized(u"Share", u"分享");
  dialog.cancel = Localized(u"Cancel", u"取消");
  return dialog;
}

// Posts a new dialog in place of the current one. If the tab is gone or no dialog can be posted,
// the request is ended, so the page is not left waiting.
void ShellDesktopMediaPicker::PostDialog() {
  content::WebContents* tab = web_contents_.get();
  if (!tab) {
    Cancel();
    return;
  }
  ShellPageDialog dialog = BuildDialog();
  entry_.reset();
  base::WeakPtr<ShellDesktopMediaPicker> weak = weak_factory_.GetWeakPtr();
  entry_ = PostPageDialog(
      tab, dialog,
      base::BindOnce(&ShellDesktopMediaPicker::HandleAnswer, weak));
  if (!entry_) {
    Cancel();
    return;
  }
  // Each post yields a new entry, so the callbacks are attached every time. They hold weak
  // pointers and do nothing once the picker is gone.
  entry_->link_callback =
      base::BindRepeating(&ShellDesktopMediaPicker::HandleLink, weak);
  entry_->selection_callback =
      base::BindRepeating(&ShellDesktopMediaPicker::SelectSource, weak);
  entry_->segment_callback =
      base::BindRepeating(&ShellDesktopMediaPicker::SelectPane, weak);
  // Tells the window list which window hosts the dialog, so that it can leave that window out of
  // the choices. This is repeated for each post because the hosting window can differ.
  if (const long number = entry_->GetWindowNumber(); number != 0) {
    for (const std::unique_ptr<ShellMediaSourceList>& each : lists_) {
      if (each->type() == ListType::kWindow) {
        each->list()->SetViewDialogWindowId(content::DesktopMediaID(
            content::DesktopMediaID::TYPE_WINDOW, number));
      }
    }
  }
}

void ShellDesktopMediaPicker::HandleAnswer(
    const ShellPageDialogAnswer& answer) {
  entry_.reset();
  const ShellMediaSourceList& shown = pane();
  const ListType type = shown.type();
  if (shown.is_tabs()) {
    tab_audio_checked_ = answer.checked;
  } else if (type == ListType::kScreen) {
    system_audio_checked_ = answer.checked;
  }
  // Undoes the row shift: with the asking page's row on top, row 2 is source 1, and row 0 becomes
  // -1, which is turned down below.
  const int index = answer.selected - (ShowsThisPageRow() ? 1 : 0);
  const DesktopMediaList& list = *shown.list();
  // Accepting without a usable source counts as cancelling: nothing selected, the asking page's
  // own row, a row past the end of the list, or a native source without permission.
  if (!answer.accept || answer.selected < 0 || index < 0 ||
      index >= list.GetSourceCount() ||
      (!shown.is_tabs() && !permission_granted_)) {
    Cancel();
    return;
  }
  content::DesktopMediaID id = list.GetSource(index).id;
  // Audio needs both the offer and the tick, so a ticked box alone cannot add audio that was not
  // requested.
  if (type == ListType::kScreen) {
    id.audio_share = system_audio_offered_ && answer.checked;
  } else if (shown.is_tabs()) {
    id.audio_share = audio_requested_ && answer.checked;
  } else {
    id.audio_share = false;
  }
  Finish(id);
}

// Takes a dialog row, not a source index. The asking page's row and rows past the end are ignored,
// so the earlier selection stays.
void ShellDesktopMediaPicker::SelectSource(int item) {
  ShellMediaSourceList& shown = *lists_[pane_];
  const int index = item - (ShowsThisPageRow() ? 1 : 0);
  if (index < 0 || index >= shown.list()->GetSourceCount()) {
    return;
  }
  // The id is stored instead of the index, so the selection follows its source when the list is
  // reordered.
  shown.selected_id = shown.list()->GetSource(index).id;
  shown.has_selection = true;
  if (shown.is_tabs()) {
    // The preview image comes later through OnSourcePreviewChanged, which refreshes the dialog
    // again.
    shown.list()->SetPreviewedSource(shown.selected_id);
  }
  if (entry_) {
    entry_->UpdateDialog(BuildDialog());
  }
}

void ShellDesktopMediaPicker::SelectPane(int index) {
  // The negative check has to come first, since the cast would turn -1 into a huge number. Picking
  // the current pane again does nothing, which avoids a needless new dialog.
  if (index < 0 || static_cast<size_t>(index) >= lists_.size() ||
      static_cast<size_t>(index) == pane_) {
    return;
  }
  // Set before PostDialog, because BuildDialog reads the pane from it. Each list keeps its own
  // selection, so switching back shows it again.
  pane_ = static_cast<size_t>(index);
  entry_.reset();
  PostDialog();
}

void ShellDesktopMediaPicker::HandleLink(int item) {
  if (pane().is_tabs() || permission_granted_) {
    // Records the row before the dialog goes away, so that it is still selected if the delegated
    // list is dismissed and the dialog is posted again.
    SelectSource(item);
    if (delegated_list_) {
      // Our dialog is closed while the delegated list is up. done_callback_ stays pending until
      // that list reports a selection or a dismissal.
      entry_.reset();
      delegated_list_->list()->FocusList();
      delegated_list_->list()->ShowDelegatedList();
    }
    return;
  }
  base::mac::OpenSystemSettingsPane(
      base::mac::SystemSettingsPane::kPrivacySecurity_ScreenRecording);
}

void ShellDesktopMediaPicker::HandlePermission(bool granted) {
  // A report that changes nothing must not replace the dialog under the user.
  if (granted == permission_granted_) {
    return;
  }
  permission_granted_ = granted;
  // A tab pane does not depend on the permission, so its dialog is left alone; the stored value is
  // used once the user switches to a native pane.
  if (entry_ && !pane().is_tabs()) {
    entry_.reset();
    PostDialog();
  }
}

void ShellDesktopMediaPicker::HandleListChange(ShellMediaSourceList* list) {
  // Lists behind other segments change unseen and are read afresh by SelectPane. Without an entry
  // there is nothing to update, for example while the delegated list is up.
  if (entry_ && list == lists_[pane_].get()) {
    entry_->UpdateDialog(BuildDialog());
  }
}

void ShellDesktopMediaPicker::HandleDelegatedSelection() {
  // The chosen item is read as the list's first source. If the list is empty the request stays
  // open.
  if (delegated_list_ && delegated_list_->list()->GetSourceCount() > 0) {
    content::DesktopMediaID id = delegated_list_->list()->GetSource(0).id;
    id.audio_share = false;
    Finish(id);
  }
}

void ShellDesktopMediaPicker::HandleDelegatedDismissed() {
  // Once a result has been sent, a late dismissal must not bring the dialog back.
  if (!done_callback_) {
    return;
  }
  if (content::WebContents* tab = web_contents_.get()) {
    // Brings the asking tab to the front again, since the dialog posted below is attached to it.
    if (content::WebContentsDelegate* delegate = tab->GetDelegate()) {
      delegate->ActivateContents(tab);
    }
  }
  PostDialog();
}

void ShellDesktopMediaPicker::Cancel() {
  // Moving a OnceCallback out leaves it null, so Cancel may follow Finish or another Cancel
  // without a second result. A tab closed after the choice relies on this.
  if (!done_callback_) {
    return;
  }
  PostResult(
      std::move(done_callback_),
      base::unexpected(
          blink::mojom::MediaStreamRequestResult::PERMISSION_DENIED_BY_USER),
      FROM_HERE);
}

void ShellDesktopMediaPicker::Finish(content::DesktopMediaID id) {
  entry_.reset();
  if (!done_callback_) {
    return;
  }
  content::WebContents* chosen = TabOfSource(id);
  content::WebContents* tab = web_contents_.get();
  if (chosen && tab) {
    const gfx::Rect chosen_bounds = chosen->GetContainerBounds();
    const gfx::Rect own_bounds = tab->GetContainerBounds();
    // A tab that was never laid out has empty bounds and so no size to capture. It gets the asking
    // tab's size: next to an asking tab of 1200 by 800, it becomes 1200 by 800 at the origin. Tabs
    // with a size keep it, and screens and windows skip this because they have no tab.
    if (chosen_bounds.IsEmpty() && !own_bounds.IsEmpty()) {
      chosen->Resize(gfx::Rect(0, 0, own_bounds.width(), own_bounds.height()));
    }
  }
  PostResult(std::move(done_callback_), id, FROM_HERE);
}

}  // namespace halvex
