// Drives the command bar model with random texts, modes and operations over
// a fixed window: tabs (Chinese titles among them), a box page, favorites in
// two spaces, history, search engines and the real command table. Checks
// that a typed search never shows more than 8 rows, that the state sink
// hears only changes, and that nothing is published while the bar is
// dismissed.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "base/files/scoped_temp_dir.h"
#include "base/functional/bind.h"
#include "base/run_loop.h"
#include "base/task/single_thread_task_executor.h"
#include "base/task/thread_pool/thread_pool_instance.h"
#include "chrome/browser/history/history_service_factory.h"
#include "chrome/browser/profiles/profile_impl.h"
#include "chrome/browser/search_engines/template_url_service_factory.h"
#include "chrome/browser/ui/browser.h"
#include "chrome/browser/ui/browser_tabstrip.h"
#include "chrome/browser/ui/browser_window.h"
#include "components/history/core/browser/history_service.h"
#include "components/search_engines/template_url.h"
#include "components/search_engines/template_url_service.h"
#include "content/public/browser/web_contents.h"
#include "halvex/browser/core/tab_identity_data.h"
#include "halvex/browser/library/library_model.h"
#include "halvex/browser/window/shell_command_bar_model.h"
#include "halvex/browser/window/shell_command_table.h"
#include "halvex/browser/window/shell_text_match.h"

namespace {

using halvex::ShellCommandBarContext;
using halvex::ShellCommandBarModel;
using halvex::ShellCommandResult;

// Ends the process with abort, so a broken rule reaches the fuzzing engine as a crash, with the
// reason on stderr.
void Check(bool condition, const char* what) {
  if (!condition) {
    std::fprintf(stderr, "command bar fuzzer: %s\n", what);
    std::abort();
  }
}

// Holds the fixed browser window and the model under test, and stands in for the model's three
// collaborators: Context supplies what can be searched, OnResults and OnState receive what the
// model publishes. Run turns input bytes into model calls and the two sinks do the checking,
// comparing each publication with the mode, state and dismissal remembered here.
class Environment {
 public:
  Environment() {
    base::ThreadPoolInstance::CreateAndStartWithDefaultParams("fuzz");
    Check(temp_dir_.CreateUniqueTempDir(), "temp dir");
    library_ = halvex::LibraryModel::CreateForTesting(temp_dir_.GetPath());
    profile_ = std::make_unique<ProfileImpl>(
        temp_dir_.GetPath().Append("Default"), "en-US");
    Flush();
    space_ = library_->CreateSpace(u"Work", "Default", "", "blue");
    std::string home = library_->CreateSpace(u"Home", "Default", "", "red");
    library_->AddEntry(space_, u"北京大学", GURL("https://pku.example.cn/"), "",
                       -1);
    library_->AddEntry(home, u"Recipes", GURL("https://food.example/"), "", -1);

    browser_ = Browser::Create(Browser::CreateParams(profile_.get(), true));
    browser_->window()->Show();
    // The two arrays are paired by index. Tab 0 opens in the foreground, tab 1 belongs to the Home
    // space and the others to Work, and tab 4 is also marked as in the box. Tab 3 covers an empty
    // title.
    const char* urls[] = {"https://github.example.com/",
                          "https://news.example/", "chrome://settings/",
                          "about:blank", "https://box.example/"};
    const char16_t* titles[] = {u"Code", u"新闻 today", u"Settings", u"",
                                u"Box page"};
    for (size_t i = 0; i < std::size(urls); ++i) {
      content::WebContents* tab =
          chrome::AddTabAt(browser_, GURL(urls[i]), -1, i == 0);
      tab->UpdateTitleForEntry(nullptr, titles[i]);
      halvex::SetTabSpaceId(tab, i == 1 ? home : space_);
      if (i == 4) {
        halvex::SetTabInBox(tab, true);
      }
    }

    TemplateURLService* engines =
        TemplateURLServiceFactory::GetForProfile(profile_.get());
    AddEngine(engines, u"web", u"Web", "https://web.example/?q={searchTerms}",
              true);
    AddEngine(engines, u"wiki", u"Wiki",
              "https://wiki.example.org/?s={searchTerms}", false);
    // This address has no search terms placeholder and the name is empty; operation 5 in Run asks
    // for site search with this keyword.
    AddEngine(engines, u"noterms", u"", "https://x.example/", false);

    history::HistoryService* history = HistoryServiceFactory::GetForProfile(
        profile_.get(), ServiceAccessType::EXPLICIT_ACCESS);
    // Pages 0, 5, 10 and 15 get the Chinese title, and every third page from 0 to 18 counts as
    // typed, so both kinds occur with and without it.
    for (int i = 0; i < 20; ++i) {
      history::HistoryAddPageArgs args;
      args.url = GURL("https://h" + std::to_string(i) + ".example/page");
      args.time = base::Time::Now();
      args.title = i % 5 == 0 ? u"历史 page" : u"History page";
      args.typed = i % 3 == 0;
      history->AddPage(args);
    }
    // Lets the history sequence store the added pages before the model can ask for them.
    Flush();

    halvex::ShellCommandState state;
    state.has_page = true;
    state.has_address = true;
    state.toolbar_adjustable = true;
    // Only Home is listed, since Work is the space the context names as current.
    state.spaces.push_back({home, u"Home"});
    for (const halvex::ShellCommandItem& item :
         halvex::BuildShellCommandItems(state)) {
      halvex::ShellCommandChoice& choice = context_.commands.emplace_back();
      choice.result.kind = halvex::kCommandResultCommand;
      choice.result.title = item.title;
      choice.result.hint = item.hint;
      choice.result.argument = item.space_id;
      choice.result.command = item.command;
      choice.keywords = item.keywords;
      // An item may have no spec, and then it does not count as a page command.
      choice.page_command = item.spec && item.spec->page_command;
      choice.short_title = item.short_title;
    }
    context_.browser = browser_;
    context_.browsers = {browser_};
    context_.space_id = space_;

    // The callbacks hold a bare pointer to this object, which is valid because the one Environment
    // is never deleted.
    model_ = std::make_unique<ShellCommandBarModel>(
        base::BindRepeating(&Environment::Context, base::Unretained(this)),
        base::BindRepeating(&Environment::OnResults, base::Unretained(this)),
        base::BindRepeating(&Environment::OnState, base::Unretained(this)));
    model_->set_library_for_testing(library_.get());
    model_->ObserveProfile(profile_.get());
  }

