// The shell window's side of the page and link context menu: which of the
// shell's entries a page of the window may offer, and what each entry does
// in the window.
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/functional/bind.h"
#include "base/strings/utf_string_conversions.h"
#include "chrome/browser/profiles/profile.h"
#include "chrome/browser/ui/browser.h"
#include "chrome/browser/ui/browser_commands.h"
#include "chrome/browser/ui/browser_tabstrip.h"
#include "chrome/browser/ui/tabs/tab_strip_model.h"
#include "content/public/browser/web_contents.h"
#include "halvex/browser/core/halvex_ui_util.h"
#include "halvex/browser/core/internal_url.h"
#include "halvex/browser/core/shell_row.h"
#include "halvex/browser/core/tab_identity_data.h"
#include "halvex/browser/library/library_model.h"
#include "halvex/browser/window/shell_browser_window.h"
#include "halvex/browser/window/shell_context_menu_additions.h"
#include "halvex/browser/window/shell_empty_tab.h"
#include "halvex/browser/window/shell_toasts.h"
#include "halvex/browser/window/shell_window.h"
#include "halvex/browser/window/shell_window_neighbours.h"
#include "ui/base/clipboard/scoped_clipboard_writer.h"
#include "url/gurl.h"

namespace halvex {
namespace {

LibraryModel* Library() {
  return ShellWindowNeighbours::Get()->GetLibrary();
}

// The menu's actions, run in the window that shows the page.
class ShellWindowContextMenuHost : public ShellContextMenuHost {
 public:
  // The window owns this host through context_menu_host_, which is why a plain pointer is enough
  // here; the Undo callback kept by a toast takes a weak pointer instead.
  explicit ShellWindowContextMenuHost(ShellWindow* window) : window_(window) {}

  ShellPageMenuAvailability ComputePageMenuAvailability(
      content::WebContents* contents) override {
    return window_->ComputePageMenuAvailability(contents);
  }

  void OpenOnTheRight(const GURL& link) override {
    window_->OpenOnTheRight(link);
  }

  void OpenInBox(const std::vector<GURL>& links) override {
    window_->OpenInBox(links);
  }

  void OpenInPrivateSpace(const GURL& link) override {
    window_->EnterPrivateSpace();
    // Only a private browser that exists by now takes the link.
    if (ShellBrowserWindow* adapter = window_->FindPrivateBrowser()) {
      chrome::AddTabAt(adapter->browser(), link, -1, /*foreground=*/true);
    }
  }

  void OpenLinkInSpace(const GURL& link, const std::string& space_id) override {
    window_->OpenLinkInSpace(link, space_id, nullptr);
  }

  void AddLinkToFavorites(const GURL& link,
                          const std::u16string& title) override {
    LibraryModel* library = Library();
    // Private mode yields an empty id, which the test below treats like a missing library, so a
    // private window adds nothing to Favorites.
    const std::string space_id =
        window_->IsPrivateMode() ? std::string() : window_->GetActiveSpaceId();
    if (!library || space_id.empty() || !link.is_valid()) {
      return;
    }
    const std::string entry_id =
        library->AddEntry(space_id, title, link, /*parent_id=*/"", -1);
    if (entry_id.empty()) {
      return;
    }
    window_->RevealEntry(entry_id);
    window_->toasts().Show(PlainToast(
        kToastIconCheck, Localized(u"Added to Favorites", u"已收藏"),
        Localized(u"Undo", u"撤销"),
        base::BindOnce(
            [](base::WeakPtr<ShellWindow> window, const std::string& id) {
              // Undo may be pressed much later: window, library and entry are checked afresh, and
              // an entry already deleted makes it a no-op.
              LibraryModel* library = Library();
              if (!window || !library || !library->FindEntry(id)) {
                return;
              }
              ShellRow row;
              // In these handlers kind 0 goes with an entry id and kind 1 with a tab id.
              row.kind = 0;
              row.entry_id = id;
              window->RemoveLibraryNode(row);
            },
            window_->GetWeakPtr(), entry_id)));
  }

  void AddPageToFavorites(content::WebContents* contents) override {
    ShellRow row;
    row.kind = 1;
    row.tab_id = ShellWindow::TabIdOf(contents);
    window_->AddTabToFavorites(row);
  }

  void RemovePageFromFavorites(content::WebContents* contents) override {
    const std::optional<std::string> entry_id = GetTabEntryId(contents);
    if (!entry_id || entry_id->empty()) {
      return;
    }
    ShellRow row;
    row.kind = 0;
    row.entry_id = *entry_id;
    window_->RemoveFromFavorites(row);
  }

  void CopyAddress(const GURL& display_url) override {
    {
      // The writer puts its text on the clipboard when it is destroyed, so this block has to end
      // before the toast reports the copy.
      ui::ScopedClipboardWriter writer(ui::ClipboardBuffer::kCopyPaste);
      writer.WriteText(base::UTF8ToUTF16(display_url.spec()));
    }
    window_->toasts().Show(PlainToast(
        kToastIconCopy, Localized(u"Address Copied", u"已复制网址")));
  }

  void OpenSettings(const GURL& settings_url) override {
    if (ShellBrowserWindow* adapter = window_->active_browser_window()) {
      chrome::ShowSingletonTab(adapter->browser(), settings_url);
    }
  }

