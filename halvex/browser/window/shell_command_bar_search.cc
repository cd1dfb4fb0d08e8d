// The command bar's ranked search over a typed text: open tabs, box pages,
// favorites and the autocomplete's rows, two matching commands, the
// remembered choice and a site search offer, in at most 8 rows.
#include <algorithm>

#include "base/strings/strcat.h"
#include "base/strings/string_number_conversions.h"
#include "base/strings/utf_string_conversions.h"
#include "base/time/time.h"
#include "chrome/browser/autocomplete/autocomplete_classifier_factory.h"
#include "chrome/browser/profiles/profile.h"
#include "chrome/browser/search_engines/template_url_service_factory.h"
#include "chrome/browser/ui/browser.h"
#include "chrome/browser/ui/tabs/tab_strip_model.h"
#include "components/omnibox/browser/autocomplete_classifier.h"
#include "components/omnibox/browser/autocomplete_controller.h"
#include "components/omnibox/browser/autocomplete_match.h"
#include "components/search_engines/template_url.h"
#include "components/search_engines/template_url_service.h"
#include "content/public/browser/web_contents.h"
#include "halvex/browser/core/halvex_ui_util.h"
#include "halvex/browser/core/internal_url.h"
#include "halvex/browser/core/tab_identity_data.h"
#include "halvex/browser/library/library_model.h"
#include "halvex/browser/window/shell_command_bar_memory.h"
#include "halvex/browser/window/shell_command_bar_model.h"
#include "halvex/browser/window/shell_command_bar_rows.h"
#include "halvex/browser/window/shell_command_bar_text.h"
#include "halvex/browser/window/shell_private_space.h"
#include "halvex/browser/window/shell_text_match.h"
#include "net/base/registry_controlled_domains/registry_controlled_domain.h"

namespace halvex {
namespace {

// The length limit given to DisplayUrl for a row's address text. A row's `url` keeps the full
// display form, so it is the shortened `address` that gets compared with the title, not `url`.
constexpr size_t kAddressLength = 52;
// The whole list shares this limit. With a site search offer and two commands, RunTextSearch
// leaves 8 - 1 - 2 = 5 rows for ranked candidates. That subtraction is unsigned, so the offer and
// the commands together must not exceed this number.
constexpr size_t kMaxRows = 8;
// These group numbers go into a candidate's rank and travel with it to RankTextSearch.
// RunTextSearch also reads kOpenTabGroup back to give open tabs a larger completion weight than
// box pages.
constexpr int kOpenTabGroup = 0;
constexpr int kBoxPageGroup = 1;
constexpr int kFavoriteGroup = 2;
constexpr int kSuggestionGroup = 3;
constexpr int kTypedAddressGroup = 4;
constexpr int kSearchGroup = 5;

// The test has two uses: it gives a suggestion its History kind, badge and icon, and it selects
// the matches that may lend a host to the inline completion. Adding a type here changes both.
bool IsHistoryType(AutocompleteMatch::Type type) {
  return type == AutocompleteMatchType::HISTORY_URL ||
         type == AutocompleteMatchType::HISTORY_TITLE ||
         type == AutocompleteMatchType::HISTORY_BODY ||
         type == AutocompleteMatchType::HISTORY_KEYWORD;
}

// Returns -1 for a tab with no recorded activity, which keeps it apart from an age of 0. The times
// are wall-clock times, so a last activity 3 seconds ahead of `now` gives 0 rather than -3 and
// can't be taken for the "no age" value.
double AgeSeconds(content::WebContents* tab, base::Time now) {
  base::Time last_active = tab->GetLastActiveTime();
  if (last_active.is_null()) {
    return -1;
  }
  return std::max(0.0, (now - last_active).InSecondsF());
}

// The tab is the active tab of a split or the other half of its split.
bool InSameSplit(Browser* browser,
                 content::WebContents* tab,
                 content::WebContents* active) {
  TabStripModel* strip = browser->tab_strip_model();
  // With no split there is no partner and the result is false, even when `tab` is the active tab
  // itself. An unsplit active tab therefore stays on offer in new-tab mode.
  content::WebContents* partner =
      strip->GetSplitPartner(strip->GetIndexOfWebContents(active));
  return partner && (tab == active || tab == partner);
}

// " · " + the name, when the name is not empty.
std::u16string WithSpaceName(std::u16string_view text,
                             const LibrarySpace* space) {
  // Callers pass null for the bar's own space, so the name appears just for things elsewhere:
  // "Open" stays "Open" here and becomes "Open · Work" for a space named Work.
  if (space && !space->name.empty()) {
    return base::StrCat({text, u" · ", space->name});
  }
  return std::u16string(text);
}

// Walks depth first, so entries come out in library order with folders replaced by their contents.
// It appends without clearing, and callers that reuse the vector must empty it for each space. The
// pointers lead into `nodes` and don't outlive them.
void CollectFavoriteEntries(const std::vector<LibraryNode>& nodes,
                            std::vector<const LibraryNode*>& entries) {
  for (const LibraryNode& node : nodes) {
    if (node.is_folder()) {
      CollectFavoriteEntries(node.children, entries);
    } else {
      entries.push_back(&node);
    }
  }
}

std::u16string ToDisplay(const std::u16string& text) {
  return ToDisplayText(text);
}

}  // namespace

// Private registries count as suffixes, so two sites hosted under the same private suffix have
// different domains and don't share a site search engine. The result is empty for hosts without a
// registrable domain, such as an IP address.
std::string RegistrableDomain(const GURL& url) {
  return net::registry_controlled_domains::GetDomainAndRegistry(
      url, net::registry_controlled_domains::INCLUDE_PRIVATE_REGISTRIES);
}

namespace {

// The texts of tab and favorite rows, chosen once per search.
// The tab and favorite rows' fixed texts in the UI language; views of
// static texts, so making a row copies only what it keeps.
struct TabAndFavoriteTexts {
  // `chinese` must stay the first data member. Members are initialized in the order of their
  // declaration, and Pick reads `chinese` while the views after it are being set.
  TabAndFavoriteTexts()
      : chinese(IsUiLanguageChinese()),
        box(Pick(u"临时浮层", u"Temporary Box")),
        open_in_pane(Pick(u"在这一格打开", u"Open in This Pane")),
        show_in_box(Pick(u"在临时浮层里显示", u"Show in the Box")),
        this_page(Pick(u"当前网页", u"This Page")),
        switch_to_tab(Pick(u"切换到标签页", u"Switch to Tab")),
        open(Pick(u"已打开", u"Open")),
        move_to_pane(Pick(u"移到这一格", u"Move to This Pane")),
        favorites(Pick(u"收藏", u"Favorites")),
        open_favorite(Pick(u"打开收藏", u"Open Favorite")) {}