  // Reads the input as a series of operations: one byte picks the operation, some operations take
  // further bytes, and one last byte decides whether pending tasks run before the next one. The
  // model and the remembered state and chip are put back to their start first, as the Environment
  // outlives each input.
  void Run(const uint8_t* data, size_t size) {
    model_->Reset();
    last_state_ = 0;
    last_chip_.clear();
    dismissed_ = false;
    size_t pos = 0;
    // Reads past the end give 0, so an operation cut short by the end of the input still runs.
    auto next = [&]() -> uint8_t { return pos < size ? data[pos++] : 0; };
    while (pos < size) {
      // The low three bits choose the operation, and typing uses the upper five as options. For
      // example, 0x31 is operation 1 with the small alphabet (0x10), mode 1 (0x31 >> 5) and a
      // false last argument (0x08 is clear).
      uint8_t op = next();
      switch (op % 8) {
        case 0:
        case 1: {
          size_t length = next() % 24;
          std::u16string text;
          for (size_t i = 0; i < length && pos + 1 < size; ++i) {
            text.push_back(static_cast<char16_t>(next() | (next() << 8)));
          }
          // Mostly printable: fold the units into a small alphabet now and
          // then so that texts match rows.
          if (op & 0x10) {
            for (char16_t& c : text) {
              // The remainder picks one of the first 20 units, so 'A' (65) becomes 'w' at index 5
              // and a unit of 8 becomes '>'.
              c = u"gitnews >北京bj.历史 wiki"[c % 20];
            }
          }
          // The mode and the dismissed flag are set before the call because OnResults reads both,
          // and it may run inside UpdateQuery.
          mode_ = (op >> 5) % 3;
          dismissed_ = false;
          model_->UpdateQuery(text, mode_, op & 0x08);
          break;
        }
        case 2:
          // With no rows there is nothing to pick and the remainder would divide by zero; the
          // index byte is then left for the next read.
          if (!last_results_.empty()) {
            model_->RecordChoice(last_results_[next() % last_results_.size()]);
          }
          break;
        case 3:
          model_->GoBack();
          break;
        case 4:
          if (!last_results_.empty()) {
            model_->ShowRowActions(
                last_results_[next() % last_results_.size()]);
          }
          break;
        case 5:
          model_->EnterSiteSearch(next() % 2 ? "wiki" : "noterms");
          break;
        case 6:
          model_->Dismiss();
          // Set after Dismiss returns. From here until the next typed text, any published result
          // fails the check in OnResults, even one caused by going back, row actions or site
          // search.
          dismissed_ = true;
          break;
        case 7:
          model_->Reset();
          // After a reset the next state report is compared with state 0 and no chip.
          last_state_ = 0;
          last_chip_.clear();
          break;
      }
      // Flushing only some of the time lets operations pile up on unfinished work, so late results
      // are tested too.
      if (next() % 4 == 0) {
        Flush();
      }
    }
    // Delivers leftover results while this input's text and mode still apply, not during the next
    // input.
    Flush();
  }

