/*
 * Turns one space's library nodes and a tab strip into sidebar rows with a builder that lives for
 * a single call. Its constructor records which tab stands for each entry id and which split is in
 * front; Build() then walks the library first and the strip second. That order matters: favorites,
 * and the split partners folded into them, mark their tabs in handled_, and the strip walk skips
 * marked tabs. Both walks file icons in one shared map. The builder keeps raw tab pointers, so the
 * strip must not change during a build.
 */
#include "halvex/browser/window/shell_sidebar_rows.h"

#include <set>
#include <unordered_map>

#include "base/logging.h"
#include "base/strings/string_number_conversions.h"
#include "base/strings/utf_string_conversions.h"
#include "chrome/browser/ui/tabs/tab_interface.h"
#include "chrome/browser/ui/tabs/tab_strip_model.h"
#include "components/favicon/content/content_favicon_driver.h"
#include "content/public/browser/web_contents.h"
#include "halvex/browser/core/internal_url.h"
#include "halvex/browser/core/tab_identity_data.h"
#include "halvex/browser/library/library_model.h"
#include "halvex/browser/window/shell_empty_tab.h"
#include "url/gurl.h"

namespace halvex {

ShellSidebarRows::ShellSidebarRows() = default;
ShellSidebarRows::ShellSidebarRows(const ShellSidebarRows&) = default;
ShellSidebarRows::ShellSidebarRows(ShellSidebarRows&&) noexcept = default;
ShellSidebarRows& ShellSidebarRows::operator=(const ShellSidebarRows&) =
    default;
ShellSidebarRows& ShellSidebarRows::operator=(ShellSidebarRows&&) noexcept =
    default;
ShellSidebarRows::~ShellSidebarRows() = default;

namespace {

std::u16string DisplayText(const GURL& url) {
  return base::UTF8ToUTF16(ToDisplayUrl(url).spec());
}

// Returns an empty image when the tab has no favicon driver or no valid icon yet; callers test for
// that with IsEmpty().
gfx::Image LiveFavicon(content::WebContents* contents) {
  auto* driver = favicon::ContentFaviconDriver::FromWebContents(contents);
  return driver && driver->FaviconIsValid() ? driver->GetFavicon()
                                            : gfx::Image();
}

// The prefix keeps a tab's key, such as "t:7", apart from the "e:" keys of favorites in the same
// map.
std::string TabKey(int tab_id) {
  return "t:" + base::NumberToString(tab_id);
}

// One build: the claim map, the handled tabs and the result under way.
class RowBuilder {
 public:
  RowBuilder(TabStripModel* tab_strip,
             const ShellFaviconLookup& favicon_for_url,
             bool pair_splits)
      : tab_strip_(tab_strip),
        favicon_for_url_(favicon_for_url),
        pair_splits_(pair_splits) {
    if (!tab_strip_) {
      return;
    }
    active_contents_ = tab_strip_->GetActiveWebContents();
    // The active index may name no tab, as in an empty strip; active_split_ then stays 0.
    if (tabs::TabInterface* active =
            tab_strip_->GetTabAtIndex(tab_strip_->active_index())) {
      active_split_ = active->GetSplit();
    }
    // The lowest-index tab carrying an entry id is the one the favorite
    // shows; the others are ordinary tabs.
    for (int i = 0; i < tab_strip_->count(); ++i) {
      tabs::TabInterface* tab = tab_strip_->GetTabAtIndex(i);
      std::optional<std::string> entry_id = GetTabEntryId(tab->GetContents());
      if (entry_id) {
        // try_emplace leaves an earlier claim alone: with one id at indexes 2 and 5, the tab at 2
        // keeps it. The tab's space plays no part here.
        claims_.try_emplace(*entry_id, tab);
      }
    }
  }

  // Call once per builder, since the result is moved out at the end while handled_ keeps its
  // marks.
  ShellSidebarRows Build(const LibraryModel& library,
                         const std::string& space_id) {
    for (const LibraryNode& node : library.GetSpaceNodes(space_id)) {
      result_.entries.push_back(NodeRow(node));
    }
    if (tab_strip_) {
      for (int i = 0; i < tab_strip_->count(); ++i) {
        AddTabRow(tab_strip_->GetTabAtIndex(i), space_id);
      }
    }
    return std::move(result_);
  }

 private:
  // Recurses through folders, so a favorite at any depth takes its tab before the strip is walked.
  // Folder rows return early, without URL or icon.
  ShellRow NodeRow(const LibraryNode& node) {
    ShellRow row;
    row.entry_id = node.id;
    row.title = node.title;
    if (node.is_folder()) {
      row.kind = 2;
      row.children.reserve(node.children.size());
      for (const LibraryNode& child : node.children) {
        row.children.push_back(NodeRow(child));
      }
      return row;
    }
    row.kind = 0;
    row.url = DisplayText(node.url);
    gfx::Image icon;
    auto claim = claims_.find(node.id);
    if (claim != claims_.end()) {
      tabs::TabInterface* tab = claim->second;
      content::WebContents* contents = tab->GetContents();
      row.tab_id = tab->GetHandle().raw_value();
      FillTabState(tab, &row);
      row.diverged = !InternalUrlsEqual(contents->GetVisibleURL(), node.url);
      handled_.insert(tab);
      FoldSplitPartner(tab, &row);
      // An open favorite tries the tab's live icon, then the stored icon of the page it shows now,
      // then the stored icon of its own URL. A favorite without a tab has only the last.
      icon = LiveFavicon(contents);
      if (icon.IsEmpty()) {
        icon = favicon_for_url_.Run(contents->GetVisibleURL());
      }
    }
    if (icon.IsEmpty()) {
      icon = favicon_for_url_.Run(node.url);
    }
    if (!icon.IsEmpty()) {
      result_.favicons["e:" + node.id] = icon;
    }
    return row;
  }

