// A command bar model over a real profile folder (history file, search
// engines, library), with its context built by the test and its two sinks
// recorded.
#ifndef HALVEX_BROWSER_WINDOW_TEST_COMMAND_BAR_TEST_ENVIRONMENT_H_
#define HALVEX_BROWSER_WINDOW_TEST_COMMAND_BAR_TEST_ENVIRONMENT_H_

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/files/file_path.h"
#include "base/time/time.h"
#include "halvex/browser/window/shell_command_bar_model.h"
#include "url/gurl.h"

class Browser;
class Profile;
class TemplateURL;

namespace content {
class WebContents;
}
namespace history {
class HistoryService;
}

namespace halvex {

class LibraryModel;

// What the results sink received once.
struct PublishedResults {
  PublishedResults();
  PublishedResults(const PublishedResults&);
  PublishedResults(PublishedResults&&) noexcept;
  ~PublishedResults();

  std::vector<ShellCommandResult> results;
  std::vector<std::string> favicon_keys;
  std::u16string text;
  std::u16string completion;
};

class CommandBarTestEnvironment {
 public:
  // The profile lives in `user_data_dir`/Default; the library in
  // `user_data_dir`. The caller's task environment runs the tasks.
  explicit CommandBarTestEnvironment(const base::FilePath& user_data_dir);
  CommandBarTestEnvironment(const CommandBarTestEnvironment&) = delete;
  CommandBarTestEnvironment& operator=(const CommandBarTestEnvironment&) =
      delete;
  ~CommandBarTestEnvironment();

  ShellCommandBarModel& model() { return *model_; }
  Profile* profile();
  Browser* browser() { return browser_; }
  LibraryModel& library() { return *library_; }
  history::HistoryService* history();

  // The context the getter returns; `browser` null makes the bar idle.
  ShellCommandBarContext context;
  std::vector<PublishedResults> published;
  std::vector<std::pair<int, std::u16string>> states;

  const PublishedResults& last() const { return published.back(); }
  std::vector<std::u16string> LastTitles() const;
  // The last published row whose title is `title`; null when none.
  const ShellCommandResult* FindRow(const std::u16string& title) const;

  // A new browser of `profile`, added to the context's browsers.
  Browser* CreateBrowser(Profile* profile);
  // A tab at the end of `browser` (the context's when null), in `space_id`.
  content::WebContents* AddTab(const std::string& url,
                               const std::u16string& title,
                               const std::string& space_id,
                               bool foreground = false,
                               Browser* browser = nullptr);
  int32_t TabId(content::WebContents* tab);

  // A site search engine (or the default one).
  TemplateURL* AddEngine(const std::u16string& keyword,
                         const std::u16string& name,
                         const std::string& url,
                         bool make_default = false);
  // One visit; `typed` counts the address as typed.
  void AddHistory(const std::string& url,
                  const std::u16string& title,
                  bool typed = false,
                  base::Time time = base::Time());
  // A command choice as the window would build it.
  ShellCommandChoice& AddCommand(const std::string& command,
                                 const std::u16string& title,
                                 std::vector<std::u16string> keywords,
                                 bool page_command = false);

  // Types `text` into a new model over the same context, library and
  // profile, runs the tasks it started and returns what it published last.
  // The model is gone afterwards and nothing it published is kept.
  PublishedResults TypeInNewModel(const std::u16string& text,
                                  int mode = kCommandBarModeSearch);

  // Closes the browsers, the model and the profile, then opens them again
  // over the same folder, as a restart of the browser would. The caller
  // runs the tasks in between.
  void Restart();

 private:
  void Open();
  void Close();
  std::unique_ptr<ShellCommandBarModel> MakeModel();

  base::FilePath user_data_dir_;
  std::unique_ptr<Profile> profile_;
  std::unique_ptr<LibraryModel> library_;
  Browser* browser_ = nullptr;
  std::vector<Browser*> browsers_;
  std::unique_ptr<ShellCommandBarModel> model_;
};

}  // namespace halvex

#endif  // HALVEX_BROWSER_WINDOW_TEST_COMMAND_BAR_TEST_ENVIRONMENT_H_
