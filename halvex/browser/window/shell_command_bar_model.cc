/*
 * Turns the text typed in the command bar into rows and hands them, with the bar's state, to two
 * sinks. UpdateQuery stores the text, starts or stops the autocomplete controller and calls
 * Rebuild, which picks the row builder for the current state. Later controller results come back
 * through OnResultChanged and lead to another Rebuild. Site search and row actions are states laid
 * over this flow, entered and left by their own methods. Reset prepares a showing and Dismiss ends
 * it; in between, shown_ decides whether late calls still have an effect.
 */
#include "halvex/browser/window/shell_command_bar_model.h"

#include <functional>
#include <utility>

#include "base/functional/bind.h"
#include "base/strings/utf_string_conversions.h"
#include "chrome/browser/autocomplete/chrome_autocomplete_provider_client.h"
#include "chrome/browser/autocomplete/chrome_autocomplete_scheme_classifier.h"
#include "chrome/browser/profiles/profile.h"
#include "chrome/browser/ui/browser.h"
#include "components/omnibox/browser/autocomplete_classifier.h"
#include "components/omnibox/browser/autocomplete_input.h"
#include "halvex/browser/core/halvex_ui_util.h"
#include "halvex/browser/core/internal_url.h"
#include "halvex/browser/library/device_tabs.h"
#include "halvex/browser/library/library_model.h"
#include "halvex/browser/window/shell_command_bar_rows.h"
#include "halvex/browser/window/shell_text_match.h"

