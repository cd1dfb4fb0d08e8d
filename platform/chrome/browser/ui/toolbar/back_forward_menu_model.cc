/*
 * Maps menu positions onto a page's navigation entries afresh on each call, with no cached list.
 * HistoryItemCount sets the layout the other methods rely on: entries from 0 to items - 1, the
 * separator at items, the history page at items + 1. EntryIndexOf then turns a position into a
 * controller index, counting away from the last committed entry. The page is held weakly; once it
 * is gone the count is 0, and the range checks answer with empty labels and icons and ignore
 * activation.
 */
#include "chrome/browser/ui/toolbar/back_forward_menu_model.h"

#include <algorithm>

#include "base/strings/utf_string_conversions.h"
#include "chrome/browser/ui/browser.h"
#include "chrome/browser/ui/browser_commands.h"
#include "chrome/browser/ui/browser_tabstrip.h"
#include "chrome/browser/ui/tabs/tab_interface.h"
#include "chrome/browser/ui/tabs/tab_strip_model.h"
#include "components/url_formatter/url_formatter.h"
#include "content/public/browser/navigation_controller.h"
#include "content/public/browser/navigation_entry.h"
#include "content/public/browser/web_contents.h"
#include "ui/events/event_constants.h"
#include "url/gurl.h"

namespace {

constexpr char kHistoryPageUrl[] = "chrome://history/";

}  // namespace

BackForwardMenuModel::BackForwardMenuModel(Browser* browser,
                                           ModelType model_type,
                                           content::WebContents* contents)
    : model_type_(model_type) {
  // The active page is picked once, here; switching tabs later does not change the menu's page.
  if (!contents && browser) {
    contents = browser->tab_strip_model()->GetActiveWebContents();
  }
  if (contents) {
    contents_ = contents->GetWeakPtr();
  }
}

BackForwardMenuModel::~BackForwardMenuModel() = default;

int BackForwardMenuModel::HistoryItemCount() const {
  if (!contents_) {
    return 0;
  }
  content::NavigationController& controller = contents_->GetController();
  const int current = controller.GetLastCommittedEntryIndex();
  // The index is -1 while the page has committed nothing.
  if (current < 0) {
    return 0;
  }
  // With 20 entries and the current one at 5, there are 5 behind (0 to 4) and 20 - 5 - 1 = 14
  // ahead, which the clamp cuts to 12.
  const int available = model_type_ == ModelType::kBackward
                            ? current
                            : controller.GetEntryCount() - current - 1;
  return std::clamp(available, 0, kMaxHistoryItems);
}

size_t BackForwardMenuModel::GetItemCount() const {
  const int items = HistoryItemCount();
  // The entries, a separator and the history page.
  return items == 0 ? 0 : static_cast<size_t>(items) + 2;
}

int BackForwardMenuModel::EntryIndexOf(size_t index) const {
  // Needs a live page and an index below HistoryItemCount(). From current entry 5, index 0 is
  // entry 4 going back and entry 6 going forward.
  const int current = contents_->GetController().GetLastCommittedEntryIndex();
  const int offset = static_cast<int>(index) + 1;
  return model_type_ == ModelType::kBackward ? current - offset
                                             : current + offset;
}

BackForwardMenuModel::ItemType BackForwardMenuModel::GetTypeAt(
    size_t index) const {
  return index == static_cast<size_t>(HistoryItemCount()) ? ItemType::kSeparator
                                                          : ItemType::kCommand;
}

std::u16string BackForwardMenuModel::GetLabelAt(size_t index) const {
  const size_t items = static_cast<size_t>(HistoryItemCount());
  // Also covers a page that is gone: the item count is then 0, so each index is out of range and
  // contents_ is not dereferenced below.
  if (index >= GetItemCount() || index == items) {
    return std::u16string();
  }
  if (index == items + 1) {
    return u"Show Full History";
  }
  content::NavigationEntry* entry =
      contents_->GetController().GetEntryAtIndex(EntryIndexOf(index));
  if (!entry) {
    return std::u16string();
  }
  if (!entry->GetTitle().empty()) {
    return entry->GetTitle();
  }
  // An untitled entry shows its address without user name and password, and a bare host without
  // its final slash.
  return url_formatter::FormatUrl(
      entry->GetVirtualURL(),
      url_formatter::kFormatUrlOmitUsernamePassword |
          url_formatter::kFormatUrlOmitTrailingSlashOnBareHostname,
      /*unescape_spaces=*/true);
}

gfx::Image BackForwardMenuModel::GetIconAt(size_t index) const {
  if (index >= static_cast<size_t>(HistoryItemCount())) {
    return gfx::Image();
  }
  content::NavigationEntry* entry =
      contents_->GetController().GetEntryAtIndex(EntryIndexOf(index));
  if (!entry || !entry->GetFavicon().valid) {
    return gfx::Image();
  }
  return entry->GetFavicon().image;
}

void BackForwardMenuModel::ActivatedAt(size_t index, int event_flags) {
  const size_t items = static_cast<size_t>(HistoryItemCount());
  if (index >= GetItemCount() || index == items) {
    return;
  }
  // The browser the page is in now.
  tabs::TabInterface* tab =
      tabs::TabInterface::MaybeGetFromContents(contents_.get());
  // Looked up at activation, since the tab may have moved to another browser; null when the page
  // is in no tab.
  Browser* browser = tab ? tab->GetBrowser() : nullptr;
  if (index == items + 1) {
    if (browser) {
      chrome::ShowSingletonTab(browser, GURL(kHistoryPageUrl));
    }
    return;
  }
  const int entry_index = EntryIndexOf(index);
  // Without Command the page itself moves, which needs no browser.
  if (!(event_flags & ui::EF_COMMAND_DOWN)) {
    contents_->GetController().GoToIndex(entry_index);
    return;
  }
  content::NavigationEntry* entry =
      contents_->GetController().GetEntryAtIndex(entry_index);
  if (entry && browser) {
    // An index of -1 appends the tab to the strip.
    chrome::AddTabAt(browser, entry->GetURL(), -1,
                     /*foreground=*/(event_flags & ui::EF_SHIFT_DOWN) != 0);
  }
}
