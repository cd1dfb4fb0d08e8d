/*
 * Turns the sidebar rows of one or more spaces into page cards, hands them to the native overview
 * and passes the user's choice or dismissal to two callbacks. The show and refresh methods build
 * cards, headings and icons in local variables and move them into the members only when there is
 * at least one card, so an empty build never reaches cards_. The viewport that the native side
 * reports then decides which cards get pictures, and PumpThumbnails works from that list. Opening
 * or refreshing needs both a view and a library and does nothing without them.
 */
#include "halvex/browser/window/shell_overview.h"

#include <algorithm>
#include <set>
#include <utility>

#include "base/strings/string_number_conversions.h"
#include "base/strings/utf_string_conversions.h"
#include "chrome/browser/ui/tabs/tab_interface.h"
#include "chrome/browser/ui/tabs/tab_strip_model.h"
#include "content/public/browser/web_contents.h"
#include "halvex/browser/core/internal_url.h"
#include "halvex/browser/core/tab_identity_data.h"
#include "halvex/browser/library/library_model.h"
#include "halvex/browser/ui/mac/shell_overview_bridge.h"
#include "halvex/browser/window/shell_empty_tab.h"

namespace halvex {

namespace {

// Collects the cards of one build, each tab once.
class CardBuilder {
 public:
  // Holds references to both icon maps, so they must outlive the builder. The first is only read;
  // the second gathers the icons of the cards that were really made.
  CardBuilder(TabStripModel* tab_strip,
              const std::map<std::string, gfx::Image>& row_favicons,
              std::map<std::string, gfx::Image>& favicons)
      : tab_strip_(tab_strip),
        row_favicons_(row_favicons),
        favicons_(favicons) {}

  // A row of kind 2 gets no card of its own. Its children are walked in its place, at any depth,
  // which keeps the cards in the order of the rows.
  void AddEntryRows(const std::vector<ShellRow>& rows) {
    for (const ShellRow& row : rows) {
      if (row.kind == 2) {
        AddEntryRows(row.children);
      } else {
        AddRow(row, "e:" + row.entry_id);
      }
    }
  }

  void AddTabRows(const std::vector<ShellRow>& rows) {
    for (const ShellRow& row : rows) {
      AddRow(row, "t:" + base::NumberToString(row.tab_id));
    }
  }

  std::vector<ShellOverviewCard> TakeCards() { return std::move(cards_); }

 private:
  // A row can give two cards, one per tab id, where 0 means no tab. The second tab is keyed by its
  // own id, so the pair does not share the icon key of the row.
  void AddRow(const ShellRow& row, const std::string& key) {
    if (row.tab_id != 0) {
      AddCard(row.tab_id, key);
    }
    if (row.split_tab_id != 0) {
      AddCard(row.split_tab_id, "t:" + base::NumberToString(row.split_tab_id));
    }
  }

  void AddCard(int tab_id, const std::string& key) {
    const tabs::TabInterface* tab = tabs::TabHandle(tab_id).Get();
    content::WebContents* contents = tab ? tab->GetContents() : nullptr;
    // The order of the two tests matters: a tab without contents is not recorded as seen, while a
    // second row for a recorded tab stops here and leaves the first card and its key in place.
    if (!contents || !seen_.insert(tab_id).second) {
      return;
    }
    // The tab must also be in this strip; an id that resolves to a tab elsewhere gives kNoTab and
    // no card.
    const int index = tab_strip_->GetIndexOfWebContents(contents);
    if (index == TabStripModel::kNoTab || IsShellEmptyTab(contents) ||
        IsTabInBox(contents)) {
      return;
    }
    ShellOverviewCard card;
    card.tab_id = tab_id;
    card.url =
        base::UTF8ToUTF16(ToDisplayUrl(contents->GetVisibleURL()).spec());
    card.title = contents->GetTitle().empty() ? card.url : contents->GetTitle();
    card.current = IsTabShownInStrip(tab_strip_, index);
    card.audible = contents->IsCurrentlyAudible();
    card.sleeping = contents->WasDiscarded();
    auto icon = row_favicons_.find(key);
    // Without an icon in the rows, icon_key stays unset and nothing is added to the shared map.
    if (icon != row_favicons_.end()) {
      card.icon_key = key;
      favicons_[key] = icon->second;
    }
    cards_.push_back(std::move(card));
  }

