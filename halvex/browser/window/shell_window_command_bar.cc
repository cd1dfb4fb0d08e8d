// The window's side of the command bar: opening it in a mode over a target
// tab, forwarding typing to its model, carrying out the chosen row with the
// modifier held, the state the command table reads, and the command-table
// commands that act on a page.
#include <string>
#include <utility>
#include <vector>

#include "base/logging.h"
#include "base/strings/utf_string_conversions.h"
#include "chrome/browser/picture_in_picture/picture_in_picture_window_manager.h"
#include "chrome/browser/profiles/profile.h"
#include "chrome/browser/ui/browser.h"
#include "chrome/browser/ui/browser_commands.h"
#include "chrome/browser/ui/browser_tabstrip.h"
#include "chrome/browser/ui/exclusive_access/fullscreen_controller.h"
#include "chrome/browser/ui/tabs/tab_interface.h"
#include "chrome/browser/ui/tabs/tab_strip_model.h"
#include "content/public/browser/media_session.h"
#include "content/public/browser/navigation_controller.h"
#include "content/public/browser/web_contents.h"
#include "halvex/browser/core/halvex_ui_util.h"
#include "halvex/browser/core/internal_url.h"
#include "halvex/browser/core/tab_identity_data.h"
#include "halvex/browser/library/library_model.h"
#include "halvex/browser/ui/mac/shell_command_bar_bridge.h"
#include "halvex/browser/ui/mac/shell_page_overlay_bridge.h"
#include "halvex/browser/ui/mac/shell_sidebar_bridge.h"
#include "halvex/browser/window/shell_browser_window.h"
#include "halvex/browser/window/shell_command_bar_model.h"
#include "halvex/browser/window/shell_command_bar_state.h"
#include "halvex/browser/window/shell_command_result.h"
#include "halvex/browser/window/shell_command_table.h"
#include "halvex/browser/window/shell_downloads.h"
#include "halvex/browser/window/shell_empty_tab.h"
#include "halvex/browser/window/shell_tips.h"
#include "halvex/browser/window/shell_toasts.h"
#include "halvex/browser/window/shell_translate_state.h"
#include "halvex/browser/window/shell_window.h"
#include "halvex/browser/window/shell_window_neighbours.h"
#include "ui/base/clipboard/scoped_clipboard_writer.h"
#include "ui/views/controls/webview/web_view.h"
#include "url/url_constants.h"