 private:
  static void AddEngine(TemplateURLService* engines,
                        const std::u16string& keyword,
                        const std::u16string& name,
                        const std::string& url,
                        bool make_default) {
    TemplateURLData data;
    data.SetKeyword(keyword);
    data.SetShortName(name);
    data.SetURL(url);
    TemplateURL* engine = engines->Add(std::make_unique<TemplateURL>(data));
    if (make_default) {
      engines->SetUserSelectedDefaultSearchProvider(engine);
    }
  }

  // Runs the main thread's tasks and the history sequence's until both rest.
  void Flush() {
    // One pass is not enough when a history reply starts more work on the main thread, which may
    // query history again; the number of rounds is fixed at three.
    for (int i = 0; i < 3; ++i) {
      base::RunLoop().RunUntilIdle();
      if (history::HistoryService* history =
              HistoryServiceFactory::GetForProfile(
                  profile_.get(), ServiceAccessType::EXPLICIT_ACCESS)) {
        base::RunLoop loop;
        history->FlushForTesting(loop.QuitClosure());
        loop.Run();
      }
    }
    base::RunLoop().RunUntilIdle();
  }

  ShellCommandBarContext Context() { return context_; }

  void OnResults(const std::vector<ShellCommandResult>& results,
                 const halvex::CommandBarFavicons& favicons,
                 const std::u16string& text,
                 const std::u16string& completion) {
    Check(!dismissed_, "published while dismissed");
    // Results computed for an older text fail here if they arrive after the text has changed.
    Check(text == model_->text(), "published text is not the model's");
    // The row limit applies only to the results state with a text that is not blank, outside
    // address editing. A text of spaces trims to nothing and is exempt.
    bool typed_search =
        model_->last_state() == halvex::kCommandBarStateResults &&
        !halvex::TrimMatchWhitespace(text).empty() &&
        mode_ != halvex::kCommandBarModeEditAddress;
    if (typed_search) {
      Check(results.size() <= 8, "more than 8 rows for a typed text");
    }
    last_results_ = results;
  }

  void OnState(int state, const std::u16string& chip) {
    // A change in either value is enough: the same state with a new chip passes, while repeating
    // both aborts.
    Check(state != last_state_ || chip != last_chip_,
          "state sink told of no change");
    last_state_ = state;
    last_chip_ = chip;
  }

  // Declared first so that it exists before the constructor body runs its first RunLoop.
  base::SingleThreadTaskExecutor executor_;
  base::ScopedTempDir temp_dir_;
  std::unique_ptr<halvex::LibraryModel> library_;
  std::unique_ptr<Profile> profile_;
  Browser* browser_ = nullptr;
  std::string space_;
  ShellCommandBarContext context_;
  std::unique_ptr<ShellCommandBarModel> model_;
  std::vector<ShellCommandResult> last_results_;
  int last_state_ = 0;
  std::u16string last_chip_;
  int mode_ = 0;
  bool dismissed_ = false;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Built once and kept: the window the texts are typed into.
  static Environment* environment = new Environment();
  environment->Run(data, size);
  return 0;
}