  TabStripModel* const tab_strip_;
  const std::map<std::string, gfx::Image>& row_favicons_;
  std::map<std::string, gfx::Image>& favicons_;
  std::set<int> seen_;
  std::vector<ShellOverviewCard> cards_;
};

}  // namespace

// Pass a real index. In a strip without an active tab, kNoTab would equal active_index() and count
// as shown, so both callers rule it out first.
bool IsTabShownInStrip(TabStripModel* tab_strip, int index) {
  const int active = tab_strip->active_index();
  if (index == active) {
    return true;
  }
  return active != TabStripModel::kNoTab &&
         tab_strip->GetSplitPartner(active) ==
             tab_strip->GetWebContentsAt(index);
}

ShellCycleSection::ShellCycleSection() = default;
ShellCycleSection::ShellCycleSection(const ShellCycleSection&) = default;
ShellCycleSection& ShellCycleSection::operator=(const ShellCycleSection&) =
    default;
ShellCycleSection::~ShellCycleSection() = default;

std::vector<ShellOverviewCard> BuildOverviewCards(
    const LibraryModel& library,
    const std::string& space_id,
    TabStripModel* tab_strip,
    const ShellFaviconLookup& favicon_for_url,
    std::map<std::string, gfx::Image>& favicons) {
  if (!tab_strip) {
    return {};
  }
  const ShellSidebarRows rows = BuildShellSidebarRows(
      library, space_id, tab_strip, favicon_for_url, /*pair_splits=*/true);
  CardBuilder builder(tab_strip, rows.favicons, favicons);
  // Entries go before tabs because the first card of a tab wins: a tab that is in both lists keeps
  // its place and its "e:" key from the entries.
  builder.AddEntryRows(rows.entries);
  builder.AddTabRows(rows.tabs);
  return builder.TakeCards();
}

ShellOverview::ShellOverview(LibraryModel* library,
                             base::RepeatingCallback<void(int)> choose_tab,
                             base::RepeatingClosure dismissed)
    : library_(library),
      choose_tab_(std::move(choose_tab)),
      dismissed_(std::move(dismissed)) {}

ShellOverview::~ShellOverview() = default;

void ShellOverview::SetView(ShellOverviewBridge* view) {
  view_ = view;
}

bool ShellOverview::IsShown() const {
  return view_ && view_->IsShown();
}

// A space without cards leaves everything as it was, including an overview already on screen.
// Otherwise the headings and target of an earlier cycle are cleared. No capture starts here, since
// the reset empties the viewport; the first ReportViewport starts them.
void ShellOverview::Show(const std::string& space_id,
                         TabStripModel* tab_strip,
                         const ShellFaviconLookup& favicon_for_url,
                         bool take_keys) {
  if (!tab_strip || !view_ || !library_) {
    return;
  }
  std::map<std::string, gfx::Image> favicons;
  std::vector<ShellOverviewCard> cards = BuildOverviewCards(
      *library_, space_id, tab_strip, favicon_for_url, favicons);
  if (cards.empty()) {
    return;
  }
  ResetThumbnails();
  cards_ = std::move(cards);
  groups_.clear();
  target_tab_id_ = 0;
  favicons_ = std::move(favicons);
  SendCards();
  if (take_keys) {
    view_->Show();
  } else {
    view_->ShowWithoutKeys();
  }
}

// Does not run dismissed_, so an owner that hides the overview gets no callback. The reset happens
// even when the view is already hidden or gone.
void ShellOverview::Hide() {
  if (view_ && view_->IsShown()) {
    view_->Hide();
  }
  ResetThumbnails();
  groups_.clear();
  target_tab_id_ = 0;
}

void ShellOverview::RefreshCards(const std::string& space_id,
                                 TabStripModel* tab_strip,
                                 const ShellFaviconLookup& favicon_for_url) {
  if (!view_ || !view_->IsShown() || !library_) {
    return;
  }
  std::map<std::string, gfx::Image> favicons;
  std::vector<ShellOverviewCard> cards;
  if (tab_strip) {
    cards = BuildOverviewCards(*library_, space_id, tab_strip, favicon_for_url,
                               favicons);
  }
  if (cards.empty()) {
    HideAfterEmptyRefresh();
    return;
  }
  cards_ = std::move(cards);
  favicons_ = std::move(favicons);
  SendCards();
  // The viewport is still the last one reported, so pages that changed since then can be captured
  // without waiting for a new report.
  PumpThumbnails();
}

void ShellOverview::BuildCycleCards(
    const std::vector<ShellCycleSection>& sections,
    const ShellFaviconLookup& favicon_for_url,
    std::vector<ShellOverviewCard>& cards,
    std::vector<ShellOverviewGroup>& groups,
    std::map<std::string, gfx::Image>& favicons) const {
  for (const ShellCycleSection& section : sections) {
    if (!section.tab_strip) {
      continue;
    }
    std::vector<ShellOverviewCard> section_cards =
        BuildOverviewCards(*library_, section.space_id, section.tab_strip,
                           favicon_for_url, favicons);
    // A heading is added only for a section that has cards. With sections A, B and C where B is
    // empty, the headings are A and C, and the cards of C get group 1, not 2.
    if (!section_cards.empty() && section.group) {
      groups.push_back(*section.group);
    }
    for (ShellOverviewCard& card : section_cards) {
      // The group is an index into `groups`, so the heading has to be pushed before its cards are
      // numbered.
      card.group = groups.empty() ? 0 : groups.size() - 1;
      cards.push_back(std::move(card));
    }
  }
  // Headings only when the cards come from two spaces or more.
  if (groups.size() <= 1) {
    groups.clear();
    for (ShellOverviewCard& card : cards) {
      card.group = 0;
    }
  }
}

void ShellOverview::ShowCycle(const std::vector<ShellCycleSection>& sections,
                              const ShellFaviconLookup& favicon_for_url,
                              int target_tab_id) {
  if (!view_ || !library_) {
    return;
  }
  std::vector<ShellOverviewCard> cards;
  std::vector<ShellOverviewGroup> groups;
  std::map<std::string, gfx::Image> favicons;
  BuildCycleCards(sections, favicon_for_url, cards, groups, favicons);
  if (cards.empty()) {
    return;
  }
  // A re-collection while shown keeps the thumbnails.
  if (!view_->IsShown()) {
    ResetThumbnails();
  }
  cards_ = std::move(cards);
  groups_ = std::move(groups);
  favicons_ = std::move(favicons);
  // The cards were just rebuilt, so the mark has to be set again after they are in cards_ and
  // before they are sent.
  MarkTarget(target_tab_id);
  SendCards();
  view_->ShowWithoutKeys();
  PumpThumbnails();
}

void ShellOverview::RefreshCycle(const std::vector<ShellCycleSection>& sections,
                                 const ShellFaviconLookup& favicon_for_url) {
  if (!view_ || !view_->IsShown() || !library_) {
    return;
  }
  std::vector<ShellOverviewCard> cards;
  std::vector<ShellOverviewGroup> groups;
  std::map<std::string, gfx::Image> favicons;
  BuildCycleCards(sections, favicon_for_url, cards, groups, favicons);
  if (cards.empty()) {
    HideAfterEmptyRefresh();
    return;
  }
  cards_ = std::move(cards);
  groups_ = std::move(groups);
  favicons_ = std::move(favicons);
  // The id is passed by value, so it survives while MarkTarget rewrites the member. If the tab has
  // no card any more, the target becomes 0.
  MarkTarget(target_tab_id_);
  SendCards();
  PumpThumbnails();
}

// Hides first, so the callback runs when the thumbnails, headings and target are already reset.
void ShellOverview::HideAfterEmptyRefresh() {
  Hide();
  dismissed_.Run();
}

void ShellOverview::SetTarget(int tab_id) {
  MarkTarget(tab_id);
  if (IsShown()) {
    SendCards();
  }
}

// Keeps target_tab_id_ and the card flags in step: the member is nonzero only when a card carries
// the mark. An id of 0 matches no card and so clears the target.
void ShellOverview::MarkTarget(int tab_id) {
  target_tab_id_ = tab_id;
  bool matched = false;
  for (ShellOverviewCard& card : cards_) {
    card.target = tab_id != 0 && card.tab_id == tab_id;
    matched = matched || card.target;
  }
  if (!matched) {
    target_tab_id_ = 0;
  }
}

// Uses view_ without a check; each caller has made sure of it first.
void ShellOverview::SendCards() {
  view_->SetCards(cards_, groups_, favicons_);
}

// Forgets the pictures before the callback runs, so a reply that arrives later finds no state to
// show. The view is not hidden here.
void ShellOverview::ChooseTab(int tab_id) {
  ResetThumbnails();
  choose_tab_.Run(tab_id);
}

// The order of `tab_ids` is the order of capture. If states exist for 4, 5 and 6 and the report is
// 5, 6, 7, the state of 4 is dropped, 5 and 6 keep theirs and 7 gets one when the pump reaches it.
void ShellOverview::ReportViewport(const std::vector<int>& tab_ids) {
  viewport_ = tab_ids;
  // A card that scrolled out of view is captured again when it comes back.
  std::erase_if(thumbnails_, [&tab_ids](const auto& entry) {
    return std::find(tab_ids.begin(), tab_ids.end(), entry.first) ==
           tab_ids.end();
  });
  PumpThumbnails();
}

void ShellOverview::DismissFromUser() {
  ResetThumbnails();
  dismissed_.Run();
}

}  // namespace halvex
