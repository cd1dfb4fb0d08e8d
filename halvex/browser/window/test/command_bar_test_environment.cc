/*
 * Runs a command bar model against a real profile, browser and library in a given folder, and
 * records what the model publishes. The model reads the public context through a callback and
 * reports through two more, which append to published and states. Open() builds profile, browser,
 * context and model in that order, and Close() takes them down with the model first and the
 * profile last. The library is made once and outlives both, so Restart() replaces everything but
 * the library and the records.
 */
#include "halvex/browser/window/test/command_bar_test_environment.h"

#include "base/functional/bind.h"
#include "base/logging.h"
#include "base/run_loop.h"
#include "base/strings/utf_string_conversions.h"
#include "chrome/browser/history/history_service_factory.h"
#include "chrome/browser/profiles/profile.h"
#include "chrome/browser/profiles/profile_impl.h"
#include "chrome/browser/search_engines/template_url_service_factory.h"
#include "chrome/browser/ui/browser.h"
#include "chrome/browser/ui/browser_tabstrip.h"
#include "chrome/browser/ui/browser_window.h"
#include "chrome/browser/ui/tabs/tab_strip_model.h"
#include "components/history/core/browser/history_service.h"
#include "components/search_engines/template_url.h"
#include "components/search_engines/template_url_service.h"
#include "content/public/browser/web_contents.h"
#include "halvex/browser/core/tab_identity_data.h"
#include "halvex/browser/library/library_model.h"
#include "halvex/browser/window/shell_command_bar_rows.h"

