// The command bar's model: for the typed text, the mode and the sub-mode
// (site search, row actions) it decides which rows the bar shows, in which
// state the bar is and which inline completion is offered. It sees the
// window only through its context getter and hands its output to two
// sinks. One model per shell window.
#ifndef HALVEX_BROWSER_WINDOW_SHELL_COMMAND_BAR_MODEL_H_
#define HALVEX_BROWSER_WINDOW_SHELL_COMMAND_BAR_MODEL_H_

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "base/functional/callback.h"
#include "base/scoped_observation.h"
#include "components/omnibox/browser/autocomplete_controller.h"
#include "halvex/browser/window/shell_command_bar_memory.h"
#include "halvex/browser/window/shell_command_bar_state.h"
#include "halvex/browser/window/shell_command_bar_text.h"
#include "halvex/browser/window/shell_command_result.h"
#include "halvex/browser/window/shell_text_match.h"
#include "halvex/browser/window/shell_window_neighbours.h"
#include "url/gurl.h"

class Browser;
class Profile;
namespace content {
class WebContents;
}

namespace halvex {

class DeviceTabs;
class LibraryModel;
struct LibraryNode;
struct LibrarySpace;

// One command available now.
struct ShellCommandChoice {
  ShellCommandChoice();
  ShellCommandChoice(const ShellCommandChoice&);
  ShellCommandChoice& operator=(const ShellCommandChoice&);
  ~ShellCommandChoice();

  // A kind 4 row.
  ShellCommandResult result;
  // The words the command is found by.
  std::vector<std::u16string> keywords;
  // The command acts on the current page.
  bool page_command = false;
  // The row title in the "This Page" section.
  std::u16string short_title;
};

// What the window offers the bar now; built by the window on every request.
struct ShellCommandBarContext {
  ShellCommandBarContext();
  ShellCommandBarContext(const ShellCommandBarContext&);
  ShellCommandBarContext& operator=(const ShellCommandBarContext&);
  ~ShellCommandBarContext();

  // The browser of the window's active pane; null: the bar can do nothing.
  Browser* browser = nullptr;
  // The space the window shows.
  std::string space_id;
  // Every browser of the window whose tabs may be offered.
  std::vector<Browser*> browsers;
  std::vector<ShellCommandChoice> commands;
  // The tab the bar acts on.
  int32_t active_tab_id = 0;
};

// The English or the Chinese text, by the UI language.
std::u16string PickUiText(const char16_t* chinese,
                          size_t chinese_length,
                          const char16_t* english,
                          size_t english_length);
std::u16string PickUiText(std::u16string_view chinese,
                          std::u16string_view english);

// The text search's candidates in the order they are ranked: the open tabs,
// the favorites, then the autocomplete's rows. Kept from one search to the
// next while the bar is shown; the favorites' part is made again only when
// the library, its change stamp or the bar's space is not the one it was
// made for, and otherwise only their open tabs and ages are taken anew.
struct TextSearchCandidates {
  TextSearchCandidates();
  TextSearchCandidates(const TextSearchCandidates&) = delete;
  TextSearchCandidates& operator=(TextSearchCandidates&&);
  ~TextSearchCandidates();