 private:
  ShellWindow* const window_;
};

}  // namespace

ShellContextMenuHost* ShellWindow::GetContextMenuHost() {
  // Built on first use and then reused, so repeated calls give the same pointer.
  if (!context_menu_host_) {
    context_menu_host_ = std::make_unique<ShellWindowContextMenuHost>(this);
  }
  return context_menu_host_.get();
}

// Starts from the default availability and adds to it in stages, so an early return leaves the
// remaining fields as they began. A popup's page can gain just the address copy; a private
// window's page can also gain opening on the right; the later entries need a regular profile.
ShellPageMenuAvailability ShellWindow::ComputePageMenuAvailability(
    content::WebContents* contents) {
  ShellPageMenuAvailability availability;
  if (!contents) {
    return availability;
  }
  const GURL page_url = ToDisplayUrl(contents->GetLastCommittedURL());
  availability.copy_address = page_url.is_valid() && !page_url.IsAboutBlank();
  Browser* active = GetActiveBrowser();
  if (!active || is_popup()) {
    return availability;
  }
  // A tab in the box doesn't count as part of the active browser, though it may have an id. The
  // strip lookup then rules out tabs of the window's other browsers.
  const bool in_active_browser =
      TabIdOf(contents) != 0 && !IsTabInBox(contents) &&
      active->tab_strip_model()->GetIndexOfWebContents(contents) !=
          TabStripModel::kNoTab;
  availability.open_on_right = in_active_browser && !fullscreen_;

  Profile* profile = Profile::FromBrowserContext(contents->GetBrowserContext());
  // Both the window's mode and the page's own profile are checked, so an off-the-record page stops
  // here even if the window isn't in private mode.
  if (IsPrivateMode() || !profile || profile->IsOffTheRecord()) {
    return availability;
  }
  availability.language_settings = true;
  availability.open_in_box = true;
  availability.add_link = true;
  availability.open_in_private = !private_resetting_;
  const std::string active_space = GetActiveSpaceId();
  LibraryModel* library = Library();
  if (library) {
    for (const LibrarySpace& space : library->spaces()) {
      // With spaces A, B and C and B active, the list offers A and C.
      if (space.id != active_space) {
        availability.spaces.push_back({space.id, space.name});
      }
    }
  }
  if (in_active_browser && availability.copy_address &&
      IsTabInSpace(contents, active_space)) {
    const std::optional<std::string> entry_id = GetTabEntryId(contents);
    // An entry id on the tab isn't enough, the library must still know the entry. If it doesn't,
    // the menu offers adding the page, not removing it.
    availability.remove_page =
        entry_id && library && library->FindEntry(*entry_id);
    availability.add_page = !availability.remove_page;
  }
  return availability;
}

// Works in one or two passes. With a browser for the space at hand the link opens at once;
// otherwise the space is opened in its profile and the callback calls this method again with the
// new adapter. That call skips the lookup, so a second pass can't start a third.
void ShellWindow::OpenLinkInSpace(const GURL& link,
                                  const std::string& space_id,
                                  ShellBrowserWindow* adapter) {
  LibraryModel* library = Library();
  const LibrarySpace* space = library ? library->FindSpace(space_id) : nullptr;
  // Tested on both passes, as the space may be gone or the window may have turned private by the
  // time the callback runs.
  if (!space || !active_browser_window_ || IsPrivateMode() ||
      !link.is_valid()) {
    return;
  }
  if (!adapter) {
    adapter = FindBrowserForSpace(space_id);
  }
  if (!adapter) {
    // A space without a profile of its own opens in that of the active browser.
    const std::string profile =
        space->profile.empty()
            ? ProfileNameOf(active_browser_window_->browser())
            : space->profile;
    OpenSpaceInProfile(
        space_id, profile, {}, /*index=*/-1, /*show=*/false,
        base::BindOnce(
            [](base::WeakPtr<ShellWindow> window, const GURL& link,
               const std::string& space_id, ShellBrowserWindow* opened) {
              // A null adapter ends the attempt; passing it on would start the search and the
              // opening again.
              if (window && opened) {
                window->OpenLinkInSpace(link, space_id, opened);
              }
            },
            weak_factory_.GetWeakPtr(), link, space_id));
    return;
  }
  content::WebContents* tab =
      chrome::AddTabAt(adapter->browser(), link, -1, /*foreground=*/false);
  if (!tab) {
    return;
  }
  // The new tab is tagged before the rows are scheduled, so the refresh can find it under its
  // space.
  SetTabSpaceId(tab, space_id);
  ScheduleSidebarRows();
  const std::u16string& name = space->name;
  toasts_.Show(
      PlainToast(kToastIconCheck,
                 Localized(u"Opened in \u201c" + name + u"\u201d",
                           u"已在\u300c" + name + u"\u300d打开"),
                 Localized(u"Go", u"前往"),
                 base::BindOnce(
                     [](base::WeakPtr<ShellWindow> window, int tab_id,
                        const std::string& space_id) {
                       if (!window) {
                         return;
                       }
                       // Going to the tab is tried first. If that fails, for instance because the
                       // tab was closed, the space itself is shown, provided it still exists.
                       if (tab_id != 0 && window->GoToTab(tab_id)) {
                         return;
                       }
                       LibraryModel* library = Library();
                       if (library && library->FindSpace(space_id)) {
                         window->SwitchToSpace(space_id);
                       }
                     },
                     weak_factory_.GetWeakPtr(), TabIdOf(tab), space_id)));
}

}  // namespace halvex