  std::u16string_view Pick(std::u16string_view chinese_text,
                           std::u16string_view english_text) const {
    return chinese ? chinese_text : english_text;
  }

  const bool chinese;
  const std::u16string_view box;
  const std::u16string_view open_in_pane;
  const std::u16string_view show_in_box;
  const std::u16string_view this_page;
  const std::u16string_view switch_to_tab;
  const std::u16string_view open;
  const std::u16string_view move_to_pane;
  const std::u16string_view favorites;
  const std::u16string_view open_favorite;
};

// A favorite as a candidate: its rank, and what its row is made from once
// the row is chosen for showing. Valid while the library is unchanged.
struct PendingFavoriteRow {
  // FindFavorite fills this in. RunTextSearch leaves it at its default and hands MakeFavoriteRow
  // the rank from the candidate list instead, so MakeFavoriteRow takes the rank as a separate
  // argument.
  CommandBarCandidate rank;
  const LibraryNode* entry = nullptr;
  // Null for the bar's own space.
  const LibrarySpace* other_space = nullptr;
  // The entry's open tab, if any.
  content::WebContents* open_tab = nullptr;
};

// An open tab as a candidate: what its row is made from once it is shown.
struct PendingTabRow {
  content::WebContents* tab = nullptr;
  // The tab's space when it is not the bar's own.
  const LibrarySpace* space = nullptr;
  // For a box page `here` keeps its default of true and `space` stays null, because
  // CollectOpenTabs does not work out a space for pages in the box.
  bool box = false;
  // In the bar's browser and space, or in the box.
  bool here = true;
  // The active tab of the bar's browser.
  bool active = false;
};

// The entry ids of the open favorites, each with its first tab.
using OpenEntries = std::map<std::string, content::WebContents*>;

// The open tabs the bar offers, in order; the tabs that show a favorite go
// to `open_entries` instead (each entry id with its first tab). True when
// favorites are offered.
bool CollectOpenTabs(const ShellCommandBarModel& model,
                     const ShellCommandBarContext& context,
                     std::vector<PendingTabRow>& tabs,
                     OpenEntries& open_entries) {
  // Private and ordinary windows don't mix: a browser is skipped unless its private state equals
  // that of the bar's browser. A private bar also gets false as the result, which turns favorites
  // off for the search.
  const bool is_private = IsPrivateBrowser(context.browser);
  const bool new_tab_mode = model.mode() == kCommandBarModeNewTab;
  content::WebContents* active =
      context.browser->tab_strip_model()->GetActiveWebContents();
  LibraryModel* library = model.library();

  for (Browser* browser : context.browsers) {
    if (!browser || IsPrivateBrowser(browser) != is_private) {
      continue;
    }
    TabStripModel* strip = browser->tab_strip_model();
    for (int i = 0; i < strip->count(); ++i) {
      content::WebContents* tab = strip->GetWebContentsAt(i);
      if (IsBlankOrNewTabPage(tab)) {
        continue;
      }
      // This test comes before the box and split tests, so a tab tied to a favorite never gets a
      // tab row of its own. Its favorite stands for it, and the page is not listed twice.
      if (const std::string* entry_id = FindTabEntryId(tab)) {
        // `emplace` leaves an existing key alone, so when two tabs show the same favorite the
        // first one met, in browser and then strip order, is the one its row leads to.
        open_entries.emplace(*entry_id, tab);
        continue;
      }
      const bool box = IsTabInBox(tab);
      // In new-tab mode the choice opens in a pane of the current split, so the tabs already in
      // that split are left out. Box pages and tabs of other browsers are not affected.
      if (new_tab_mode && !box && browser == context.browser && active &&
          InSameSplit(browser, tab, active)) {
        continue;
      }
      PendingTabRow& pending = tabs.emplace_back();
      pending.tab = tab;
      pending.box = box;
      pending.active = tab == active;
      if (!box) {
        // A tab without a space id counts as having an empty one, which equals `context.space_id`
        // only if that is empty too. The view points into the tab's own string and is used up
        // within this iteration.
        const std::string* tab_space = FindTabSpaceId(tab);
        const std::string_view space_id =
            tab_space ? std::string_view(*tab_space) : std::string_view();
        pending.here =
            browser == context.browser && space_id == context.space_id;
        if (!pending.here && library) {
          pending.space = library->FindSpace(space_id);
        }
      }
    }
  }
  return !is_private && library;
}

// The tab's title and address as ranked; the rest of its rank is set by
// SetTabRank.
void SetTabTexts(content::WebContents* tab, CommandBarCandidate& rank) {
  // Resets the whole rank, group and age included, so SetTabRank has to run after this and not
  // before. An untitled page takes its address as title, and HasTabTexts relies on that.
  rank = CommandBarCandidate();
  rank.url = DisplayUrlText(tab->GetVisibleURL());
  rank.title = tab->GetTitle().empty() ? rank.url : tab->GetTitle();
}

// Whether `rank`, made when the tab showed `ranked_url`, holds the tab's
// title and address now.
bool HasTabTexts(const CommandBarCandidate& rank,
                 const GURL& ranked_url,
                 content::WebContents* tab) {
  // Compares the URL itself, which avoids building the display text for each tab on each search.
  // The title is checked as well because it can change under the same URL: a page ranked without a
  // title has `rank.title == rank.url`, and once its title becomes "Inbox" the texts must be made
  // again.
  if (tab->GetVisibleURL() != ranked_url) {
    return false;
  }
  const std::u16string& title = tab->GetTitle();
  return title.empty() ? rank.title == rank.url : rank.title == title;
}

// Runs on each search even for a tab whose texts were kept, since its box state, its space and its
// age can change while title and address stay the same.
void SetTabRank(const PendingTabRow& pending,
                base::Time now,
                CommandBarCandidate& rank) {
  rank.group = pending.box ? kBoxPageGroup : kOpenTabGroup;
  rank.preferred = pending.here;
  rank.age_seconds = AgeSeconds(pending.tab, now);
}

// Called for tabs that are to be shown, so favicons and display strings are not made for
// candidates that lose the ranking. Title and address come from the rank, so the row shows the
// text that was matched.
CommandBarRow MakeTabRow(const ShellCommandBarModel& model,
                         const PendingTabRow& pending,
                         const CommandBarCandidate& rank) {
  const bool new_tab_mode = model.mode() == kCommandBarModeNewTab;
  const TabAndFavoriteTexts texts;
  const LibrarySpace* space = pending.space;
  CommandBarRow row;
  row.rank = rank;
  ShellCommandResult& r = row.result;
  r.url = rank.url;
  r.title = rank.title;
  r.address = DisplayUrl(r.url, kAddressLength);
  r.tab_id = CommandBarTabId(pending.tab);
  // The "t:" prefix keeps tab ids apart from the "e:" keys of favorites. Tab 7 has the key "t:7".
  r.favicon_key = "t:" + base::NumberToString(r.tab_id);
  row.favicon = TabFavicon(pending.tab);
  if (pending.box) {
    r.kind = kCommandResultBoxPage;
    r.icon = "box";
    r.badge = texts.box;
    r.hint = new_tab_mode ? texts.open_in_pane : texts.show_in_box;
  } else {
    r.kind = kCommandResultTab;
    r.icon = "tab";
    // The active tab gets "This Page" in the other modes but not in new-tab mode, where it falls
    // through to the pane hints: a tab that is `here` is moved to the pane, one from elsewhere is
    // opened in it.
    if (!new_tab_mode && pending.active) {
      r.badge = texts.this_page;
      r.hint = texts.switch_to_tab;
    } else {
      r.badge = WithSpaceName(texts.open, space);
      if (new_tab_mode) {
        r.hint = pending.here ? texts.move_to_pane : texts.open_in_pane;
      } else {
        r.hint = WithSpaceName(texts.switch_to_tab, space);
      }
    }
    if (space) {
      r.argument = space->id;
    }
  }
  return row;
}

// A favorite's rank apart from its open tab's age.
CommandBarCandidate FavoriteRank(const LibraryNode& entry, bool this_space) {
  CommandBarCandidate rank;
  rank.group = kFavoriteGroup;
  rank.url = DisplayUrlText(entry.url);
  rank.title = entry.title.empty() ? rank.url : entry.title;
  rank.preferred = this_space;
  return rank;
}

// Calls `add(entry, other_space, rank)` for every favorite of the library,
// space by space, with its rank apart from its open tab's age; `other_space`
// is null for the favorites of the space `space_id`.
template <typename Add>
void ForEachFavorite(const LibraryModel& library,
                     const std::string& space_id,
                     Add add) {
  // One vector serves all spaces to save allocations; it is emptied per space, so each entry
  // reaches `add` once and with the space it was found in.
  std::vector<const LibraryNode*> entries;
  for (const LibrarySpace& space : library.spaces()) {
    entries.clear();
    CollectFavoriteEntries(space.nodes, entries);
    const bool this_space = space.id == space_id;
    for (const LibraryNode* entry : entries) {
      add(entry, this_space ? nullptr : &space,
          FavoriteRank(*entry, this_space));
    }
  }
}

// Makes the favorites' part of `candidates` again, after their tabs.
void MakeFavoriteCandidates(const LibraryModel& library,
                            const std::string& space_id,
                            TextSearchCandidates& candidates) {
  // Cuts `ranks` back to the tabs before appending, so `tab_count` must already be the count of
  // the current search. After this, favorite i has its rank at `tab_count + i` and its other data
  // at i in the parallel vectors. With 3 tabs, favorite 2 is ranked at index 5.
  candidates.ranks.resize(candidates.tab_count);
  candidates.entries.clear();
  candidates.other_spaces.clear();
  candidates.open_tabs.clear();
  // Must be emptied along with the rest: SetOpenFavorites uses these as indices to reset, and
  // indices from the previous list would point at other favorites or past the end of a shorter
  // list.
  candidates.open_favorites.clear();
  candidates.favorites_of_entry.clear();
  ForEachFavorite(library, space_id,
                  [&](const LibraryNode* entry, const LibrarySpace* other,
                      CommandBarCandidate rank) {
                    candidates.favorites_of_entry.emplace_back(
                        entry->id,
                        static_cast<uint32_t>(candidates.entries.size()));
                    candidates.entries.push_back(entry);
                    candidates.other_spaces.push_back(other);
                    candidates.ranks.push_back(std::move(rank));
                  });
  // Sorted by id for the binary search in SetOpenFavorites. The indices stored are positions among
  // the favorites, not in `ranks`, so they stay right when the number of tabs changes.
  std::sort(candidates.favorites_of_entry.begin(),
            candidates.favorites_of_entry.end());
  candidates.favorite_count = candidates.entries.size();
  candidates.open_tabs.assign(candidates.favorite_count, nullptr);
  // The views point into the url strings held in `ranks`, so `ranks` must not grow or shrink until
  // CountHosts has returned.
  std::vector<std::u16string_view> addresses;
  addresses.reserve(candidates.favorite_count);
  for (size_t i = 0; i < candidates.favorite_count; ++i) {
    addresses.push_back(candidates.ranks[candidates.tab_count + i].url);
  }
  // Counted once per rebuild and kept, so that a search can add the favorites' hosts to the
  // completion without going through all favorites again.
  candidates.favorite_hosts = CountHosts(addresses);
  static uint64_t last_serial = 0;
  // Each rebuild gets a new number, starting at 1 and shared by all callers in the process.
  // ClearFavoriteCandidates uses 0, so 0 means there are no favorites.
  candidates.favorites_serial = ++last_serial;
  // The library, its stamp and the space id are what UpdateTabAndFavoriteCandidates compares to
  // decide whether this work can be reused. They are set together with the data they describe.
  candidates.library = &library;
  candidates.library_stamp = library.change_stamp();
  candidates.space_id = space_id;
}

void ClearFavoriteCandidates(TextSearchCandidates& candidates) {
  candidates.ranks.resize(candidates.tab_count);
  candidates.favorite_count = 0;
  candidates.entries.clear();
  candidates.other_spaces.clear();
  candidates.open_tabs.clear();
  candidates.open_favorites.clear();
  candidates.favorites_of_entry.clear();
  candidates.favorite_hosts.clear();
  candidates.favorites_serial = 0;
  // With no library recorded, the next search that offers favorites finds a mismatch and builds
  // them anew.
  candidates.library = nullptr;
}

// Puts the tabs' ranks in front of the favorites, in place of the previous
// search's; a tab in the same place with the same title and address keeps
// its texts.
void SetTabCandidates(const std::vector<PendingTabRow>& tabs,
                      base::Time now,
                      TextSearchCandidates& candidates) {
  std::vector<CommandBarCandidate>& ranks = candidates.ranks;
  const size_t before = candidates.tab_count;
  // Texts can be kept just when the number of tabs is unchanged, for then each tab still has its
  // old slot. A changed count shifts the slots, so all tab texts are made again.
  const bool in_place =
      tabs.size() == before && candidates.tab_urls.size() == before;
  if (tabs.size() < before) {
    // Removes or inserts at the front so the favorites' ranks behind keep their order and
    // contents. Going from 3 tabs to 5 inserts 2 blank ranks and moves the first favorite from
    // index 3 to 5. Which tab ranks are dropped doesn't matter, since each remaining one is
    // rewritten below.
    ranks.erase(ranks.begin(),
                ranks.begin() + static_cast<ptrdiff_t>(before - tabs.size()));
  } else if (tabs.size() > before) {
    ranks.insert(ranks.begin(), tabs.size() - before, CommandBarCandidate());
  }
  candidates.tab_urls.resize(tabs.size());
  for (size_t i = 0; i < tabs.size(); ++i) {
    content::WebContents* tab = tabs[i].tab;
    if (!in_place || !HasTabTexts(ranks[i], candidates.tab_urls[i], tab)) {
      SetTabTexts(tab, ranks[i]);
      candidates.tab_urls[i] = tab->GetVisibleURL();
    }
    SetTabRank(tabs[i], now, ranks[i]);
  }
  // Updated last, because the code above needs the previous count. The favorite steps that follow
  // use the new one to find where the favorites start.
  candidates.tab_count = tabs.size();
}

// Orders favorites_of_entry's pairs and ids by id.
struct FavoriteIdLess {
  // Both argument orders are needed because `std::equal_range` compares element with value and
  // value with element. Only the id is compared, so the range covers each favorite sharing that id
  // whatever its index.
  bool operator()(const std::pair<std::string_view, uint32_t>& a,
                  std::string_view b) const {
    return a.first < b;
  }
  bool operator()(std::string_view a,
                  const std::pair<std::string_view, uint32_t>& b) const {
    return a < b.first;
  }
};

// Gives each favorite its open tab, if any, and that tab's age now.
void SetOpenFavorites(const OpenEntries& open_entries,
                      base::Time now,
                      TextSearchCandidates& candidates) {
  // The pointer holds as long as `ranks` is not resized, which nothing in this function does. The
  // tabs must be in place first, or the offset would lead to the wrong ranks.
  CommandBarCandidate* favorite_ranks =
      candidates.ranks.data() + candidates.tab_count;
  // Undoes the previous search's marks by visiting just the favorites it marked, not the whole
  // list. This also drops tab pointers from that search, which may belong to tabs closed since
  // then.
  for (uint32_t favorite : candidates.open_favorites) {
    candidates.open_tabs[favorite] = nullptr;
    favorite_ranks[favorite].age_seconds = -1;
  }
  candidates.open_favorites.clear();
  for (const auto& [entry_id, tab] : open_entries) {
    auto [it, end] =
        std::equal_range(candidates.favorites_of_entry.begin(),
                         candidates.favorites_of_entry.end(),
                         std::string_view(entry_id), FavoriteIdLess());
    // An id that occurs more than once in the library marks each of its favorites as open with the
    // same tab.
    for (; it != end; ++it) {
      candidates.open_tabs[it->second] = tab;
      favorite_ranks[it->second].age_seconds = AgeSeconds(tab, now);
      candidates.open_favorites.push_back(it->second);
    }
  }
}

// The tabs and favorites of the text search; the favorites are made again
// only when the library or the bar's space changed since they were made.
void UpdateTabAndFavoriteCandidates(const ShellCommandBarModel& model,
                                    const ShellCommandBarContext& context,
                                    std::vector<PendingTabRow>& tabs,
                                    TextSearchCandidates& candidates) {
  // One time is taken for the whole search, so the ages of tabs and of open favorites can be
  // compared with each other.
  const base::Time now = base::Time::Now();
  OpenEntries open_entries;
  const bool with_favorites =
      CollectOpenTabs(model, context, tabs, open_entries);
  // What follows the favorites is the previous search's.
  candidates.ranks.resize(candidates.tab_count + candidates.favorite_count);
  SetTabCandidates(tabs, now, candidates);
  if (!with_favorites) {
    ClearFavoriteCandidates(candidates);
    return;
  }
  const LibraryModel& library = *model.library();
  // The space id is part of the test because each favorite's `preferred` flag and `other_space`
  // depend on it. Switching spaces requires a rebuild even if the library itself has not changed.
  if (candidates.library != &library ||
      candidates.library_stamp != library.change_stamp() ||
      candidates.space_id != context.space_id) {
    MakeFavoriteCandidates(library, context.space_id, candidates);
  }
  // Runs on each search with favorites, rebuilt or not, because tabs open and close without
  // changing the library's stamp.
  SetOpenFavorites(open_entries, now, candidates);
}

CommandBarRow MakeFavoriteRow(const ShellCommandBarModel& model,
                              const CommandBarCandidate& rank,
                              const PendingFavoriteRow& favorite) {
  const LibrarySpace* other = favorite.other_space;
  const bool new_tab_mode = model.mode() == kCommandBarModeNewTab;
  const TabAndFavoriteTexts texts;
  CommandBarRow row;
  row.rank = rank;
  ShellCommandResult& r = row.result;
  r.kind = kCommandResultFavorite;
  r.url = rank.url;
  r.title = rank.title;
  r.address = DisplayUrl(r.url, kAddressLength);
  r.badge = WithSpaceName(texts.favorites, other);
  r.entry_id = favorite.entry->id;
  r.favicon_key = "e:" + favorite.entry->id;
  r.icon = "entry";
  if (other) {
    r.argument = other->id;
  }
  // The tab's id and favicon are set in new-tab mode too, though the hint there reads "Open in
  // This Pane" whether or not the favorite is open.
  if (favorite.open_tab) {
    r.tab_id = CommandBarTabId(favorite.open_tab);
    row.favicon = TabFavicon(favorite.open_tab);
  }
  if (favorite.open_tab && !new_tab_mode) {
    r.hint = WithSpaceName(texts.switch_to_tab, other);
  } else if (new_tab_mode) {
    r.hint = texts.open_in_pane;
  } else {
    r.hint = WithSpaceName(texts.open_favorite, other);
  }
  return row;
}

// The first favorite of the library, space by space, with the id
// `entry_id`; its space is null when it is the space `space_id`.
std::optional<PendingFavoriteRow> FindFavorite(const LibraryModel& library,
                                               const std::string& space_id,
                                               const std::string& entry_id) {
  // Goes through the library directly and stops at the first hit, so the full candidate list need
  // not be built for one row. The entry and space pointers lead into the library.
  std::vector<const LibraryNode*> entries;
  for (const LibrarySpace& space : library.spaces()) {
    entries.clear();
    CollectFavoriteEntries(space.nodes, entries);
    for (const LibraryNode* entry : entries) {
      if (entry->id != entry_id) {
        continue;
      }
      const bool this_space = space.id == space_id;
      PendingFavoriteRow favorite;
      favorite.entry = entry;
      favorite.other_space = this_space ? nullptr : &space;
      favorite.rank = FavoriteRank(*entry, this_space);
      return favorite;
    }
  }
  return std::nullopt;
}

}  // namespace

void BuildThisPageTabRow(const ShellCommandBarModel& model,
                         const ShellCommandBarContext& context,
                         std::vector<CommandBarRow>& rows) {
  // Only the row of the active tab is built: its tab row, else the row of
  // the favorite it shows when it is that favorite's first tab.
  std::vector<PendingTabRow> tabs;
  // CollectOpenTabs sorts the active tab into `tabs` or `open_entries`, or into neither if it is
  // blank or left out as part of the split in new-tab mode. In the last case no row is added.
  OpenEntries open_entries;
  const bool with_favorites =
      CollectOpenTabs(model, context, tabs, open_entries);
  const base::Time now = base::Time::Now();
  auto tab = std::find_if(tabs.begin(), tabs.end(), [&](const auto& pending) {
    return CommandBarTabId(pending.tab) == context.active_tab_id;
  });
  if (tab != tabs.end()) {
    CommandBarCandidate rank;
    SetTabTexts(tab->tab, rank);
    SetTabRank(*tab, now, rank);
    rows.push_back(MakeTabRow(model, *tab, rank));
    return;
  }
  if (!with_favorites) {
    return;
  }
  auto open = std::find_if(
      open_entries.begin(), open_entries.end(), [&](const auto& entry) {
        return CommandBarTabId(entry.second) == context.active_tab_id;
      });
  if (open == open_entries.end()) {
    return;
  }
  std::optional<PendingFavoriteRow> favorite =
      FindFavorite(*model.library(), context.space_id, open->first);
  if (!favorite) {
    return;
  }
  favorite->open_tab = open->second;
  favorite->rank.age_seconds = AgeSeconds(open->second, now);
  CommandBarRow& row =
      rows.emplace_back(MakeFavoriteRow(model, favorite->rank, *favorite));
  // Replaces the "Favorites" badge made by MakeFavoriteRow, including the name of another space if
  // it had one.
  row.result.badge = PickUiText(u"当前网页 · 收藏", u"This Page · Favorite");
}

void AddOpenAddressCandidate(std::vector<CommandBarRow>& rows,
                             const GURL& url,
                             const std::u16string& text,
                             bool must_show,
                             double fixed_score) {
  CommandBarRow row;
  ShellCommandResult& r = row.result;
  r.kind = kCommandResultAddress;
  r.url = DisplayUrlText(url);
  r.title = text.empty() ? r.url : text;
  r.address = DisplayUrl(r.url, kAddressLength);
  // An address identical to the title is dropped so the row doesn't show the same text twice. A
  // typed "example.com" whose display address reads the same leaves the title alone.
  if (r.address == r.title) {
    r.address.clear();
  }
  r.hint = PickUiText(u"打开网址", u"Open Address");
  r.icon = "address";
  row.rank.group = kTypedAddressGroup;
  row.rank.title = r.title;
  row.rank.url = r.url;
  // `fixed_score` and `must_show` are handed through unchanged; BuildAutocompleteCandidates
  // chooses them by how the typed text was classified.
  row.rank.fixed_score = fixed_score;
  row.rank.must_show = must_show;
  rows.push_back(std::move(row));
}

void AddSearchCandidate(std::vector<CommandBarRow>& rows,
                        const AutocompleteMatch& match,
                        bool must_show,
                        double fixed_score) {
  CommandBarRow row;
  ShellCommandResult& r = row.result;
  r.kind = kCommandResultSearch;
  r.title = match.contents;
  r.url = DisplayUrlText(match.destination_url);
  r.hint = PickUiText(u"搜索", u"Search");
  r.icon = "search";
  row.rank.group = kSearchGroup;
  row.rank.title = r.title;
  row.rank.url = r.url;
  row.rank.fixed_score = fixed_score;
  row.rank.must_show = must_show;
  rows.push_back(std::move(row));
}

bool BuildAutocompleteCandidates(const ShellCommandBarModel& model,
                                 const ShellCommandBarContext& context,
                                 const std::u16string& completion,
                                 std::vector<CommandBarRow>& rows) {
  Profile* profile = context.browser->profile();
  const AutocompleteController* controller = model.ControllerFor(profile);
  // No controller for the profile means no rows and no address verdict, even for a text that looks
  // like one. RunTextSearch makes the same check before calling.
  if (!controller) {
    return false;
  }
  // The text is judged with its completion, as if the user had accepted it: "exam" completed by
  // "ple.com" is classified as "example.com" and so as an address, which "exam" alone may not be.
  std::u16string typed =
      std::u16string(TrimMatchWhitespace(model.text())) + completion;

  // Without a classifier this keeps its default, an invalid destination, and both places that use
  // it below are skipped.
  AutocompleteMatch classified;
  if (AutocompleteClassifier* classifier =
          AutocompleteClassifierFactory::GetForProfile(profile)) {
    classifier->Classify(ToInternalText(typed), false, false,
                         metrics::OmniboxEventProto::OTHER, &classified,
                         nullptr);
  }
  bool is_address = false;
  if (classified.destination_url.is_valid() &&
      !AutocompleteMatch::IsSearchType(classified.type)) {
    AddOpenAddressCandidate(rows, classified.destination_url, ToDisplay(typed),
                            true, 2.0);
    is_address = true;
  }

  bool typed_search_added = false;
  for (const AutocompleteMatch& match : controller->result()) {
    if (!match.destination_url.is_valid()) {
      continue;
    }
    // Scales relevance to 0..1 with 1400 as the top: 700 gives 0.5, and 1400 or more gives 1.
    // Other search suggestions score `r * 0.3`, so they reach 0.3 at most and stay under the 0.45
    // of the typed search.
    double r = std::clamp(match.relevance / 1400.0, 0.0, 1.0);
    if (match.type == AutocompleteMatchType::SEARCH_WHAT_YOU_TYPED) {
      // For a text that isn't an address, searching for it must be shown and scores 0.45. For an
      // address it drops to 0.25 and may be left out, since opening the address is the must-show
      // row with 2.0.
      AddSearchCandidate(rows, match, !is_address, is_address ? 0.25 : 0.45);
      typed_search_added = true;
    } else if (AutocompleteMatch::IsSearchType(match.type)) {
      AddSearchCandidate(rows, match, false, r * 0.3);
    } else if (match.type == AutocompleteMatchType::URL_WHAT_YOU_TYPED) {
      // This match is the address of the text without its completion. Once there is a completion,
      // the row for the completed address added above stands in for it.
      if (completion.empty()) {
        AddOpenAddressCandidate(rows, match.destination_url,
                                ToDisplay(match.contents), false,
                                is_address ? 2.0 : 0.35);
      }
    } else {
      const bool history = IsHistoryType(match.type);
      CommandBarRow row;
      ShellCommandResult& result = row.result;
      result.kind = history ? kCommandResultHistory : kCommandResultAddress;
      result.url = DisplayUrlText(match.destination_url);
      result.title = ToDisplay(match.description.empty() ? match.contents
                                                         : match.description);
      result.address = DisplayUrl(result.url, kAddressLength);
      if (result.address == result.title) {
        result.address.clear();
      }
      result.hint = PickUiText(u"打开网址", u"Open Address");
      if (history) {
        result.badge = PickUiText(u"浏览历史", u"History");
        result.icon = "history";
      } else {
        result.icon = "address";
      }
      row.rank.group = kSuggestionGroup;
      row.rank.title = result.title;
      row.rank.url = result.url;
      row.rank.visits = match.typed_count;
      // Suggestions get no fixed score: relevance enters as `prior`, and `keep_unmatched` is set
      // because the autocomplete may have picked a row on grounds the bar's own text match doesn't
      // see.
      row.rank.prior = r;
      row.rank.keep_unmatched = true;
      rows.push_back(std::move(row));
    }
  }
  // Covers results that hold no typed search. As `is_address` is false, a valid classified match
  // here must be of a search type, so it can be added as one with the same 0.45.
  if (!is_address && !typed_search_added &&
      classified.destination_url.is_valid()) {
    AddSearchCandidate(rows, classified, true, 0.45);
  }
  return is_address;
}

void BuildInlineCommandRows(const ShellCommandBarModel& model,
                            const ShellCommandBarContext& context,
                            std::vector<CommandBarRow>& rows) {
  if (model.mode() == kCommandBarModeNewTab) {
    return;
  }
  // One keyword list is pushed per command, in the same order and without skipping, so an index
  // from TopCommandMatches is valid in `context.commands` too.
  std::vector<std::vector<std::u16string>> keywords;
  keywords.reserve(context.commands.size());
  for (const ShellCommandChoice& choice : context.commands) {
    keywords.push_back(choice.keywords);
  }
  for (size_t index : TopCommandMatches(model.text(), keywords)) {
    CommandBarRow row;
    row.result = context.commands[index].result;
    row.result.badge = PickUiText(u"命令", u"Command");
    rows.push_back(std::move(row));
  }
}

// An engine whose keyword matches wins over one that matches by name, even if it comes later in
// the list. That is why a name match is only remembered and the loop goes on; the first name match
// is returned if no keyword matches.
std::optional<SiteSearchEngine> FindSiteSearchOffer(
    Profile* profile,
    const std::u16string& text) {
  TemplateURLService* service =
      TemplateURLServiceFactory::GetForProfile(profile);
  if (!service || !service->loaded()) {
    return std::nullopt;
  }
  const TemplateURL* by_name = nullptr;
  for (const TemplateURL* engine : service->GetTemplateURLs()) {
    if (!IsSiteSearchEngine(service, engine)) {
      continue;
    }
    if (MatchesAnyName(text, {engine->keyword()})) {
      return SiteSearchEngineInfo(engine);
    }
    if (by_name) {
      continue;
    }
    std::vector<std::u16string> names = {engine->keyword()};
    if (!engine->short_name().empty()) {
      names.push_back(engine->short_name());
    }
    std::string domain = RegistrableDomain(GURL(engine->url()));
    names.push_back(base::UTF8ToUTF16(domain.substr(0, domain.find('.'))));
    if (MatchesAnyName(text, names)) {
      by_name = engine;
    }
  }
  if (by_name) {
    return SiteSearchEngineInfo(by_name);
  }
  return std::nullopt;
}

std::optional<SiteSearchEngine> FindSiteSearchForAddress(
    Profile* profile,
    const std::u16string& text) {
  TemplateURLService* service =
      TemplateURLServiceFactory::GetForProfile(profile);
  if (text.empty() || !service || !service->loaded()) {
    return std::nullopt;
  }
  // The text is taken as a bare host and parsed as a URL, which also brings the host to its
  // canonical lower-case form before it is compared with keywords.
  GURL address("https://" + base::UTF16ToUTF8(text) + "/");
  std::string domain =
      address.is_valid() ? RegistrableDomain(address) : std::string();
  if (domain.empty()) {
    return std::nullopt;
  }
  std::u16string host = base::UTF8ToUTF16(address.host());
  const TemplateURL* same_domain = nullptr;
  for (const TemplateURL* engine : service->GetTemplateURLs()) {
    if (!IsSiteSearchEngine(service, engine)) {
      continue;
    }
    if (engine->keyword() == host) {
      return SiteSearchEngineInfo(engine);
    }
    if (!same_domain && RegistrableDomain(GURL(engine->url())) == domain) {
      same_domain = engine;
    }
  }
  if (same_domain) {
    return SiteSearchEngineInfo(same_domain);
  }
  return std::nullopt;
}

// Tabs and favorites are collected first, because their hosts feed the completion, and the
// completion then decides how the autocomplete's rows are built. All candidates are ranked in one
// list, rows are made for the winners, then commands, the remembered choice and the offer are
// added, and the list is published once.
void RunTextSearch(ShellCommandBarModel& model,
                   const ShellCommandBarContext& context) {
  Profile* profile = context.browser->profile();
  const std::u16string& text = model.text();
  const std::u16string trimmed(TrimMatchWhitespace(text));
  const std::u16string query = ToDisplayText(trimmed);
  const AutocompleteController* controller = model.ControllerFor(profile);

  // The candidates are the tabs, the favorites, then the autocomplete's
  // rows; rows are made only for the candidates shown.
  std::vector<PendingTabRow> tabs;
  // Ranked afresh, the candidates are made anew and the kept ones stay as
  // they are for the next search.
  TextSearchCandidates afresh;
  // The kept candidates belong to the model and carry tab texts and favorites from one search to
  // the next. `ranks` below is a reference into them, so what is appended to it stays there until
  // the next search trims it.
  TextSearchCandidates& candidates =
      model.rank_afresh_for_testing() ? afresh : model.text_search_candidates();
  UpdateTabAndFavoriteCandidates(model, context, tabs, candidates);
  const size_t tab_count = candidates.tab_count;
  const size_t favorite_count = candidates.favorite_count;
  std::vector<CommandBarCandidate>& ranks = candidates.ranks;

  std::u16string completion;
  if (model.inline_completion_allowed()) {
    CompletionHostCollector hosts(text);
    for (size_t i = 0; i < tab_count; ++i) {
      // An open tab adds 3 to its host, a box page 2, and favorites are added with 2 from their
      // kept counts.
      hosts.Add(ranks[i].url, ranks[i].group == kOpenTabGroup ? 3.0 : 2.0);
    }
    hosts.AddCountedHosts(candidates.favorite_hosts, 2.0);
    if (controller) {
      for (const AutocompleteMatch& match : controller->result()) {
        if (!IsHistoryType(match.type) || !match.destination_url.is_valid()) {
          continue;
        }
        // Typed visits are capped at 20 so one much-used address can't outweigh everything else
        // without limit: 5 visits weigh 6, 50 weigh 21, and a negative count, meaning none is
        // known, weighs 1.
        double weight =
            match.typed_count < 0 ? 1 : 1 + std::min(match.typed_count, 20);
        hosts.Add(base::UTF8ToUTF16(match.destination_url.spec()), weight);
      }
    }
    completion = InlineCompletion(text, hosts.candidates());
  }

  // The autocomplete's rows.
  std::vector<CommandBarRow> rows;
  bool is_address = false;
  if (controller) {
    is_address = BuildAutocompleteCandidates(model, context, completion, rows);
  }

  std::vector<CommandBarRow> commands;
  BuildInlineCommandRows(model, context, commands);

  std::optional<SiteSearchEngine> offer = FindSiteSearchOffer(profile, query);
  // The completed address is tried only if the typed text named no engine, so an explicit keyword
  // or name takes precedence over a host the bar filled in.
  if (!offer && !completion.empty()) {
    offer = FindSiteSearchForAddress(profile, trimmed + completion);
  }

  // The ranks are not read from the rows again.
  for (CommandBarRow& row : rows) {
    // Keeps the order of `rows`, so `rows[i]` is ranked at `tab_count + favorite_count + i`. With
    // 4 tabs and 10 favorites, index 16 is `rows[2]`. Nothing may be added to or removed from
    // `rows` after this.
    ranks.push_back(std::move(row.rank));
  }
  // Commands and the offer have their places reserved before ranking, so adding them later doesn't
  // push out rows already made.
  size_t limit = kMaxRows - (offer ? 1 : 0) - commands.size();
  std::vector<ShellCommandResult> results;
  CommandBarFavicons favicons;
  for (const RankedCandidate& ranked :
       model.RankTextSearch(query, ranks, limit)) {
    const size_t index = ranked.index;
    if (index < tab_count) {
      AppendCandidateRow(favicons, results,
                         MakeTabRow(model, tabs[index], ranks[index]));
    } else if (index < tab_count + favorite_count) {
      const size_t favorite = index - tab_count;
      PendingFavoriteRow pending;
      pending.entry = candidates.entries[favorite];
      pending.other_space = candidates.other_spaces[favorite];
      pending.open_tab = candidates.open_tabs[favorite];
      AppendCandidateRow(favicons, results,
                         MakeFavoriteRow(model, ranks[index], pending));
    } else {
      // Each ranked index comes once: the row is not read again.
      AppendCandidateRow(favicons, results,
                         std::move(rows[index - tab_count - favorite_count]));
    }
  }
  // Commands follow the ranked rows and take no part in the ranking; one can still reach the top
  // as the remembered choice below.
  for (const CommandBarRow& row : commands) {
    AppendCandidateRow(favicons, results, row);
  }

  // Must be set before `may_remember()` is read on the next line. A completion counts in the
  // decision, as does whether the text reads as an address.
  model.set_may_remember(
      ShouldRememberQuery(query, is_address, !completion.empty()));
  if (model.may_remember()) {
    // One key per result in the same order, so the index returned can be used on `results`
    // directly; -1 means there is nothing to promote.
    std::vector<std::string> keys;
    keys.reserve(results.size());
    for (const ShellCommandResult& result : results) {
      keys.push_back(CommandBarChoiceKey(result));
    }
    int index = IndexToPromote(keys, LookupCommandBarChoice(profile, query));
    if (index != -1) {
      // Moved out before the erase, then put in front, so the other rows keep their order. A badge
      // of "Open" becomes "Open · Usual", and a row without a badge gets just "Usual".
      ShellCommandResult promoted = std::move(results[index]);
      results.erase(results.begin() + index);
      std::u16string usual = PickUiText(u"常选", u"Usual");
      promoted.badge =
          promoted.badge.empty() ? usual : promoted.badge + u" · " + usual;
      results.insert(results.begin(), std::move(promoted));
    }
  }

  if (offer) {
    ShellCommandResult row;
    row.kind = kCommandResultSiteSearchOffer;
    row.title = PickUiText(u"在" + offer->second + u"里搜索",
                           u"Search in " + offer->second);
    row.hint = PickUiText(u"输入要搜的内容", u"Type What to Search For");
    row.key = std::u16string(u"\u21e5");
    row.icon = "search";
    row.command = base::UTF16ToUTF8(offer->first);
    // Goes in second place so the best row stays first, or in first place if there are no rows.
    // Doing this after the promotion keeps the offer out of the remembered choices and keeps a
    // promoted row from landing above it in the wrong order.
    results.insert(results.begin() + (results.empty() ? 0 : 1), std::move(row));
  }
  model.PublishResults(results, favicons, completion);
}

}  // namespace halvex