  std::vector<CommandBarCandidate> ranks;
  size_t tab_count = 0;
  // Per tab, the address its title and address in `ranks` were made from.
  std::vector<GURL> tab_urls;
  size_t favorite_count = 0;
  // Per favorite: its entry, its space when not the bar's own, and its open
  // tab, if any.
  std::vector<const LibraryNode*> entries;
  std::vector<const LibrarySpace*> other_spaces;
  std::vector<content::WebContents*> open_tabs;
  // The favorites that have an open tab now.
  std::vector<uint32_t> open_favorites;
  // The hosts of the favorites' addresses, counted.
  std::vector<CompletionCandidate> favorite_hosts;
  // Each favorite by its entry id, sorted by id; the ids view the entries'
  // own.
  std::vector<std::pair<std::string_view, uint32_t>> favorites_of_entry;
  // Never the same for two makings of the favorites' part; 0 while there is
  // none.
  uint64_t favorites_serial = 0;
  // What the favorites were made for; no library: none were made.
  const LibraryModel* library = nullptr;
  uint64_t library_stamp = 0;
  std::string space_id;
};

class ShellCommandBarModel : public AutocompleteController::Observer,
                             public ShellWindowPart {
 public:
  using ContextGetter = base::RepeatingCallback<ShellCommandBarContext()>;
  using ResultsSink =
      base::RepeatingCallback<void(const std::vector<ShellCommandResult>&,
                                   const CommandBarFavicons&,
                                   const std::u16string& text,
                                   const std::u16string& completion)>;
  using StateSink =
      base::RepeatingCallback<void(int state, const std::u16string& chip)>;

  ShellCommandBarModel(ContextGetter context_getter,
                       ResultsSink results_sink,
                       StateSink state_sink);
  ShellCommandBarModel(const ShellCommandBarModel&) = delete;
  ShellCommandBarModel& operator=(const ShellCommandBarModel&) = delete;
  ~ShellCommandBarModel() override;

  // The bar opened.
  void Reset();
  // The view's text changed.
  void UpdateQuery(const std::u16string& text, int mode, bool composing);
  // The user chose a site search offer; `keyword` is UTF-8. Nothing while
  // the bar is dismissed.
  void EnterSiteSearch(const std::string& keyword);
  void ShowRowActions(const ShellCommandResult& result);
  // Moves the row-actions subject out; the row list is emptied.
  std::optional<ShellCommandResult> TakeRowActionsSubject();
  // Leaves row actions, else site search.
  void GoBack();
  // The bar closed.
  void Dismiss();
  // The user chose a row.
  void RecordChoice(const ShellCommandResult& result);
  void ObserveProfile(Profile* profile);
  void ForgetProfile(Profile* profile);

  // AutocompleteController::Observer:
  void OnResultChanged(AutocompleteController* controller,
                       bool default_match_changed) override;

  // Read by the row builders.
  const std::u16string& text() const { return text_; }
  int mode() const { return mode_; }
  bool shown() const { return shown_; }
  bool inline_completion_allowed() const { return inline_completion_allowed_; }
  const std::u16string& site_search_keyword() const {
    return site_search_keyword_;
  }
  const std::u16string& site_search_name() const { return site_search_name_; }
  bool site_search_on() const { return !site_search_keyword_.empty(); }
  const std::optional<ShellCommandResult>& row_actions_subject() const {
    return row_actions_subject_;
  }
  // The autocomplete controller when it was made for `profile`.
  const AutocompleteController* ControllerFor(const Profile* profile) const;
  // The library and the other devices' tabs the rows are built from.
  LibraryModel* library() const;
  DeviceTabs* device_tabs() const;

  // Ranks the text search's candidates as RankCandidates does. While the
  // bar is shown the candidates stay prepared from one keystroke to the
  // next (the rows of tabs and favorites come first and rarely change), and
  // a query that adds to the previous one narrows its matches.
  // The text search's candidates kept from the previous search.
  TextSearchCandidates& text_search_candidates() {
    return text_search_candidates_;
  }
  std::vector<RankedCandidate> RankTextSearch(
      std::u16string_view query,
      const std::vector<CommandBarCandidate>& candidates,
      size_t limit);

  // Set by the text search.
  void set_may_remember(bool may_remember) { may_remember_ = may_remember; }
  bool may_remember() const { return may_remember_; }
  // Publishes rows, favicons, the text and a completion.
  void PublishResults(const std::vector<ShellCommandResult>& results,
                      const CommandBarFavicons& favicons,
                      const std::u16string& completion);

  int last_state() const { return last_state_; }
  const std::u16string& last_chip() const { return last_chip_; }
  // Rows come from `library` instead of the process-wide library.
  void set_library_for_testing(LibraryModel* library) {
    library_for_testing_ = library;
  }
  // With a library for testing, other devices come only from these.
  void set_device_tabs_for_testing(DeviceTabs* device_tabs) {
    device_tabs_for_testing_ = device_tabs;
  }
  // Every text search makes its candidates afresh and ranks them with
  // RankCandidates.
  void set_rank_afresh_for_testing(bool afresh) {
    rank_afresh_for_testing_ = afresh;
  }
  bool rank_afresh_for_testing() const { return rank_afresh_for_testing_; }
  const CommandBarHistoryObserver& history_observer_for_testing() const {
    return history_observer_;
  }

 private:
  void Rebuild();
  void PublishState(int state, const std::u16string& chip);
  void StopController();
  void DestroyController();
  void OnHistoryServiceGone(Profile* profile);

  ContextGetter context_getter_;
  ResultsSink results_sink_;
  StateSink state_sink_;

  int last_state_ = kCommandBarStateResults;
  std::u16string last_chip_;

  std::u16string text_;
  int mode_ = kCommandBarModeSearch;

  bool shown_ = false;
  bool fresh_ = false;
  bool showing_page_address_ = false;
  bool may_remember_ = false;

  std::u16string site_search_keyword_;
  std::u16string site_search_name_;

  std::optional<ShellCommandResult> row_actions_subject_;
  std::vector<ShellCommandResult> rows_;

  CommandBarHistoryObserver history_observer_;

  // The text search's candidates, kept while the bar is shown.
  TextSearchCandidates text_search_candidates_;
  CandidateRanker ranker_;
  // What the ranker was last given: the favorites' making, the number of
  // tabs before them and the favorites that had an open tab.
  uint64_t ranked_favorites_serial_ = 0;
  size_t ranked_tab_count_ = 0;
  std::vector<uint32_t> ranked_open_favorites_;
  bool rank_afresh_for_testing_ = false;

  TypedTextTracker typed_text_tracker_;
  bool inline_completion_allowed_ = false;

  std::unique_ptr<AutocompleteController> controller_;
  Profile* controller_profile_ = nullptr;
  base::ScopedObservation<AutocompleteController,
                          AutocompleteController::Observer>
      controller_observation_{this};
  // The model starts the controller itself and rebuilds afterwards; the
  // result change reported inside that start is not rebuilt twice.
  bool starting_controller_ = false;

  LibraryModel* library_for_testing_ = nullptr;
  DeviceTabs* device_tabs_for_testing_ = nullptr;
};

}  // namespace halvex

#endif  // HALVEX_BROWSER_WINDOW_SHELL_COMMAND_BAR_MODEL_H_