  // An entry id alone does not turn a tab away; only handled_ does. A second tab of one favorite,
  // or a tab whose entry is not among this space's nodes, can therefore still get a plain row.
  void AddTabRow(tabs::TabInterface* tab, const std::string& space_id) {
    content::WebContents* contents = tab->GetContents();
    if (handled_.contains(tab) || IsShellEmptyTab(contents) ||
        IsTabInBox(contents) || !IsTabInSpace(contents, space_id)) {
      return;
    }
    ShellRow row;
    row.kind = 1;
    row.tab_id = tab->GetHandle().raw_value();
    row.title = contents->GetTitle();
    row.url = DisplayText(contents->GetVisibleURL());
    FillTabState(tab, &row);
    // Folding marks the partner too, so the loop skips it later and the pair sits where the first
    // of the two got its row.
    handled_.insert(tab);
    FoldSplitPartner(tab, &row);
    gfx::Image icon = LiveFavicon(contents);
    if (icon.IsEmpty()) {
      icon = favicon_for_url_.Run(contents->GetVisibleURL());
    }
    if (!icon.IsEmpty()) {
      result_.favicons[TabKey(row.tab_id)] = icon;
    }
    result_.tabs.push_back(std::move(row));
  }

  // The live state a favorite's row and a tab row share.
  void FillTabState(tabs::TabInterface* tab, ShellRow* row) const {
    content::WebContents* contents = tab->GetContents();
    // Both halves of the split in front count as active. IsSplit() is tested as well, so unsplit
    // tabs cannot match through equal split values.
    row->active = contents == active_contents_ ||
                  (tab->IsSplit() && tab->GetSplit() == active_split_);
    row->audible = contents->IsCurrentlyAudible();
    row->muted = contents->IsAudioMuted();
    row->media = contents->WasEverAudible();
    row->picture_in_picture = contents->HasPictureInPictureVideo() ||
                              contents->HasPictureInPictureDocument();
  }

  // Folds the first other tab of `tab`'s split that is neither the
  // placeholder nor a favorite's page into `row`.
  void FoldSplitPartner(tabs::TabInterface* tab, ShellRow* row) {
    if (!pair_splits_ || !tab->IsSplit()) {
      return;
    }
    // The walk relies on a split's tabs being adjacent and stops at the first tab outside it. With
    // a split at indexes 3 and 4 and `tab` at 4, index 3 is folded. If the split is not found,
    // nothing is.
    const int first = tab_strip_->GetIndexOfSplit(tab->GetSplit());
    for (int i = first; i != TabStripModel::kNoTab && i < tab_strip_->count();
         ++i) {
      tabs::TabInterface* other = tab_strip_->GetTabAtIndex(i);
      if (other->GetSplit() != tab->GetSplit()) {
        break;
      }
      content::WebContents* contents = other->GetContents();
      if (other == tab || IsShellEmptyTab(contents) ||
          GetTabEntryId(contents)) {
        continue;
      }
      row->split_tab_id = other->GetHandle().raw_value();
      row->split_title = contents->GetTitle();
      row->split_url = DisplayText(contents->GetVisibleURL());
      gfx::Image icon = LiveFavicon(contents);
      // A partner gets only its live icon; the stored icons are not consulted for it.
      if (!icon.IsEmpty()) {
        result_.favicons[TabKey(row->split_tab_id)] = icon;
      }
      handled_.insert(other);
      return;
    }
  }

  TabStripModel* const tab_strip_;
  // Held by reference, so the callback must outlive the builder.
  const ShellFaviconLookup& favicon_for_url_;
  const bool pair_splits_;
  content::WebContents* active_contents_ = nullptr;
  int active_split_ = 0;
  std::unordered_map<std::string, tabs::TabInterface*> claims_;
  std::set<const tabs::TabInterface*> handled_;
  ShellSidebarRows result_;
};

}  // namespace

ShellSidebarRows BuildShellSidebarRows(
    const std::string& space_id,
    TabStripModel* tab_strip,
    const ShellFaviconLookup& favicon_for_url,
    bool pair_splits) {
  return BuildShellSidebarRows(*LibraryModel::Get(), space_id, tab_strip,
                               favicon_for_url, pair_splits);
}

ShellSidebarRows BuildShellSidebarRows(
    const LibraryModel& library,
    const std::string& space_id,
    TabStripModel* tab_strip,
    const ShellFaviconLookup& favicon_for_url,
    bool pair_splits) {
  // Checked up front, because a build in which no row needs a stored icon would not run the
  // callback at all.
  CHECK(favicon_for_url);
  return RowBuilder(tab_strip, favicon_for_url, pair_splits)
      .Build(library, space_id);
}

}  // namespace halvex