namespace halvex {
namespace {

std::u16string Trimmed(const std::u16string& text) {
  return std::u16string(TrimMatchWhitespace(text));
}

// The text under which choices are remembered and looked up.
std::u16string QueryText(const std::u16string& text) {
  return ToDisplayText(Trimmed(text));
}

}  // namespace

ShellCommandChoice::ShellCommandChoice() = default;
ShellCommandChoice::ShellCommandChoice(const ShellCommandChoice&) = default;
ShellCommandChoice& ShellCommandChoice::operator=(const ShellCommandChoice&) =
    default;
ShellCommandChoice::~ShellCommandChoice() = default;

TextSearchCandidates::TextSearchCandidates() = default;
// Dismiss uses the move assignment to empty the kept candidates.
TextSearchCandidates& TextSearchCandidates::operator=(TextSearchCandidates&&) =
    default;
TextSearchCandidates::~TextSearchCandidates() = default;

ShellCommandBarContext::ShellCommandBarContext() = default;
ShellCommandBarContext::ShellCommandBarContext(const ShellCommandBarContext&) =
    default;
ShellCommandBarContext& ShellCommandBarContext::operator=(
    const ShellCommandBarContext&) = default;
ShellCommandBarContext::~ShellCommandBarContext() = default;

std::u16string PickUiText(const char16_t* chinese,
                          size_t chinese_length,
                          const char16_t* english,
                          size_t english_length) {
  return IsUiLanguageChinese() ? std::u16string(chinese, chinese_length)
                               : std::u16string(english, english_length);
}

// Passes the lengths along because a view need not end in a zero.
std::u16string PickUiText(std::u16string_view chinese,
                          std::u16string_view english) {
  return PickUiText(chinese.data(), chinese.size(), english.data(),
                    english.size());
}

// The unretained pointer is sound because the observer holding the callback is a member and cannot
// outlive the model.
ShellCommandBarModel::ShellCommandBarModel(ContextGetter context_getter,
                                           ResultsSink results_sink,
                                           StateSink state_sink)
    : context_getter_(std::move(context_getter)),
      results_sink_(std::move(results_sink)),
      state_sink_(std::move(state_sink)),
      history_observer_(
          base::BindRepeating(&ShellCommandBarModel::OnHistoryServiceGone,
                              base::Unretained(this))) {}

ShellCommandBarModel::~ShellCommandBarModel() {
  DestroyController();
}

// Sets last_state_ without running the state sink, so the receiver must already stand at plain
// results with no chip; PublishState will not repeat that state. The next UpdateQuery counts as
// the first of the showing.
void ShellCommandBarModel::Reset() {
  typed_text_tracker_.Reset();
  fresh_ = true;
  showing_page_address_ = false;
  site_search_keyword_.clear();
  site_search_name_.clear();
  row_actions_subject_.reset();
  rows_.clear();
  last_state_ = kCommandBarStateResults;
  last_chip_.clear();
}

void ShellCommandBarModel::UpdateQuery(const std::u16string& text,
                                       int mode,
                                       bool composing) {
  // Without a browser the call leaves the whole state as it was, including fresh_.
  ShellCommandBarContext context = context_getter_.Run();
  if (!context.browser) {
    return;
  }
  text_ = text;
  mode_ = mode;
  shown_ = true;
  row_actions_subject_.reset();
  rows_.clear();

  // Must read fresh_ before it is cleared below. Opening in edit mode with the page's address
  // gives true, and the first change of the text gives false, which turns the same bar into a
  // normal search.
  showing_page_address_ =
      mode == kCommandBarModeEditAddress && fresh_ ? !text.empty() : false;
  fresh_ = false;
  inline_completion_allowed_ = typed_text_tracker_.Update(text, composing);

  Profile* profile = context.browser->profile();
  // The controller's providers are tied to the profile they were made for, so another profile
  // needs a new controller.
  if (controller_ && controller_profile_ != profile) {
    DestroyController();
  }

  std::u16string trimmed = Trimmed(text);
  // None of these states uses autocomplete results. The controller is stopped but kept for the
  // next ordinary query.
  if (trimmed.empty() || showing_page_address_ || site_search_on() ||
      IsCommandQuery(trimmed)) {
    StopController();
  } else {
    if (!controller_) {
      controller_ = std::make_unique<AutocompleteController>(
          std::make_unique<ChromeAutocompleteProviderClient>(profile),
          AutocompleteClassifier::DefaultOmniboxProviders());
      controller_profile_ = profile;
      controller_observation_.Observe(controller_.get());
    }
    ChromeAutocompleteSchemeClassifier scheme_classifier(profile);
    AutocompleteInput input(ToInternalText(text),
                            metrics::OmniboxEventProto::OTHER,
                            scheme_classifier);
    // Start can report results before it returns. The flag makes OnResultChanged ignore those, so
    // the list is built once, by the Rebuild below.
    starting_controller_ = true;
    controller_->Start(input);
    starting_controller_ = false;
  }
  Rebuild();
}

// The order of the checks is the precedence of the states: row actions, site search, commands, the
// page's own address, text search, empty query.
void ShellCommandBarModel::Rebuild() {
  ShellCommandBarContext context = context_getter_.Run();
  if (!context.browser) {
    return;
  }
  std::u16string query = QueryText(text_);
  // Cleared on each rebuild, so RecordChoice stores nothing in a state that does not set it again.
  may_remember_ = false;
  std::vector<ShellCommandResult> results;
  std::vector<CommandBarRow> rows;
  CommandBarFavicons favicons;

  // The actions were built by ShowRowActions and are published again as they are.
  if (row_actions_subject_) {
    PublishState(kCommandBarStateRowActions, std::u16string());
    PublishResults(rows_, favicons, std::u16string());
    return;
  }
  // Comes before the command check, so text that looks like a command is still searched on the
  // site.
  if (site_search_on()) {
    PublishState(kCommandBarStateSiteSearch,
                 PickUiText(u"在" + site_search_name_ + u"里",
                            u"In " + site_search_name_));
    BuildSiteSearchRows(*this, context, rows);
  } else if (IsCommandQuery(query)) {
    PublishState(kCommandBarStateCommands, std::u16string());
    BuildCommandQueryRows(*this, context, rows);
  } else {
    PublishState(kCommandBarStateResults, std::u16string());
    if (showing_page_address_) {
      BuildThisPageRows(*this, context, rows);
    } else if (!query.empty()) {
      // Returns past the shared publishing at the end, which leaves publishing to RunTextSearch.
      RunTextSearch(*this, context);
      return;
    } else {
      BuildEmptyQueryRows(*this, context, rows);
    }
  }
  for (const CommandBarRow& row : rows) {
    AppendCandidateRow(favicons, results, row);
  }
  PublishResults(results, favicons, std::u16string());
}

std::vector<RankedCandidate> ShellCommandBarModel::RankTextSearch(
    std::u16string_view query,
    const std::vector<CommandBarCandidate>& candidates,
    size_t limit) {
  // Ranks from scratch without touching ranker_, so tests can compare both ways.
  if (rank_afresh_for_testing_) {
    return RankCandidates(query, candidates, limit);
  }
  // The favorites' part is the one the ranker holds when it was made the
  // same time and stands after as many tabs; of it only the favorites that
  // had or have an open tab changed.
  const TextSearchCandidates& kept = text_search_candidates_;
  CandidateRanker::UnchangedRange unchanged;
  // Serial 0 stands for nothing kept. Without this test, an emptied candidate set would match the
  // 0 that Dismiss leaves in ranked_favorites_serial_.
  if (kept.favorites_serial != 0 &&
      kept.favorites_serial == ranked_favorites_serial_ &&
      kept.tab_count == ranked_tab_count_ &&
      candidates.size() >= kept.tab_count + kept.favorite_count) {
    // With 3 tabs and 5 favorites the unchanged range is 3 up to, but not including, 8, and
    // favorite 2 has index 5.
    unchanged.begin = kept.tab_count;
    unchanged.end = kept.tab_count + kept.favorite_count;
    // Both lists are needed: a favorite whose tab has closed is only in the earlier one, and one
    // whose tab has just opened only in the current one.
    for (const std::vector<uint32_t>& open :
         {std::cref(ranked_open_favorites_), std::cref(kept.open_favorites)}) {
      for (uint32_t favorite : open) {
        unchanged.refreshed.push_back(
            static_cast<uint32_t>(kept.tab_count + favorite));
      }
    }
  }
  ranker_.UpdateCandidates(candidates, unchanged);
  // Describes what ranker_ holds from now on, for the comparison in the next call.
  ranked_favorites_serial_ = kept.favorites_serial;
  ranked_tab_count_ = kept.tab_count;
  ranked_open_favorites_ = kept.open_favorites;
  return ranker_.Rank(query, limit);
}

void ShellCommandBarModel::PublishResults(
    const std::vector<ShellCommandResult>& results,
    const CommandBarFavicons& favicons,
    const std::u16string& completion) {
  // Sends the text as typed, untrimmed, next to the rows built from it.
  results_sink_.Run(results, favicons, text_, completion);
}

void ShellCommandBarModel::PublishState(int state, const std::u16string& chip) {
  // Rebuild publishes the state on each keystroke, and only a real change reaches the sink.
  if (state == last_state_ && chip == last_chip_) {
    return;
  }
  last_state_ = state;
  last_chip_ = chip;
  state_sink_.Run(state, chip);
}

void ShellCommandBarModel::EnterSiteSearch(const std::string& keyword) {
  // A closed bar shows nothing, and keeps no site search for its next
  // showing.
  if (!shown_) {
    return;
  }
  ShellCommandBarContext context = context_getter_.Run();
  if (!context.browser) {
    return;
  }
  std::optional<SiteSearchEngine> engine = FindSiteSearchEngine(
      context.browser->profile(), base::UTF8ToUTF16(keyword));
  if (!engine) {
    return;
  }
  // Keeps the keyword and name the lookup returned, not the keyword passed in. The text is then
  // cleared so the site search starts empty.
  site_search_keyword_ = engine->first;
  site_search_name_ = engine->second;
  text_.clear();
  showing_page_address_ = false;
  StopController();
  Rebuild();
}

void ShellCommandBarModel::ShowRowActions(const ShellCommandResult& result) {
  // Row actions open from plain results only, so not from commands, site search or another action
  // list.
  if (!shown_ || last_state_ != kCommandBarStateResults) {
    return;
  }
  ShellCommandBarContext context = context_getter_.Run();
  if (!context.browser) {
    return;
  }
  std::vector<ShellCommandResult> actions =
      BuildRowActions(*this, context, result);
  // A row without actions leaves the list as it is.
  if (actions.empty()) {
    return;
  }
  // Both have to be set before Rebuild, which shows the actions because row_actions_subject_ has a
  // value.
  row_actions_subject_ = result;
  rows_ = std::move(actions);
  Rebuild();
}

std::optional<ShellCommandResult>
ShellCommandBarModel::TakeRowActionsSubject() {
  std::optional<ShellCommandResult> subject = std::move(row_actions_subject_);
  // Moving from an optional leaves it holding a moved-from value, so it needs the explicit reset.
  // Nothing is published here; the shown rows stay until the next rebuild.
  row_actions_subject_.reset();
  rows_.clear();
  return subject;
}

// Leaves one state per call. Leaving row actions keeps the text, so the earlier results return;
// leaving site search clears it. In other states nothing happens.
void ShellCommandBarModel::GoBack() {
  if (row_actions_subject_) {
    row_actions_subject_.reset();
    rows_.clear();
    Rebuild();
  } else if (site_search_on()) {
    site_search_keyword_.clear();
    site_search_name_.clear();
    text_.clear();
    typed_text_tracker_.Reset();
    Rebuild();
  }
}

// Clears the text and may_remember_, so RecordChoice has to run before it. With shown_ false, late
// controller results are ignored too.
void ShellCommandBarModel::Dismiss() {
  text_.clear();
  shown_ = false;
  may_remember_ = false;
  row_actions_subject_.reset();
  rows_.clear();
  site_search_keyword_.clear();
  site_search_name_.clear();
  text_search_candidates_ = {};
  // The ranker and its serial are cleared together. With the old serial left, the next ranking
  // could claim an unchanged range that the ranker no longer holds.
  ranker_.Clear();
  ranked_favorites_serial_ = 0;
  ranked_open_favorites_.clear();
  StopController();
}

void ShellCommandBarModel::RecordChoice(const ShellCommandResult& result) {
  if (!shown_ || !may_remember_) {
    return;
  }
  ShellCommandBarContext context = context_getter_.Run();
  if (!context.browser) {
    return;
  }
  // Recorded under the text the search looked up.
  RecordCommandBarChoice(context.browser->profile(), QueryText(text_),
                         CommandBarChoiceKey(result));
}

void ShellCommandBarModel::ObserveProfile(Profile* profile) {
  history_observer_.Observe(profile);
}

// Has to run before the profile is destroyed, because the observer and the controller both refer
// to it.
void ShellCommandBarModel::ForgetProfile(Profile* profile) {
  history_observer_.Forget(profile);
  if (controller_ && controller_profile_ == profile) {
    DestroyController();
  }
}

void ShellCommandBarModel::OnHistoryServiceGone(Profile* profile) {
  // The controller's providers reach the profile's services; a profile that
  // is going away takes the controller with it.
  if (controller_ && controller_profile_ == profile) {
    // The observer has already dropped the service by now. If the profile lives on, the next
    // ordinary query makes a new controller.
    DestroyController();
  }
}

void ShellCommandBarModel::OnResultChanged(AutocompleteController* controller,
                                           bool default_match_changed) {
  // While row actions are open, new autocomplete results must not replace them; leaving the
  // actions rebuilds with whatever the controller has by then.
  if (starting_controller_ || !shown_ || row_actions_subject_) {
    return;
  }
  Rebuild();
}

const AutocompleteController* ShellCommandBarModel::ControllerFor(
    const Profile* profile) const {
  // Gives null for another profile's controller, so results of one profile are not shown for
  // another.
  return controller_ && controller_profile_ == profile ? controller_.get()
                                                       : nullptr;
}

LibraryModel* ShellCommandBarModel::library() const {
  return library_for_testing_ ? library_for_testing_ : LibraryModel::Get();
}

DeviceTabs* ShellCommandBarModel::device_tabs() const {
  // Once a test sets its own library, its device tabs are used even when null, so the global
  // instance is not reached.
  if (library_for_testing_) {
    return device_tabs_for_testing_;
  }
  return DeviceTabs::Get();
}

void ShellCommandBarModel::StopController() {
  if (controller_) {
    controller_->Stop(AutocompleteStopReason::kClobbered);
  }
}

void ShellCommandBarModel::DestroyController() {
  // The observation unregisters from the controller and therefore has to end while the controller
  // still exists.
  controller_observation_.Reset();
  controller_.reset();
  controller_profile_ = nullptr;
}

}  // namespace halvex