namespace halvex {

namespace {

// The modifier held when a row was chosen.
enum ResultDisposition {
  // The view sends these as plain ints, and CarryOutResult() checks them against the first and
  // last value. A new one therefore belongs inside that range, or the check has to move with it.
  kDispositionPlain = 0,
  kDispositionNewTab = 1,
  kDispositionSplit = 2,
  kDispositionBox = 3,
};

constexpr int kSplitCommand = 34057;
constexpr int kBoxActionClose = 12;
constexpr int kPaneActionToBox = 2;

// Null for id 0 and for a tab that no longer exists, so callers can pass an id kept from earlier
// and test only the result.
content::WebContents* ContentsOfTab(int tab_id) {
  const tabs::TabInterface* tab =
      tab_id ? tabs::TabHandle(tab_id).Get() : nullptr;
  return tab ? tab->GetContents() : nullptr;
}

// A page shown in place of an address: nothing, about:blank (the
// placeholder is) or the new-tab page.
bool IsBlankAddress(const GURL& url) {
  return url.is_empty() || url.IsAboutBlank() || url.host() == "newtab";
}

// The kinds whose own address is simply loaded. Tabs, box pages, favorites and commands are left
// out because OpenResultInPage() and CarryOutResult() treat them in their own ways.
bool IsAddressKind(int kind) {
  switch (kind) {
    case kCommandResultAddress:
    case kCommandResultSearch:
    case kCommandResultSiteSearch:
    case kCommandResultHistory:
    case kCommandResultDeviceTab:
    case kCommandResultClosedTab:
      return true;
    default:
      return false;
  }
}

// Loads `url` in `page` with no referrer and no extra headers.
void LoadInPage(content::WebContents* page,
                const GURL& url,
                ui::PageTransition transition) {
  content::NavigationController::LoadURLParams params(url);
  params.transition_type = transition;
  page->GetController().LoadURLWithParams(params);
}

// Copies `url` in display form and says so; nothing for a blank address.
void CopyAddress(ShellToasts& toasts, const GURL& url) {
  const GURL display = ToDisplayUrl(url);
  if (!display.is_valid() || display.IsAboutBlank()) {
    return;
  }
  {
    // The writer puts the text on the clipboard when it is destroyed, so the inner block makes
    // sure the copy is done before the toast announces it.
    ui::ScopedClipboardWriter writer(ui::ClipboardBuffer::kCopyPaste);
    writer.WriteText(base::UTF8ToUTF16(display.spec()));
  }
  toasts.Show(
      PlainToast(kToastIconCopy, Localized(u"Address Copied", u"已复制网址")));
}

}  // namespace

// Null both when there is no model and when the object held is of another type, so each caller has
// to test the result.
ShellCommandBarModel* ShellWindow::command_bar_model() {
  return dynamic_cast<ShellCommandBarModel*>(command_bar_model_.get());
}

void ShellWindow::ObserveCommandBarProfile(Profile* profile) {
  if (ShellCommandBarModel* model = command_bar_model(); model && profile) {
    model->ObserveProfile(profile);
  }
}

void ShellWindow::ForgetCommandBarProfileIfUnused(Profile* profile) {
  ShellCommandBarModel* model = command_bar_model();
  if (!model || !profile) {
    return;
  }
  // A profile can be shared by several browser windows, and the model lets go of it only when none
  // of them uses it. A window that is closing must already be out of the list, or it would count
  // as a user of its own profile.
  for (ShellBrowserWindow* adapter : browser_windows_) {
    if (adapter->browser()->profile() == profile) {
      return;
    }
  }
  model->ForgetProfile(profile);
}

// Opening the bar.

void ShellWindow::ShowCommandBar(int mode,
                                 const std::u16string& text,
                                 int tab_id) {
  // Records the mode and the target tab, shows the bar and then sends the starting text down the
  // same path as typing, so the rows match that text from the start. A popup has no bar, and
  // nothing changes there.
  Browser* browser = GetActiveBrowser();
  if (!browser || is_popup()) {
    return;
  }
  if (fullscreen_) {
    FullscreenController* controller = browser->fullscreen_controller();
    content::WebContents* active =
        browser->tab_strip_model()->GetActiveWebContents();
    // Only full screen that the active page itself asked for is ended; when the user put the
    // window in full screen, it stays so.
    if (controller && active && controller->exclusive_access_tab() == active) {
      controller->ExitFullscreenModeForTab(active);
    }
  }
  EndCycleAndHideOverview();
  // Stored before the bar is shown, because the methods that find or close the target read these
  // two and not the caller's arguments.
  command_bar_mode_ = mode;
  command_bar_tab_ = tab_id;
  mac_views_.command_bar->Show(mode, text);
  // The order matters: TakeTip() is asked last, so no tip is taken in another mode or with a count
  // below 3.
  if (mode == kCommandBarModeSearch &&
      ShellTips::CountNewTabsUse(browser->profile()) >= 3 &&
      ShellTips::TakeTip(browser->profile(), kTipCommandBar)) {
    mac_views_.command_bar->SetTip(Localized(
        u"Type a page's name to switch to it if it is open already, "
        u"instead of opening another.",
        u"输入网页的名字，也能直接切换到已经打开的标签页，不用再开一个。"));
  }
  // Clears what the last opening left in the model, and has to come before the first query below,
  // which would be wiped otherwise.
  if (ShellCommandBarModel* model = command_bar_model()) {
    model->Reset();
  }
  OnCommandBarTextChanged(text, mode, /*composing=*/false);
}

// Picks the bar's mode from the page. A placeholder in a split opens it to fill that pane, a blank
// page opens an empty search, and any other page opens its address for editing. A popup has no
// bar, so its address is copied instead.
void ShellWindow::EditAddress() {
  Browser* browser = GetActiveBrowser();
  if (!browser) {
    return;
  }
  if (is_popup()) {
    CopyPopupAddress();
    return;
  }
  // The window's own idea of the active tab comes first; the strip's active tab is used only when
  // that one has no page.
  content::WebContents* page = ContentsOfTab(ActiveTabId());
  if (!page) {
    page = browser->tab_strip_model()->GetActiveWebContents();
  }
  const GURL url = page ? page->GetVisibleURL() : GURL();
  const int tab_id = TabIdOf(page);
  const tabs::TabInterface* tab =
      tab_id ? tabs::TabHandle(tab_id).Get() : nullptr;
  // Tested before the blank address below: the placeholder shows about:blank too and would
  // otherwise end up in the search mode.
  if (tab && tab->IsSplit() && IsShellEmptyTab(page)) {
    ShowCommandBar(kCommandBarModeNewTab, std::u16string(), tab_id);
    return;
  }
  if (IsBlankAddress(url)) {
    ShowCommandBar(kCommandBarModeSearch, std::u16string(), tab_id);
    return;
  }
  ShowCommandBar(kCommandBarModeEditAddress,
                 base::UTF8ToUTF16(ToDisplayUrl(url).spec()), tab_id);
}

void ShellWindow::CopyPopupAddress() {
  content::WebContents* page = ActivePage();
  if (page) {
    CopyAddress(toasts_, page->GetVisibleURL());
  }
}

// What the view reports.

void ShellWindow::OnCommandBarTextChanged(const std::u16string& text,
                                          int mode,
                                          bool composing) {
  if (!GetActiveBrowser()) {
    return;
  }
  if (ShellCommandBarModel* model = command_bar_model()) {
    model->UpdateQuery(text, mode, composing);
  }
}

void ShellWindow::OnCommandBarBack() {
  if (ShellCommandBarModel* model = command_bar_model()) {
    model->GoBack();
  }
}

void ShellWindow::OnCommandBarRowActionsRequested(
    const ShellCommandResult& result) {
  if (ShellCommandBarModel* model = command_bar_model()) {
    model->ShowRowActions(result);
  }
}

// Closing the bar without a choice takes back the tab that was there only for it, then gives the
// focus to the active page.
void ShellWindow::OnCommandBarDismissed() {
  if (ShellCommandBarModel* model = command_bar_model()) {
    model->Dismiss();
  }
  TabStripModel* strip = nullptr;
  int index = TabStripModel::kNoTab;
  if (command_bar_mode_ == kCommandBarModeNewTab &&
      FindTabById(command_bar_tab_, &strip, &index)) {
    // The target may have loaded a page in the meantime; only a tab that is still the placeholder
    // is closed.
    if (IsShellEmptyTab(strip->GetWebContentsAt(index))) {
      strip->CloseWebContentsAt(index, TabStripModel::CLOSE_NONE);
    }
  } else {
    // Also reached in the new-tab mode when the target is gone; the call then returns at once, as
    // it acts only in the search mode.
    CloseBlankCommandTarget();
  }
  // Cleared only now, since the closing above finds the tab by this id.
  command_bar_tab_ = 0;
  if (Browser* browser = GetActiveBrowser()) {
    FocusContents(browser->tab_strip_model()->GetActiveWebContents());
  }
}

void ShellWindow::OnCommandBarResultChosen(const ShellCommandResult& result,
                                           int mode,
                                           int disposition) {
  // Carrying out a result can close tabs and with them the window, so members may be touched
  // afterwards only if this pointer still holds.
  base::WeakPtr<ShellWindow> weak = weak_factory_.GetWeakPtr();
  CarryOutResult(result, mode, disposition);
  // Every exit leaves no target behind, also when the window went away;
  // only a site search offer keeps the bar, and its target, open.
  if (weak && result.kind != kCommandResultSiteSearchOffer) {
    command_bar_tab_ = 0;
  }
}

// Sorts a choice by what it needs. A site search offer keeps the bar open, and a row action works
// on the row it was opened for. Everything else closes the bar first, then fills a waiting
// placeholder, opens a split or the box, runs a command or goes on to OpenResultInPage(). The
// checks build on each other, so their order counts.
void ShellWindow::CarryOutResult(const ShellCommandResult& result,
                                 int mode,
                                 int disposition) {
  toasts_.DismissHeld();
  ShellCommandBarModel* model = command_bar_model();
  // Mode, modifier and kind come in as ints. A value outside the known ranges, such as modifier 4,
  // is logged and dropped before the bar or a tab is touched.
  if (mode < kCommandBarModeSearch || mode > kCommandBarModeNewTab ||
      disposition < kDispositionPlain || disposition > kDispositionBox ||
      result.kind < kCommandResultAddress ||
      result.kind > kCommandResultClosedTab) {
    LOG(WARNING) << "halvex: command bar result skipped (kind " << result.kind
                 << ", mode " << mode << ", modifier " << disposition << ")";
    return;
  }

  // The bar goes on with a search in the site, so neither it nor its target is closed.
  if (result.kind == kCommandResultSiteSearchOffer) {
    if (model) {
      model->EnterSiteSearch(result.command);
    }
    return;
  }

  if (result.kind == kCommandResultCommand &&
      result.command.starts_with("row.")) {
    // The subject has to be taken before the model is dismissed. Without one there is nothing to
    // act on, and the bar stays as it is.
    std::optional<ShellCommandResult> subject =
        model ? model->TakeRowActionsSubject() : std::nullopt;
    if (!subject) {
      return;
    }
    static constexpr std::pair<const char*, int> kOpenActions[] = {
        {"row.open", kDispositionPlain},
        {"row.new_tab", kDispositionNewTab},
        {"row.split", kDispositionSplit},
        {"row.box", kDispositionBox},
    };
    // The four opening actions run the subject again as if it had been chosen with that modifier;
    // the one held on the action row itself is ignored. Choosing "row.split" without a modifier
    // carries out the subject with modifier 2, and that inner call closes the bar.
    for (const auto& [action, action_disposition] : kOpenActions) {
      if (result.command == action) {
        CarryOutResult(*subject, mode, action_disposition);
        return;
      }
    }
    mac_views_.command_bar->Dismiss();
    if (model) {
      model->Dismiss();
    }
    // The target has to be closed before its id is cleared, and both come before the action, which
    // then finds the strip without the blank tab.
    CloseBlankCommandTarget();
    command_bar_tab_ = 0;
    RunRowAction(result, *subject);
    return;
  }

  mac_views_.command_bar->Dismiss();
  if (model) {
    // The choice is recorded while the model still has the state of this opening; dismissing it
    // comes after.
    model->RecordChoice(result);
    model->Dismiss();
  }
  if (!GetActiveBrowser()) {
    return;
  }
  // Worked out before a tab is closed, because for a tab or box page it is read from the live
  // page.
  const GURL url = CommandResultUrl(result);

  // In this mode a placeholder waits to be filled. A plain or split choice fills it. A new tab, or
  // the box outside private mode, leaves it unused, but only for a result with an address.
  if (mode == kCommandBarModeNewTab) {
    const bool elsewhere =
        url.is_valid() &&
        (disposition == kDispositionNewTab ||
         (disposition == kDispositionBox && !IsPrivateMode()));
    if (!elsewhere) {
      ReplaceCommandTarget(result);
      return;
    }
    TabStripModel* strip = nullptr;
    int index = TabStripModel::kNoTab;
    if (FindTabById(command_bar_tab_, &strip, &index) &&
        IsShellEmptyTab(strip->GetWebContentsAt(index))) {
      strip->CloseWebContentsAt(index, TabStripModel::CLOSE_NONE);
    }
    // With the placeholder gone, the rest treats this as a search without a target, which opens an
    // address in a new tab.
    mode = kCommandBarModeSearch;
    command_bar_tab_ = 0;
  }

  // Private mode has no use of the box, and a page already in it cannot be put there again, so
  // both go on as a plain choice.
  if (disposition == kDispositionBox &&
      (IsPrivateMode() || result.kind == kCommandResultBoxPage)) {
    disposition = kDispositionPlain;
  }

  // A result without an address, such as a command, skips this block whatever modifier was held
  // and still runs below.
  if ((disposition == kDispositionSplit || disposition == kDispositionBox) &&
      url.is_valid()) {
    CloseBlankCommandTarget();
    command_bar_tab_ = 0;
    if (disposition == kDispositionSplit) {
      OpenInSplit(url);
      return;
    }
    // Opening the page can take the window down, so the members below are read only through this
    // check. The box gets the focus only if it ended up with a tab and the window is not in full
    // screen.
    base::WeakPtr<ShellWindow> weak = weak_factory_.GetWeakPtr();
    OpenInBox({url});
    if (weak && box_state_ == 1 && box_tab_ != 0 && !fullscreen_) {
      SetBoxFocused(true);
      FocusContents(ContentsOfTab(box_tab_));
    }
    return;
  }

  if (result.kind == kCommandResultCommand) {
    // The blank target goes first, so the command does not run with that leftover tab in front.
    CloseBlankCommandTarget();
    command_bar_tab_ = 0;
    RunShellCommand(result);
    return;
  }

  OpenResultInPage(result, url, mode, disposition);
}

// Settles where a result opens: in a new tab, in the bar's target or in the active tab. When the
// result is already open in a tab of its own, that tab is brought forward and the target closed.
void ShellWindow::OpenResultInPage(const ShellCommandResult& result,
                                   const GURL& url,
                                   int mode,
                                   int disposition) {
  Browser* browser = GetActiveBrowser();
  const std::string space_id = GetActiveSpaceId();
  bool new_tab = disposition == kDispositionNewTab;
  content::WebContents* target_page = ContentsOfTab(command_bar_tab_);
  // The placeholder does not count as a target to load into; the result gets a new tab instead.
  if (target_page && IsShellEmptyTab(target_page)) {
    target_page = nullptr;
    new_tab = true;
  }
  // A search without a target opens a new tab, while editing an address whose tab has gone falls
  // back to the active tab.
  if (mode == kCommandBarModeSearch && !target_page) {
    new_tab = true;
  }
  // True only for a search begun over a real tab. That tab is given up when the result turns out
  // to live in another one.
  const bool replace_target = mode == kCommandBarModeSearch && target_page;
  const auto open_new_tab = [&](const GURL& address) {
    content::WebContents* page = chrome::AddSelectedTabWithURL(
        browser, address, ui::PAGE_TRANSITION_TYPED);
    // The new tab joins the space that was active when the result was chosen, unless it was
    // already given one on being added.
    if (page && !space_id.empty() && GetTabSpaceIdOrEmpty(page).empty()) {
      SetTabSpaceId(page, space_id);
    }
  };

  if (IsAddressKind(result.kind)) {
    if (!url.is_valid()) {
      return;
    }
    // When the address of a live tab was edited, the page loads there even if another tab has
    // become active since.
    content::WebContents* page =
        new_tab ? nullptr
                : (target_page
                       ? target_page
                       : browser->tab_strip_model()->GetActiveWebContents());
    if (!page) {
      open_new_tab(url);
      return;
    }
    LoadInPage(page, url, ui::PAGE_TRANSITION_TYPED);
    FocusContents(page);
    return;
  }

  if (result.kind == kCommandResultTab ||
      result.kind == kCommandResultBoxPage) {
    // With the new-tab modifier the address is opened a second time and the existing tab is left
    // alone. Otherwise the window goes to that tab; if it has closed since the row was made,
    // nothing happens and the target stays.
    if (disposition == kDispositionNewTab) {
      CloseCommandTarget(replace_target);
      if (url.is_valid()) {
        open_new_tab(url);
      }
    } else if (ContentsOfTab(result.tab_id)) {
      CloseCommandTarget(replace_target);
      GoToTab(result.tab_id);
    }
    return;
  }

  if (result.kind != kCommandResultFavorite) {
    return;
  }
  // The row can carry the id of a tab closed since, and such a favorite counts as not open.
  const bool open = result.tab_id != 0 && ContentsOfTab(result.tab_id);
  // Another tab at the same address makes sense only when the favorite is open or carries an
  // argument. Without either, the choice goes on to the library entry below.
  if (disposition == kDispositionNewTab && (!result.argument.empty() || open)) {
    CloseCommandTarget(replace_target);
    if (url.is_valid()) {
      open_new_tab(url);
    }
    return;
  }
  if (!result.argument.empty()) {
    CloseCommandTarget(replace_target);
    // A tab that is gone is passed as 0, so a stale id does not travel further.
    OpenFavorite(result.argument, result.entry_id, open ? result.tab_id : 0);
    return;
  }
  if (open) {
    CloseCommandTarget(replace_target);
    TabStripModel* strip = nullptr;
    int index = TabStripModel::kNoTab;
    // Looked up after the target was closed, because that can shift the indices in the strip.
    if (FindTabById(result.tab_id, &strip, &index)) {
      strip->ActivateTabAt(index);
    }
    return;
  }
  // From here on the favorite is neither open nor carries an argument. One deleted from the
  // library since the row was made opens nothing.
  LibraryModel* library = ShellWindowNeighbours::Get()->GetLibrary();
  const LibraryNode* entry =
      library ? library->FindEntry(result.entry_id) : nullptr;
  if (!entry) {
    return;
  }
  // Handled like a click on the favorite's row in the sidebar, so both ways of opening it act
  // alike. That includes editing an address, where no target is given up.
  if (new_tab || !replace_target) {
    ShellRow row;
    row.kind = kShellRowEntry;
    row.entry_id = result.entry_id;
    OnRowClicked(row);
    return;
  }
  // The tab is tied to the favorite before the load, so it already belongs to the entry when the
  // navigation starts.
  SetTabEntryId(target_page, result.entry_id);
  LoadInPage(target_page, entry->url, ui::PAGE_TRANSITION_AUTO_BOOKMARK);
}

// The target.

int ShellWindow::CommandTargetTabId() {
  // While an address is being edited, commands concern the tab it belongs to, as long as that
  // still exists; in the other modes they concern the active tab.
  return command_bar_mode_ == kCommandBarModeEditAddress &&
                 ContentsOfTab(command_bar_tab_)
             ? command_bar_tab_
             : ActiveTabId();
}

// Removes the blank tab a search was started from. Only the search mode does this; the placeholder
// is left alone, and so is the last tab, since a browser window closes when its strip is empty. A
// new-tab page in a strip of two is closed, in a strip of one it stays.
void ShellWindow::CloseBlankCommandTarget() {
  TabStripModel* strip = nullptr;
  int index = TabStripModel::kNoTab;
  if (command_bar_mode_ != kCommandBarModeSearch ||
      !FindTabById(command_bar_tab_, &strip, &index)) {
    return;
  }
  content::WebContents* page = strip->GetWebContentsAt(index);
  if (IsBlankAddress(page->GetVisibleURL()) && !IsShellEmptyTab(page) &&
      strip->count() > 1) {
    strip->CloseWebContentsAt(index, TabStripModel::CLOSE_NONE);
  }
}

void ShellWindow::CloseCommandTarget(bool replace_target) {
  TabStripModel* strip = nullptr;
  int index = TabStripModel::kNoTab;
  // Found by id each time, so a target that is already gone is simply passed over.
  if (replace_target && FindTabById(command_bar_tab_, &strip, &index)) {
    strip->CloseWebContentsAt(index, TabStripModel::CLOSE_NONE);
  }
}

// Fills the placeholder's pane. An open tab of the same strip is moved in beside the placeholder's
// partner; otherwise the result's address is loaded into the placeholder, and a result with no
// address closes it.
void ShellWindow::ReplaceCommandTarget(const ShellCommandResult& result) {
  TabStripModel* strip = nullptr;
  int index = TabStripModel::kNoTab;
  if (!FindTabById(command_bar_tab_, &strip, &index)) {
    return;
  }
  content::WebContents* placeholder = strip->GetWebContentsAt(index);
  const tabs::TabInterface* placeholder_tab = strip->GetTabAtIndex(index);

  TabStripModel* result_strip = nullptr;
  int result_index = TabStripModel::kNoTab;
  // A move needs a real tab other than the placeholder, a placeholder that sits in a split, and
  // both in one strip, since a split cannot span two.
  if (result.tab_id != 0 && result.tab_id != command_bar_tab_ &&
      placeholder_tab->IsSplit() &&
      FindTabById(result.tab_id, &result_strip, &result_index) &&
      result_strip == strip) {
    content::WebContents* page = strip->GetWebContentsAt(result_index);
    // A page in the box or in another space stays where it is; its address is then loaded into the
    // placeholder below.
    if (!IsTabInBox(page) && IsTabInSpace(page, GetActiveSpaceId())) {
      // The tab leaves its own split, then takes the placeholder's place:
      // the placeholder goes and the tab joins the placeholder's partner.
      if (const tabs::TabInterface* tab = strip->GetTabAtIndex(result_index);
          tab->IsSplit()) {
        strip->RemoveSplit(tab->GetSplit());
      }
      // The partner has to be read while the split still exists. Indices are looked up again at
      // each step, as breaking up a split or closing a tab can move the others.
      content::WebContents* partner =
          strip->GetSplitPartner(strip->GetIndexOfWebContents(placeholder));
      // Closing the placeholder can set off other closings, so the page is held weakly and tested
      // before it is used again.
      base::WeakPtr<content::WebContents> weak_page = page->GetWeakPtr();
      strip->RemoveSplit(placeholder_tab->GetSplit());
      strip->CloseWebContentsAt(strip->GetIndexOfWebContents(placeholder),
                                TabStripModel::CLOSE_NONE);
      if (!weak_page || !partner) {
        return;
      }
      // The new split pairs the active tab with the given one, so the partner is made active first
      // and the moved page only afterwards.
      strip->ActivateTabAt(strip->GetIndexOfWebContents(partner));
      strip->AddToNewSplit(strip->GetIndexOfWebContents(weak_page.get()));
      strip->ActivateTabAt(strip->GetIndexOfWebContents(weak_page.get()));
      ShowActiveContents(weak_page.get());
      FocusContents(weak_page.get());
      ScheduleSidebarRows();
      return;
    }
  }

  const GURL url = CommandResultUrl(result);
  ui::PageTransition transition = ui::PAGE_TRANSITION_TYPED;
  if (result.kind == kCommandResultFavorite) {
    LibraryModel* library = ShellWindowNeighbours::Get()->GetLibrary();
    if (library && library->FindEntry(result.entry_id)) {
      transition = ui::PAGE_TRANSITION_AUTO_BOOKMARK;
      // The placeholder becomes the favorite's own tab only if the row named no open tab and no
      // argument. Otherwise it just loads the same address.
      if (result.tab_id == 0 && result.argument.empty()) {
        SetTabEntryId(placeholder, result.entry_id);
      }
    }
  }
  if (url.is_valid()) {
    LoadInPage(placeholder, url, transition);
    FocusContents(placeholder);
    return;
  }
  // The index from the top is still right: the branch that moves tabs returns, and nothing since
  // has changed the strip.
  strip->CloseWebContentsAt(index, TabStripModel::CLOSE_NONE);
}

void ShellWindow::OpenInSplit(const GURL& url) {
  Browser* browser = GetActiveBrowser();
  if (!url.is_valid() || !browser) {
    return;
  }
  // A split of the active tab pairs the address with its first tab.
  TabStripModel* strip = browser->tab_strip_model();
  if (const tabs::TabInterface* active =
          strip->GetTabAtIndex(strip->active_index());
      active && active->IsSplit() && !fullscreen_) {
    const int first = strip->GetIndexOfSplit(active->GetSplit());
    // With a split at 3 and 4 and tab 4 active, tab 3 is made active before the address opens
    // beside it.
    if (first != strip->active_index()) {
      strip->ActivateTabAt(first);
    }
  }
  // The pane's own rules: a plain tab where no split can be made, else the
  // address beside the active tab.
  OpenOnTheRight(url, ui::PAGE_TRANSITION_TYPED);
}

// What the command table reads.

ShellCommandState ShellWindow::BuildCommandState() {
  // Collects what decides which commands are offered. Without a browser, and in a popup, the state
  // keeps its defaults.
  ShellCommandState state;
  Browser* browser = GetActiveBrowser();
  if (!browser || is_popup()) {
    return state;
  }
  LibraryModel* library = ShellWindowNeighbours::Get()->GetLibrary();
  content::WebContents* page = ContentsOfTab(CommandTargetTabId());
  // The placeholder does not count as a page, so the fields about a page keep their defaults over
  // it.
  state.has_page = page && !IsShellEmptyTab(page);
  if (state.has_page) {
    const GURL& url = page->GetVisibleURL();
    state.has_address = url.is_valid() && !url.IsAboutBlank();
    state.in_box = IsTabInBox(page);
    const std::optional<std::string> entry_id = GetTabEntryId(page);
    // The id alone is not enough: a tab can keep one whose favorite was deleted, so the library
    // has to know the entry as well.
    state.favorited = entry_id && !entry_id->empty() && library &&
                      library->FindEntry(*entry_id);
    state.media = page->IsCurrentlyAudible();
    state.picture_in_picture =
        page->HasPictureInPictureVideo() || page->HasPictureInPictureDocument();
    state.muted = page->IsAudioMuted();
    if (const std::optional<ShellCommandResult> translate =
            BuildTranslateCommandResult(page, CommandTargetTabId())) {
      state.translate_action = translate->command;
      state.translate_title = translate->title;
      state.translate_hint = translate->hint;
    }
  }
  TabStripModel* strip = browser->tab_strip_model();
  // Taken from the strip's active tab, which need not be the command target read above.
  if (const tabs::TabInterface* active =
          strip->GetTabAtIndex(strip->active_index())) {
    state.split_open = active->IsSplit();
  }
  state.private_space = IsPrivateMode();
  state.full_screen = fullscreen_;
  state.toolbar_adjustable = !fullscreen_;
  state.toolbar_hidden = bar_hidden_;
  state.sidebar_pinned = sidebar_pinned_;
  const ShellDownloads downloads =
      ShellWindowNeighbours::Get()->GetDownloads(browser->profile());
  // Unfinished downloads count as well, so the command is there even when the list of items is
  // empty.
  state.has_downloads =
      !downloads.items.empty() || !downloads.unfinished.empty();
  // The manager is one for the whole browser, so a picture-in-picture window opened from another
  // window counts here too.
  state.pip_window_open =
      PictureInPictureWindowManager::GetInstance()->GetWebContents() != nullptr;
  if (library) {
    const std::string active_space = GetActiveSpaceId();
    for (const LibrarySpace& space : library->spaces()) {
      // The active space is left out: switching or moving to it would change nothing.
      if (space.id != active_space) {
        state.spaces.push_back({space.id, space.name});
      }
    }
  }
  return state;
}

// Gives the address a result stands for in internal form, or an invalid one when it has none;
// callers test for that instead of the kind. A tab gives its page's current address, and a
// favorite the one in the library.
GURL ShellWindow::CommandResultUrl(const ShellCommandResult& result) {
  switch (result.kind) {
    case kCommandResultTab:
    case kCommandResultBoxPage:
      if (content::WebContents* page = ContentsOfTab(result.tab_id)) {
        return page->GetVisibleURL();
      }
      // The tab has closed since the row was made, so the address kept in the row is used below.
      break;
    case kCommandResultFavorite: {
      LibraryModel* library = ShellWindowNeighbours::Get()->GetLibrary();
      const LibraryNode* entry =
          library ? library->FindEntry(result.entry_id) : nullptr;
      // No fall back to the row's address here: a favorite deleted in the meantime has none.
      return entry && entry->url.is_valid() ? entry->url : GURL();
    }
    case kCommandResultCommand:
    case kCommandResultSiteSearchOffer:
      return GURL();
    default:
      break;
  }
  // Measured before the text is converted and parsed, so an oversized one costs neither.
  if (result.url.size() > url::kMaxURLChars) {
    LOG(WARNING) << "halvex: a command bar address of " << result.url.size()
                 << " characters is not opened";
    return GURL();
  }
  const GURL url(base::UTF16ToUTF8(result.url));
  return url.is_valid() ? ToInternalUrl(url) : GURL();
}

// Command-table commands.

ShellRow ShellWindow::RowForCommandPage(const ShellCommandResult& result,
                                        content::WebContents* page) {
  // The row is an entry row only if the page's favorite is still in the library, and a tab row
  // otherwise. A null page also gives a tab row.
  ShellRow row;
  row.kind = kShellRowTab;
  row.tab_id = result.tab_id;
  LibraryModel* library = ShellWindowNeighbours::Get()->GetLibrary();
  const std::optional<std::string> entry_id =
      page ? GetTabEntryId(page) : std::nullopt;
  if (entry_id && !entry_id->empty() && library &&
      library->FindEntry(*entry_id)) {
    row.kind = kShellRowEntry;
    row.entry_id = *entry_id;
  }
  return row;
}

// Puts the focus back on the page, then looks for the command in three places: the few ids handled
// at once, the table entries with a platform command, and the remaining ids by name.
void ShellWindow::RunShellCommand(const ShellCommandResult& result) {
  Browser* browser = GetActiveBrowser();
  if (!browser) {
    return;
  }
  base::WeakPtr<content::WebContents> page;
  // Held weakly because moving the focus below runs other code before the page is used.
  if (content::WebContents* contents = ContentsOfTab(result.tab_id)) {
    page = contents->GetWeakPtr();
  }
  if (page && IsTabInBox(page.get()) && box_state_ == 1 && box_tab_ != 0 &&
      !fullscreen_) {
    // A command on a page in the box moves the box into focus first, so that what follows works on
    // that page and not on the tab beneath it.
    if (!box_focused_) {
      box_focused_ = true;
      UpdateTemporaryBox();
      UpdateFindBar(nullptr);
    }
    if (page) {
      FocusContents(page.get());
    }
  } else {
    FocusContents(ActivePage());
  }

  const std::string& id = result.command;
  PictureInPictureWindowManager* pip =
      PictureInPictureWindowManager::GetInstance();
  // The ids from here to the table lookup return on their own, so they run whether or not the
  // table lists them.
  if (id == "page.pip") {
    if (!page) {
      return;
    }
    // The same id works both ways: if this page already has the picture-in-picture window, it is
    // closed, otherwise opened.
    if (pip->GetWebContents() == page.get()) {
      pip->ExitPictureInPicture();
    } else {
      content::MediaSession::Get(page.get())->EnterPictureInPicture();
    }
    return;
  }
  if (id == "pip.exit") {
    pip->ExitPictureInPicture();
    return;
  }
  if (id == "page.mute" || id == "page.unmute") {
    if (page) {
      page->SetAudioMuted(id == "page.mute");
    }
    return;
  }
  if (id == "translate" || id == "translate.revert") {
    if (page) {
      RunShellTranslateAction(page.get(),
                              id == "translate" ? kTranslate : kShowOriginal);
    }
    return;
  }
  const ShellCommandSpec* spec = FindShellCommandSpec(id);
  if (!spec) {
    LOG(WARNING) << "halvex: unknown command \"" << id << "\"";
    return;
  }
  // An entry with a platform command ends here; giving one to an id handled below would cut that
  // branch off.
  if (spec->platform_command != 0) {
    RunBrowserCommand(active_browser_window_, spec->platform_command);
    return;
  }

  if (id == "page.copy_url") {
    if (page) {
      CopyAddress(toasts_, page->GetVisibleURL());
    }
  } else if (id == "page.favorite") {
    if (page && !IsPrivateMode()) {
      AddTabToFavorites(RowForCommandPage(result, page.get()));
    }
  } else if (id == "page.unfavorite") {
    const ShellRow row = RowForCommandPage(result, page.get());
    // Only a page whose favorite still exists gives an entry row, so for any other page, or none,
    // nothing is removed.
    if (row.kind == kShellRowEntry) {
      RemoveFromFavorites(row);
    }
  } else if (id == "page.move_to_space") {
    if (page && !IsTabInBox(page.get())) {
      MoveRowsToSpace({RowForCommandPage(result, page.get())}, result.argument);
    }
  } else if (id == "page.to_box") {
    if (page && !IsTabInBox(page.get()) && !IsPrivateMode()) {
      OnPaneAction(result.tab_id, kPaneActionToBox);
    }
  } else if (id == "page.to_tab") {
    if (page && IsTabInBox(page.get())) {
      BoxPageToTab(result.tab_id);
    }
  } else if (id == "split") {
    RunBrowserCommand(active_browser_window_, kSplitCommand);
  } else if (id == "split.close") {
    TabStripModel* strip = browser->tab_strip_model();
    const tabs::TabInterface* active =
        strip->GetTabAtIndex(strip->active_index());
    if (!active || !active->IsSplit()) {
      return;
    }
    const int active_index = strip->active_index();
    content::WebContents* partner = strip->GetSplitPartner(active_index);
    // An empty half goes away with its tab, whichever side it is on. With two real pages only the
    // split is dissolved, and both stay as tabs.
    if (IsShellEmptyTab(strip->GetWebContentsAt(active_index))) {
      strip->CloseWebContentsAt(active_index, TabStripModel::CLOSE_NONE);
    } else if (partner && IsShellEmptyTab(partner)) {
      strip->CloseWebContentsAt(strip->GetIndexOfWebContents(partner),
                                TabStripModel::CLOSE_NONE);
    } else {
      strip->RemoveSplit(active->GetSplit());
    }
  } else if (id == "bar.hide" || id == "bar.show") {
    // The same full-screen rule by which BuildCommandState() calls the toolbar adjustable, tested
    // again at the time the command runs.
    if (!fullscreen_ && !is_popup()) {
      SetBarHidden(id == "bar.hide");
    }
  } else if (id == "sidebar.pin" || id == "sidebar.unpin") {
    SetSidebarPinned(id == "sidebar.pin");
  } else if (id == "overview") {
    ToggleOverview();
  } else if (id == "space.new") {
    OnNewSpaceRequested();
  } else if (id == "space.switch") {
    LibraryModel* library = ShellWindowNeighbours::Get()->GetLibrary();
    // The space can have been deleted between the listing of the row and its choice.
    if (library && library->FindSpace(result.argument)) {
      SwitchToSpace(result.argument);
    } else {
      LOG(WARNING) << "halvex: no space \"" << result.argument
                   << "\" to switch to";
    }
  } else if (id == "private.enter") {
    EnterPrivateSpace();
  } else if (id == "private.leave") {
    LeavePrivateSpace();
  } else if (id == "downloads") {
    // Asking for the list brings a faded downloads button back.
    ClearDownloadsButtonFaded();
    UpdateDownloads();
    ShowDownloadsList();
  } else if (id.starts_with("open.")) {
    // The five characters of "open." are cut off and the rest is the host: "open.history" gives
    // "history". An id with nothing after the dot is logged and opens no tab.
    const std::string host = id.substr(5);
    const GURL target = ToInternalUrl(MakeDisplayUrl(host, "/"));
    if (host.empty() || !target.is_valid()) {
      LOG(WARNING) << "halvex: no internal page for \"" << id << "\"";
      return;
    }
    content::WebContents* opened = chrome::ShowSingletonTabOverwritingNTP(
        browser, target, chrome::SingletonPathBehavior::kRespect);
    const std::string space_id = GetActiveSpaceId();
    // The call may return a tab that was open before; one that already belongs to a space keeps
    // it.
    if (opened && !space_id.empty() && GetTabSpaceIdOrEmpty(opened).empty()) {
      SetTabSpaceId(opened, space_id);
    }
  }
}

// Row actions.

void ShellWindow::RunRowAction(const ShellCommandResult& action,
                               const ShellCommandResult& subject) {
  // Acts on the subject, the row whose actions were opened; the action only adds its id and, for a
  // move, the space to move to. The opening actions do not get here, as CarryOutResult() has
  // handled them.
  Browser* browser = GetActiveBrowser();
  if (!browser) {
    return;
  }
  FocusContents(browser->tab_strip_model()->GetActiveWebContents());
  // Null when the subject is not open in a tab, which the branches below use to tell a page from a
  // mere address.
  content::WebContents* page = ContentsOfTab(subject.tab_id);
  const bool favorite = subject.kind == kCommandResultFavorite;
  ShellRow row;
  row.kind = favorite ? kShellRowEntry : kShellRowTab;
  row.entry_id = subject.entry_id;
  row.tab_id = subject.tab_id;
  row.url = subject.url;

  const std::string& id = action.command;
  if (id == "row.copy_url") {
    const GURL url = CommandResultUrl(subject);
    if (url.is_valid()) {
      CopyAddress(toasts_, url);
    }
  } else if (id == "row.favorite") {
    // With no space that can take a favorite there is nothing to add to.
    const std::string space_id = FavoriteTargetSpaceId();
    if (space_id.empty()) {
      return;
    }
    // A subject that is not open, such as a history row, is added from its title and address and
    // then revealed. An open page goes through its row instead, and only if it is in the target
    // space and outside the box.
    if (!page) {
      const GURL url = CommandResultUrl(subject);
      LibraryModel* library = ShellWindowNeighbours::Get()->GetLibrary();
      if (!url.is_valid() || !library) {
        return;
      }
      const std::string entry_id =
          library->AddEntry(space_id, subject.title, url, std::string(), -1);
      if (!entry_id.empty()) {
        RevealEntry(entry_id);
      }
    } else if (!IsTabInBox(page) && IsTabInSpace(page, space_id)) {
      AddTabToFavorites(row);
    }
  } else if (id == "row.unfavorite") {
    // A favorite that carries an argument is left as it is, here and when moving to a space.
    if (favorite && subject.argument.empty()) {
      RemoveFromFavorites(row);
    }
  } else if (id == "row.move_to_space") {
    if (subject.argument.empty() && (favorite || page)) {
      MoveRowsToSpace({row}, action.argument);
    }
  } else if (id == "row.close") {
    if (!page) {
      return;
    }
    // A page in the box is closed through the box. Of the others, only a tab of the active space
    // is closed, and a favorite's row is not touched.
    if (IsTabInBox(page)) {
      OnBoxAction(kBoxActionClose, subject.tab_id);
    } else if (!favorite && IsTabInSpace(page, GetActiveSpaceId())) {
      CloseRow(row);
    }
  } else if (id == "row.to_tab") {
    if (page && IsTabInBox(page)) {
      BoxPageToTab(subject.tab_id);
    }
  } else if (id == "row.box_to_split") {
    if (page && IsTabInBox(page)) {
      BoxPageToSplit(subject.tab_id);
    }
  }
}

}  // namespace halvex