namespace halvex {

PublishedResults::PublishedResults() = default;
PublishedResults::PublishedResults(const PublishedResults&) = default;
// Being noexcept lets std::vector move the entries instead of copying them when published grows.
PublishedResults::PublishedResults(PublishedResults&&) noexcept = default;
PublishedResults::~PublishedResults() = default;

CommandBarTestEnvironment::CommandBarTestEnvironment(
    const base::FilePath& user_data_dir)
    : user_data_dir_(user_data_dir) {
  library_ = LibraryModel::CreateForTesting(user_data_dir_);
  Open();
}

CommandBarTestEnvironment::~CommandBarTestEnvironment() {
  Close();
  // Runs what closing has posted while the library and the other members still exist.
  base::RunLoop().RunUntilIdle();
}

void CommandBarTestEnvironment::Open() {
  profile_ =
      std::make_unique<ProfileImpl>(user_data_dir_.Append("Default"), "en-US");
  browser_ = CreateBrowser(profile_.get());
  // Clears whatever a test has put there, such as commands or the space id, so these must be set
  // again after Restart(). It also drops the browser list CreateBrowser() has just stored, which
  // is why that is filled in again below.
  context = ShellCommandBarContext();
  context.browser = browser_;
  context.browsers = browsers_;
  model_ = MakeModel();
  model_->ObserveProfile(profile_.get());
  // Search engines load in a task.
  TemplateURLServiceFactory::GetForProfile(profile_.get());
}

std::unique_ptr<ShellCommandBarModel> CommandBarTestEnvironment::MakeModel() {
  auto model = std::make_unique<ShellCommandBarModel>(
      base::BindRepeating(
          [](CommandBarTestEnvironment* env) { return env->context; },
          base::Unretained(this)),
      base::BindRepeating(
          [](CommandBarTestEnvironment* env,
             const std::vector<ShellCommandResult>& results,
             const CommandBarFavicons& favicons, const std::u16string& text,
             const std::u16string& completion) {
            PublishedResults published;
            published.results = results;
            for (const auto& [key, image] : favicons) {
              // Only the keys are kept, not the images.
              published.favicon_keys.push_back(key);
            }
            published.text = text;
            published.completion = completion;
            env->published.push_back(std::move(published));
          },
          base::Unretained(this)),
      base::BindRepeating(
          [](CommandBarTestEnvironment* env, int state,
             const std::u16string& chip) {
            env->states.emplace_back(state, chip);
          },
          base::Unretained(this)));
  model->set_library_for_testing(library_.get());
  return model;
}

// Answers what a newly made model would publish last for the text, leaving no trace in the
// records. With three entries before and two published here, the fifth is returned and the list is
// cut back to three. Anything model_ publishes in the meantime is cut too.
PublishedResults CommandBarTestEnvironment::TypeInNewModel(
    const std::u16string& text,
    int mode) {
  const size_t published_before = published.size();
  const size_t states_before = states.size();
  std::unique_ptr<ShellCommandBarModel> model = MakeModel();
  model->ObserveProfile(profile_.get());
  model->Reset();
  model->UpdateQuery(text, mode, /*composing=*/false);
  base::RunLoop().RunUntilIdle();
  CHECK_GT(published.size(), published_before);
  // Copied before the resize below destroys the entry.
  PublishedResults last_published = published.back();
  model->ForgetProfile(profile_.get());
  model.reset();
  base::RunLoop().RunUntilIdle();
  published.resize(published_before);
  states.resize(states_before);
  return last_published;
}

void CommandBarTestEnvironment::Close() {
  // Makes a second call harmless, as after a test has closed the environment and the destructor
  // does so again.
  if (!profile_) {
    return;
  }
  // The model lets go of the profile and is destroyed before the browsers close, so it does not
  // see their tabs disappear.
  model_->ForgetProfile(profile_.get());
  model_.reset();
  for (Browser* browser : browsers_) {
    browser->window()->Close();
  }
  browsers_.clear();
  browser_ = nullptr;
  context = ShellCommandBarContext();
  profile_.reset();
}

void CommandBarTestEnvironment::Restart() {
  Close();
  // Finishes the old profile's tasks before a new profile opens the same folder.
  base::RunLoop().RunUntilIdle();
  Open();
  base::RunLoop().RunUntilIdle();
}

Profile* CommandBarTestEnvironment::profile() {
  return profile_.get();
}

history::HistoryService* CommandBarTestEnvironment::history() {
  return HistoryServiceFactory::GetForProfile(
      profile_.get(), ServiceAccessType::EXPLICIT_ACCESS);
}

std::vector<std::u16string> CommandBarTestEnvironment::LastTitles() const {
  std::vector<std::u16string> titles;
  if (published.empty()) {
    return titles;
  }
  for (const ShellCommandResult& result : last().results) {
    titles.push_back(result.title);
  }
  return titles;
}

// The first row with the title wins; null means that nothing was published or no title matches.
const ShellCommandResult* CommandBarTestEnvironment::FindRow(
    const std::u16string& title) const {
  if (published.empty()) {
    return nullptr;
  }
  for (const ShellCommandResult& result : last().results) {
    if (result.title == title) {
      return &result;
    }
  }
  return nullptr;
}

Browser* CommandBarTestEnvironment::CreateBrowser(Profile* profile) {
  Browser* browser = Browser::Create(Browser::CreateParams(profile, true));
  browser->window()->Show();
  // Joins the list that Close() goes through. The context's main browser stays the one Open()
  // chose.
  browsers_.push_back(browser);
  context.browsers = browsers_;
  return browser;
}

content::WebContents* CommandBarTestEnvironment::AddTab(
    const std::string& url,
    const std::u16string& title,
    const std::string& space_id,
    bool foreground,
    Browser* browser) {
  content::WebContents* tab =
      chrome::AddTabAt(browser ? browser : browser_, GURL(url), -1, foreground);
  if (!title.empty()) {
    tab->UpdateTitleForEntry(nullptr, title);
  }
  if (!space_id.empty()) {
    SetTabSpaceId(tab, space_id);
  }
  return tab;
}

int32_t CommandBarTestEnvironment::TabId(content::WebContents* tab) {
  return CommandBarTabId(tab);
}

TemplateURL* CommandBarTestEnvironment::AddEngine(const std::u16string& keyword,
                                                  const std::u16string& name,
                                                  const std::string& url,
                                                  bool make_default) {
  TemplateURLService* service =
      TemplateURLServiceFactory::GetForProfile(profile_.get());
  TemplateURLData data;
  data.SetKeyword(keyword);
  data.SetShortName(name);
  data.SetURL(url);
  // The service takes ownership, so the returned pointer is good only as long as this profile, not
  // across Restart().
  TemplateURL* engine = service->Add(std::make_unique<TemplateURL>(data));
  if (make_default) {
    service->SetUserSelectedDefaultSearchProvider(engine);
  }
  return engine;
}

void CommandBarTestEnvironment::AddHistory(const std::string& url,
                                           const std::u16string& title,
                                           bool typed,
                                           base::Time time) {
  history::HistoryAddPageArgs args;
  args.url = GURL(url);
  args.time = time.is_null() ? base::Time::Now() : time;
  args.title = title;
  args.typed = typed;
  history()->AddPage(args);
}

// The reference points into context.commands, so adding another command may invalidate it. The
// active tab's id is copied now and must be set beforehand.
ShellCommandChoice& CommandBarTestEnvironment::AddCommand(
    const std::string& command,
    const std::u16string& title,
    std::vector<std::u16string> keywords,
    bool page_command) {
  ShellCommandChoice& choice = context.commands.emplace_back();
  choice.result.kind = kCommandResultCommand;
  choice.result.title = title;
  choice.result.command = command;
  choice.result.tab_id = context.active_tab_id;
  choice.keywords = std::move(keywords);
  // The title becomes the first keyword: "Copy" with the keyword "duplicate" gives "Copy",
  // "duplicate".
  choice.keywords.insert(choice.keywords.begin(), title);
  choice.page_command = page_command;
  choice.short_title = title;
  return choice;
}

}  // namespace halvex
