#include "halvex/browser/ui/webui/import/import_data_page_handler.h"

#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/files/file_util.h"
#include "base/strings/string_number_conversions.h"
#include "base/strings/utf_string_conversions.h"
#include "base/task/sequenced_task_runner.h"
#include "base/task/thread_pool/thread_pool_instance.h"
#include "base/test/bind.h"
#include "base/test/scoped_command_line.h"
#include "base/test/test_future.h"
#include "chrome/browser/browser_process.h"
#include "chrome/browser/platform_util.h"
#include "chrome/browser/profiles/profile.h"
#include "chrome/browser/profiles/profile_manager.h"
#include "chrome/test/base/scripted_select_file_dialog.h"
#include "chrome/test/base/testing_browser_process.h"
#include "components/prefs/pref_service.h"
#include "content/public/browser/web_contents.h"
#include "content/public/test/test_page_driver.h"
#include "halvex/browser/core/halvex_prefs.h"
#include "halvex/browser/core/halvex_ui_util.h"
#include "halvex/browser/core/test/scoped_ui_locale.h"
#include "halvex/browser/import/shell_browser_importer.h"
#include "halvex/browser/import/shell_import_sources.h"
#include "halvex/browser/import/test/import_source_tree.h"
#include "halvex/browser/library/library_model.h"
#include "halvex/browser/ui/webui/import/test/recording_import_page.h"
#include "halvex/browser/window/shell_browser_window.h"
#include "halvex/browser/window/shell_empty_tab.h"
#include "halvex/browser/window/shell_import_dialog.h"
#include "halvex/browser/window/shell_window.h"
#include "halvex/browser/window/test/shell_window_test_fixture.h"
#include "mojo/public/cpp/bindings/receiver.h"
#include "mojo/public/cpp/bindings/remote.h"
#include "ui/views/controls/webview/web_view.h"
#include "ui/views/widget/widget.h"
#include "ui/views/widget/widget_delegate.h"
#include "url/gurl.h"

namespace halvex {
namespace {

namespace mojom = import_data::mojom;
using Kind = ShellImportSourceKind;
using test::Entry;
using test::Folder;

using RecordingPage = test::RecordingImportPage;

// Runs a callback on the importer's first progress of a run.
class ProgressHook : public ShellImportObserver {
 public:
  explicit ProgressHook(base::OnceClosure on_first)
      : on_first_(std::move(on_first)) {
    ShellBrowserImporter::Get()->AddObserver(this);
  }
  ~ProgressHook() override {
    ShellBrowserImporter::Get()->RemoveObserver(this);
  }
  void OnImportProgress(const ShellImportProgress& progress) override {
    if (on_first_ && progress.favorites_done > 0) {
      std::move(on_first_).Run();
    }
  }
  void OnImportDone(const ShellImportResult& result) override {}

 private:
  base::OnceClosure on_first_;
};

const mojom::Source* Listed(const mojom::State& state, mojom::SourceKind kind) {
  for (const mojom::SourcePtr& source : state.sources) {
    if (source->kind == kind) {
      return source.get();
    }
  }
  return nullptr;
}

bool IsEmpty(const mojom::Inspection& inspection) {
  return inspection.favorites == 0 && inspection.folders == 0 &&
         inspection.history == 0 && !inspection.history_unreadable &&
         inspection.message.empty() && inspection.detail.empty() &&
         inspection.file_name.empty();
}

// Runs `task` after everything already posted (the messages already sent
// on the pipes) and before what those post in turn.
void PostAfterSent(base::OnceClosure task) {
  base::SequencedTaskRunner::GetCurrentDefault()->PostTask(FROM_HERE,
                                                           std::move(task));
}

// |count| favorites in folders of 9, a queue of count * 10 / 9 positions.
std::vector<ShellImportNode> Favorites(int count) {
  std::vector<ShellImportNode> folders;
  for (int f = 0; f * 9 < count; ++f) {
    std::vector<ShellImportNode> children;
    for (int e = f * 9; e < std::min(count, f * 9 + 9); ++e) {
      children.push_back(
          Entry(u"E" + base::NumberToString16(e),
                "https://e" + base::NumberToString(e) + ".example/"));
    }
    folders.push_back(
        Folder(u"F" + base::NumberToString16(f), std::move(children)));
  }
  return folders;
}

class ImportDataPageHandlerTest : public ShellWindowTestBase {
 protected:
  void SetUp() override {
    ShellWindowTestBase::SetUp();
    if (!g_browser_process) {
      process_.emplace();
    }
    TestingBrowserProcess::GetGlobal()->SetProfileManager(
        std::make_unique<ProfileManager>(temp_.GetPath()));
    test::ScopedUiLocale::UseOnCurrentProcess("en-US");
    const base::FilePath root = temp_.GetPath().Append("home");
    ASSERT_TRUE(base::CreateDirectory(root));
    command_line_.GetProcessCommandLine()->AppendSwitchPath(
        switches::kHalvexImportRootForTesting, root);
    tree_ = std::make_unique<test::ImportSourceTree>(root);
    // Chrome with two profiles (Default "Home" with 20 favorites and 30
    // history rows, Profile 1 "Work"), Edge with one, Safari.
    test::ChromiumRoots roots;
    roots.bookmark_bar = Favorites(20);
    ASSERT_TRUE(tree_->AddChromiumProfile(Kind::kChrome, "Default"));
    ASSERT_TRUE(tree_->WriteChromiumBookmarks(Kind::kChrome, "Default", roots));
    ASSERT_TRUE(tree_->WriteChromiumHistory(
        Kind::kChrome, "Default", test::MakeHistory(30, 2, base::Time::Now())));
    ASSERT_TRUE(tree_->AddChromiumProfile(Kind::kChrome, "Profile 1"));
    ASSERT_TRUE(
        tree_->WriteLocalState(Kind::kChrome, "Default",
                               {{"Default", "Home"}, {"Profile 1", "Work"}}));
    ASSERT_TRUE(tree_->AddChromiumProfile(Kind::kEdge, "Default"));
    ASSERT_TRUE(tree_->AddSafari());

    LibraryModel::SetForTesting(&library());
    work_ = library().CreateSpace(
        u"work", profile()->GetPath().BaseName().value(), "", "amber");
    plain_ = library().CreateSpace(
        u"  ", profile()->GetPath().BaseName().value(), "", "");
    adapter_ = CreateAdapter(nullptr, work_);
    EnsureShellEmptyTab(adapter_->browser(), false);
    tab_contents_ = AddTab(adapter_, GURL("chrome://import/"), work_);
    RunUntilIdle();
    importer()->ResetForTesting();
  }

  void TearDown() override {
    handler_.reset();
    card_widget_.reset();
    card_delegate_.reset();
    importer()->ResetForTesting();
    RunUntilIdle();
    LibraryModel::SetForTesting(nullptr);
    ShellWindowTestBase::TearDown();
    if (g_browser_process) {
      test::ScopedUiLocale::UseOnCurrentProcess("en-US");
      TestingBrowserProcess::GetGlobal()->SetProfileManager(nullptr);
    }
    process_.reset();
  }

  ShellBrowserImporter* importer() { return ShellBrowserImporter::Get(); }
  ShellWindow* window() { return adapter_->GetShellWindow(); }

  // The handler for `contents` over fresh pipes (a page load or reload).
  void MakeHandler(content::WebContents* contents) {
    handler_.reset();
    page_ = std::make_unique<RecordingPage>();
    page_receiver_ = std::make_unique<mojo::Receiver<mojom::Page>>(page_.get());
    remote_.reset();
    handler_ = std::make_unique<ImportDataPageHandler>(
        contents, page_receiver_->BindNewPipeAndPassRemote(),
        remote_.BindNewPipeAndPassReceiver());
  }

  // A card over the test's window that counts its close requests; the page
  // runs in its web view. Shown in a child widget of the window when asked.
  content::WebContents* MakeCard(bool in_widget) {
    auto card = std::make_unique<ShellImportCard>(
        profile(), window(), base::BindLambdaForTesting([this] {
          ++closes_;
          if (close_action_) {
            close_action_();
          }
        }));
    card_ = card.get();
    if (in_widget) {
      ShowCardInWidget(std::move(card));
    } else {
      loose_card_ = std::move(card);
    }
    return card_->web_view()->GetWebContents();
  }
  void ShowCardInWidget(std::unique_ptr<ShellImportCard> card) {
    card_delegate_ = std::make_unique<views::WidgetDelegate>();
    card_delegate_->SetContentsView(std::move(card));
    card_widget_ = std::make_unique<views::Widget>();
    views::Widget::InitParams params(
        views::Widget::InitParams::CLIENT_OWNS_WIDGET,
        views::Widget::InitParams::TYPE_POPUP);
    params.parent = window()->widget();
    params.delegate = card_delegate_.get();
    card_widget_->Init(std::move(params));
  }

  mojom::StatePtr State() {
    base::test::TestFuture<mojom::StatePtr> state;
    remote_->GetState(state.GetCallback());
    return state.Take();
  }
  mojom::InspectionPtr Inspect(mojom::SourceKind kind,
                               const std::string& profile) {
    base::test::TestFuture<mojom::InspectionPtr> inspection;
    remote_->Inspect(kind, profile, inspection.GetCallback());
    return inspection.Take();
  }
  // Runs an import to its end; the label it was recorded under, or
  // nothing when it did not start.
  std::optional<std::string> ImportLabel(mojom::SourceKind kind,
                                         const std::string& profile,
                                         const std::string& space) {
    remote_->StartImport(kind, profile, true, false, space);
    RunUntilIdle();
    if (!importer()->result()) {
      return std::nullopt;
    }
    return base::UTF16ToUTF8(importer()->result()->label);
  }
  base::FilePath WriteHtml(const std::string& name, int favorites) {
    const base::FilePath path = temp_.GetPath().Append(name);
    EXPECT_TRUE(
        base::WriteFile(path, test::HtmlBookmarksText(Favorites(favorites))));
    return path;
  }

  std::optional<ScopedTestingBrowserProcess> process_;
  base::test::ScopedCommandLine command_line_;
  std::unique_ptr<test::ImportSourceTree> tree_;
  std::string work_;
  std::string plain_;
  ShellBrowserWindow* adapter_ = nullptr;
  content::WebContents* tab_contents_ = nullptr;
  ShellImportCard* card_ = nullptr;
  std::unique_ptr<ShellImportCard> loose_card_;
  std::unique_ptr<views::WidgetDelegate> card_delegate_;
  std::unique_ptr<views::Widget> card_widget_;
  int closes_ = 0;
  std::function<void()> close_action_;
  std::unique_ptr<RecordingPage> page_;
  std::unique_ptr<mojo::Receiver<mojom::Page>> page_receiver_;
  mojo::Remote<mojom::PageHandler> remote_;
  std::unique_ptr<ImportDataPageHandler> handler_;
};

// The sources in listing order with their profiles, every space with its
// letter and light colour, and the space of the card's window.
TEST_F(ImportDataPageHandlerTest, StateListsSourcesAndSpaces) {
  MakeHandler(MakeCard(/*in_widget=*/false));
  mojom::StatePtr state = State();
  ASSERT_EQ(3u, state->sources.size());
  const mojom::Source* chrome = Listed(*state, mojom::SourceKind::kChrome);
  const mojom::Source* edge = Listed(*state, mojom::SourceKind::kEdge);
  const mojom::Source* safari = Listed(*state, mojom::SourceKind::kSafari);
  ASSERT_TRUE(chrome && edge && safari);
  EXPECT_EQ("Chrome", chrome->name);
  ASSERT_EQ(2u, chrome->profiles.size());
  EXPECT_EQ("Default", chrome->profiles[0]->path);
  EXPECT_EQ("Home", chrome->profiles[0]->name);
  EXPECT_EQ("Profile 1", chrome->profiles[1]->path);
  EXPECT_EQ(1u, edge->profiles.size());
  EXPECT_TRUE(safari->profiles.empty());
  EXPECT_FALSE(safari->access_denied);
  // In the order of the listing itself.
  const std::vector<ShellImportSource> listed = ListImportSources();
  ASSERT_EQ(listed.size(), state->sources.size());
  for (size_t i = 0; i < listed.size(); ++i) {
    EXPECT_EQ(listed[i].kind, static_cast<int32_t>(state->sources[i]->kind));
  }

  ASSERT_EQ(library().spaces().size(), state->spaces.size());
  const ArgbColor amber = kSpaceColors[0].light_argb;
  char amber_text[8];
  snprintf(amber_text, sizeof(amber_text), "#%02x%02x%02x",
           (amber >> 16) & 0xff, (amber >> 8) & 0xff, amber & 0xff);
  for (size_t i = 0; i < state->spaces.size(); ++i) {
    const mojom::Space& space = *state->spaces[i];
    EXPECT_EQ(library().spaces()[i].id, space.id);
    if (space.id == work_) {
      EXPECT_EQ("work", space.name);
      EXPECT_EQ("W", space.letter);
      EXPECT_EQ(amber_text, space.color);
    } else if (space.id == plain_) {
      EXPECT_EQ("", space.letter);
      EXPECT_EQ("#0a84ff", space.color);
    }
  }
  EXPECT_EQ(work_, state->current_space_id);
  EXPECT_FALSE(state->progress);
  EXPECT_FALSE(state->result);

  // In an ordinary tab there is no card and so no current space.
  MakeHandler(tab_contents_);
  EXPECT_EQ("", State()->current_space_id);
}

// Safari's data without Full Disk Access is listed as denied.
TEST_F(ImportDataPageHandlerTest, SafariWithoutAccessIsListedDenied) {
  command_line_.GetProcessCommandLine()->AppendSwitch(
      switches::kHalvexImportSafariDeniedForTesting);
  MakeHandler(tab_contents_);
  mojom::StatePtr state = State();
  ASSERT_EQ(3u, state->sources.size());
  EXPECT_TRUE(Listed(*state, mojom::SourceKind::kSafari)->access_denied);
  EXPECT_FALSE(Listed(*state, mojom::SourceKind::kChrome)->access_denied);
}

// Before an import neither progress nor result; during one progress only
// (the previous result dropped); after it the result only. The page hears
// every progress and the end.
TEST_F(ImportDataPageHandlerTest, StateBeforeDuringAndAfterAnImport) {
  MakeHandler(tab_contents_);
  const base::FilePath file = WriteHtml("big.html", 1800);
  ui::ScopedSelectFileDialogScript script;
  script.ChooseNext(file);
  base::test::TestFuture<bool, mojom::InspectionPtr> chosen;
  remote_->ChooseHtmlFile(chosen.GetCallback());
  ASSERT_TRUE(chosen.Get<0>());
  EXPECT_EQ(1800, chosen.Get<1>()->favorites);

  importer()->FinishForTesting(ShellImportResult());
  EXPECT_TRUE(State()->result);
  page_->results.clear();

  mojom::StatePtr during;
  ProgressHook hook(base::BindLambdaForTesting([&] {
    // Asked in the middle of the run: the listing's reply is queued before
    // the next slice.
    handler_->GetState(base::BindLambdaForTesting(
        [&](mojom::StatePtr state) { during = std::move(state); }));
    base::ThreadPoolInstance::Get()->FlushForTesting();
  }));
  remote_->StartImport(mojom::SourceKind::kHtmlFile, "", true, false, work_);
  RunUntilIdle();
  ASSERT_TRUE(during);
  ASSERT_TRUE(during->progress);
  EXPECT_FALSE(during->result);
  EXPECT_EQ(mojom::SourceKind::kHtmlFile, during->progress->kind);
  EXPECT_EQ("big.html", during->progress->label);
  EXPECT_EQ(1800, during->progress->favorites_total);
  EXPECT_GT(during->progress->favorites_done, 0);
  EXPECT_LT(during->progress->favorites_done, 1800);

  mojom::StatePtr after = State();
  EXPECT_FALSE(after->progress);
  ASSERT_TRUE(after->result);
  EXPECT_EQ("big.html", after->result->label);
  EXPECT_EQ(1800, after->result->favorites);
  EXPECT_EQ(200, after->result->folders);
  EXPECT_EQ("work", after->result->space_name);
  EXPECT_FALSE(after->result->cancelled);

  ASSERT_FALSE(page_->progresses.empty());
  EXPECT_EQ(1800, page_->progresses.back()->favorites_done);
  ASSERT_EQ(1u, page_->results.size());
  EXPECT_EQ(1800, page_->results[0]->favorites);

  // Undoing tells the page again.
  remote_->UndoImport();
  RunUntilIdle();
  ASSERT_EQ(2u, page_->results.size());
  EXPECT_TRUE(page_->results[1]->undone);
}

// What a source holds, read without its rows; errors as the reader's
// texts; the HTML kind before a file was chosen reads nothing.
TEST_F(ImportDataPageHandlerTest, InspectReadsCountsAndErrors) {
  MakeHandler(tab_contents_);
  const struct {
    const char* name;
    mojom::SourceKind kind;
    const char* profile;
    int favorites;
    int history;
    bool error;
  } kCases[] = {
      {"chrome, named profile", mojom::SourceKind::kChrome, "Default", 20, 30,
       false},
      {"chrome, first profile", mojom::SourceKind::kChrome, "", 20, 30, false},
      {"chrome, unknown profile", mojom::SourceKind::kChrome, "Nope", 0, 0,
       true},
      {"html before a choice", mojom::SourceKind::kHtmlFile, "", 0, 0, false},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    mojom::InspectionPtr inspection = Inspect(c.kind, c.profile);
    EXPECT_EQ(c.favorites, inspection->favorites);
    EXPECT_EQ(c.history, inspection->history);
    EXPECT_EQ(c.error, !inspection->message.empty());
    if (c.kind == mojom::SourceKind::kHtmlFile) {
      EXPECT_TRUE(IsEmpty(*inspection));
    }
  }
  EXPECT_EQ("This profile's data could not be found.",
            Inspect(mojom::SourceKind::kChrome, "Nope")->message);
  // A 10 MB folder name is looked for like any other and not found.
  EXPECT_EQ(
      "This profile's data could not be found.",
      Inspect(mojom::SourceKind::kChrome, std::string(10 << 20, 'p'))->message);
}

// The chooser: what it is asked, a choice read and kept, a cancel that
// keeps the earlier choice, a chosen file gone before it is read.
TEST_F(ImportDataPageHandlerTest, ChooserScripts) {
  MakeHandler(MakeCard(/*in_widget=*/true));
  const base::FilePath file = WriteHtml("bookmarks.html", 12);
  const base::FilePath other = WriteHtml("other.htm", 3);
  ui::ScopedSelectFileDialogScript script;
  script.ChooseNext(file);
  script.CancelNext();
  script.ChooseNext(other);

  base::test::TestFuture<bool, mojom::InspectionPtr> first;
  remote_->ChooseHtmlFile(first.GetCallback());
  ASSERT_TRUE(first.Wait());
  EXPECT_TRUE(first.Get<0>());
  EXPECT_EQ(12, first.Get<1>()->favorites);
  EXPECT_EQ("bookmarks.html", first.Get<1>()->file_name);
  ui::ScriptedSelectFileDialog* dialog = script.dialogs()[0].get();
  EXPECT_EQ(ui::SelectFileDialog::SELECT_OPEN_FILE, dialog->type());
  EXPECT_EQ(u"", dialog->title());
  EXPECT_TRUE(dialog->default_path().empty());
  EXPECT_EQ((std::vector<std::vector<std::string>>{{"html", "htm"}}),
            dialog->file_types().extensions);
  EXPECT_TRUE(dialog->file_types().include_all_files);
  EXPECT_EQ(1, dialog->file_type_index());
  EXPECT_EQ("html", dialog->default_extension());
  EXPECT_EQ(window()->widget()->GetNativeWindow(), dialog->owning_window());

  base::test::TestFuture<bool, mojom::InspectionPtr> cancelled;
  remote_->ChooseHtmlFile(cancelled.GetCallback());
  EXPECT_FALSE(cancelled.Get<0>());
  EXPECT_TRUE(IsEmpty(*cancelled.Get<1>()));
  EXPECT_EQ(file, handler_->html_file());
  EXPECT_EQ(12, Inspect(mojom::SourceKind::kHtmlFile, "")->favorites);

  // The chosen file gone before it is read again: the reader's error, no
  // counts.
  ASSERT_TRUE(base::DeleteFile(file));
  mojom::InspectionPtr gone = Inspect(mojom::SourceKind::kHtmlFile, "");
  EXPECT_FALSE(gone->message.empty());
  EXPECT_EQ(0, gone->favorites);

  // The next choice replaces the file.
  base::test::TestFuture<bool, mojom::InspectionPtr> third;
  remote_->ChooseHtmlFile(third.GetCallback());
  EXPECT_TRUE(third.Get<0>());
  EXPECT_EQ("other.htm", third.Get<1>()->file_name);
  EXPECT_EQ(other, handler_->html_file());
}

// A second request while the chooser is open is answered at once with
// nothing; the first still gets the chooser's answer.
TEST_F(ImportDataPageHandlerTest, TwoChoosersAtOnce) {
  MakeHandler(tab_contents_);
  const base::FilePath file = WriteHtml("bookmarks.html", 4);
  ui::ScopedSelectFileDialogScript script;  // No step: the chooser waits.
  base::test::TestFuture<bool, mojom::InspectionPtr> first;
  base::test::TestFuture<bool, mojom::InspectionPtr> second;
  remote_->ChooseHtmlFile(first.GetCallback());
  RunUntilIdle();
  remote_->ChooseHtmlFile(second.GetCallback());
  RunUntilIdle();
  EXPECT_TRUE(second.IsReady());
  EXPECT_FALSE(second.Get<0>());
  EXPECT_FALSE(first.IsReady());
  EXPECT_EQ(1u, script.dialogs().size());
  script.last()->Choose(file);
  EXPECT_TRUE(first.Get<0>());
  EXPECT_EQ(4, first.Get<1>()->favorites);
}

// A reply still held when a new chooser opens (the first one ran for no
// window: the page asked before its card was shown) is answered with
// nothing instead of being dropped, and the old chooser's late answer
// reaches nobody.
TEST_F(ImportDataPageHandlerTest, AHeldReplyIsAnsweredWhenReplaced) {
  MakeHandler(MakeCard(/*in_widget=*/false));
  const base::FilePath file = WriteHtml("bookmarks.html", 5);
  ui::ScopedSelectFileDialogScript script;
  base::test::TestFuture<bool, mojom::InspectionPtr> first;
  remote_->ChooseHtmlFile(first.GetCallback());
  RunUntilIdle();
  ASSERT_EQ(1u, script.dialogs().size());
  EXPECT_TRUE(script.dialogs()[0]->IsRunning(nullptr));

  ShowCardInWidget(std::move(loose_card_));
  base::test::TestFuture<bool, mojom::InspectionPtr> second;
  remote_->ChooseHtmlFile(second.GetCallback());
  RunUntilIdle();
  ASSERT_TRUE(first.IsReady());
  EXPECT_FALSE(first.Get<0>());
  EXPECT_TRUE(IsEmpty(*first.Get<1>()));
  ASSERT_EQ(2u, script.dialogs().size());
  EXPECT_EQ(window()->widget()->GetNativeWindow(),
            script.dialogs()[1]->owning_window());

  script.dialogs()[0]->Choose(WriteHtml("late.html", 1));
  EXPECT_EQ(0, script.dialogs()[0]->answers());
  script.dialogs()[1]->Choose(file);
  EXPECT_TRUE(second.Get<0>());
  EXPECT_EQ(5, second.Get<1>()->favorites);
  EXPECT_EQ(file, handler_->html_file());
}

// Which requests start an import, and under which label, in both
// languages.
TEST_F(ImportDataPageHandlerTest, StartImportChecksAndLabels) {
  MakeHandler(tab_contents_);
  // Before any listing nothing is known.
  EXPECT_EQ(std::nullopt,
            ImportLabel(mojom::SourceKind::kChrome, "Default", work_));
  State();
  const struct {
    const char* name;
    const char* locale;
    mojom::SourceKind kind;
    std::string profile;
    std::string space;
    std::optional<std::string> label;
  } kCases[] = {
      {"second profile", "en-US", mojom::SourceKind::kChrome, "Profile 1",
       work_, "Chrome (Work)"},
      {"second profile, Chinese", "zh-CN", mojom::SourceKind::kChrome,
       "Profile 1", work_, "Chrome（Work）"},
      {"first profile", "en-US", mojom::SourceKind::kChrome, "Default", work_,
       "Chrome (Home)"},
      {"one profile: bare name", "en-US", mojom::SourceKind::kEdge, "Default",
       work_, "Edge"},
      {"unlisted folder", "en-US", mojom::SourceKind::kChrome, "Profile 9",
       work_, std::nullopt},
      {"folder differing in case", "en-US", mojom::SourceKind::kChrome,
       "default", work_, std::nullopt},
      {"safari, any profile text", "en-US", mojom::SourceKind::kSafari,
       "whatever", work_, "Safari"},
      {"no such space", "en-US", mojom::SourceKind::kChrome, "Default",
       "sp_gone", std::nullopt},
      {"html without a file", "en-US", mojom::SourceKind::kHtmlFile, "", work_,
       std::nullopt},
      {"10 MB profile", "en-US", mojom::SourceKind::kChrome,
       std::string(10 << 20, 'a'), work_, std::nullopt},
      {"10 MB space id", "en-US", mojom::SourceKind::kChrome, "Default",
       std::string(10 << 20, 'a'), std::nullopt},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    test::ScopedUiLocale::UseOnCurrentProcess(c.locale);
    importer()->ResetForTesting();
    EXPECT_EQ(c.label, ImportLabel(c.kind, c.profile, c.space));
  }
  test::ScopedUiLocale::UseOnCurrentProcess("en-US");
}

// The profile that receives an import: the loaded profile of the space's
// local profile, else the page's own.
TEST_F(ImportDataPageHandlerTest, ImportGoesToTheSpacesLoadedProfile) {
  ProfileManager* manager = g_browser_process->profile_manager();
  Profile* other =
      manager->GetProfile(manager->user_data_dir().Append("Other"));
  ASSERT_TRUE(other);
  const std::string other_space =
      library().CreateSpace(u"Other", "Other", "", "");
  const std::string unloaded_space =
      library().CreateSpace(u"Later", "Profile 7", "", "");
  MakeHandler(tab_contents_);
  State();
  const struct {
    const char* name;
    std::string space;
    Profile* receiver;
  } kCases[] = {
      {"loaded profile", other_space, other},
      {"profile not loaded", unloaded_space, profile()},
      {"the page's own", work_, profile()},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    importer()->ResetForTesting();
    for (Profile* p : {other, profile()}) {
      p->GetPrefs()->ClearPref(prefs::kImportLast);
    }
    ASSERT_TRUE(ImportLabel(mojom::SourceKind::kChrome, "Default", c.space));
    for (Profile* p : {other, profile()}) {
      EXPECT_EQ(p == c.receiver,
                !p->GetPrefs()->GetDict(prefs::kImportLast).empty());
    }
  }
}

// Close drops a kept result and closes the hosting card; ShowSpaceAndClose
// also switches the card's window to the import's space. Without a card
// nothing closes.
TEST_F(ImportDataPageHandlerTest, CloseAndShowSpaceWithAndWithoutACard) {
  ShellImportResult kept;
  kept.space_id = plain_;
  const struct {
    const char* name;
    bool card;
    bool show_space;
    bool result;
    int closes;
    std::string active_space;
  } kCases[] = {
      {"close, card", true, false, true, 1, work_},
      {"show space, card", true, true, true, 1, plain_},
      {"show space, no result", true, true, false, 1, work_},
      {"close, no card", false, false, true, 0, work_},
      {"show space, no card", false, true, true, 0, work_},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    window()->SwitchToSpace(work_);
    RunUntilIdle();
    closes_ = 0;
    importer()->ResetForTesting();
    if (c.result) {
      importer()->FinishForTesting(kept);
    }
    MakeHandler(c.card ? MakeCard(false) : tab_contents_);
    if (c.show_space) {
      remote_->ShowSpaceAndClose();
    } else {
      remote_->Close();
    }
    RunUntilIdle();
    EXPECT_EQ(c.closes, closes_);
    EXPECT_FALSE(importer()->result());
    EXPECT_EQ(c.active_space, window()->GetActiveSpaceId());
    handler_.reset();
    loose_card_.reset();
  }
}

// A running import goes on when the page closes; it ends with the notice
// instead of a page event.
TEST_F(ImportDataPageHandlerTest, CloseDuringAnImportLetsItFinish) {
  MakeHandler(MakeCard(false));
  State();
  // The card goes as the window closes it: after the call returns.
  close_action_ = [this] {
    PostAfterSent(base::BindLambdaForTesting([this] {
      handler_.reset();
      loose_card_.reset();
    }));
  };
  remote_->StartImport(mojom::SourceKind::kChrome, "Default", true, true,
                       work_);
  remote_->Close();
  RunUntilIdle();
  EXPECT_EQ(1, closes_);
  EXPECT_FALSE(handler_);
  ASSERT_TRUE(importer()->result());
  EXPECT_EQ(20, importer()->result()->favorites);
  EXPECT_EQ(30, importer()->result()->history);
  EXPECT_TRUE(page_->results.empty());
}

TEST_F(ImportDataPageHandlerTest, FullDiskAccessOpensTheSystemPane) {
  MakeHandler(tab_contents_);
  platform_util::TakeOpenedExternalForTesting();
  remote_->OpenFullDiskAccessSettings();
  RunUntilIdle();
  EXPECT_EQ(
      (std::vector<GURL>{GURL("x-apple.systempreferences:com.apple.preference."
                              "security?Privacy_AllFiles")}),
      platform_util::TakeOpenedExternalForTesting());
}

// A page that reloads while a reply is on its way hears nothing more from
// the old handler; only the new handler observes the importer.
TEST_F(ImportDataPageHandlerTest, AReloadDropsLateReplies) {
  MakeHandler(tab_contents_);
  const base::FilePath file = WriteHtml("bookmarks.html", 3);
  {
    // During GetState and Inspect.
    bool answered = false;
    remote_->GetState(
        base::BindLambdaForTesting([&](mojom::StatePtr) { answered = true; }));
    remote_->Inspect(mojom::SourceKind::kChrome, "Default",
                     base::BindLambdaForTesting(
                         [&](mojom::InspectionPtr) { answered = true; }));
    PostAfterSent(
        base::BindLambdaForTesting([&] { MakeHandler(tab_contents_); }));
    RunUntilIdle();
    EXPECT_FALSE(answered);
  }
  {
    // During the chooser: it is told its listener went.
    ui::ScopedSelectFileDialogScript script;
    bool answered = false;
    remote_->ChooseHtmlFile(base::BindLambdaForTesting(
        [&](bool, mojom::InspectionPtr) { answered = true; }));
    RunUntilIdle();
    ASSERT_EQ(1u, script.dialogs().size());
    MakeHandler(tab_contents_);
    script.last()->Choose(file);
    RunUntilIdle();
    EXPECT_EQ(0, script.last()->answers());
    EXPECT_FALSE(answered);
    EXPECT_TRUE(handler_->html_file().empty());
  }
  {
    // During an import: the new page follows it, the old one hears nothing.
    State();
    remote_->StartImport(mojom::SourceKind::kChrome, "Default", true, false,
                         work_);
    std::unique_ptr<RecordingPage> old_page;
    std::unique_ptr<mojo::Receiver<mojom::Page>> old_receiver;
    PostAfterSent(base::BindLambdaForTesting([&] {
      old_page = std::move(page_);
      old_receiver = std::move(page_receiver_);
      MakeHandler(tab_contents_);
    }));
    RunUntilIdle();
    ASSERT_TRUE(old_page);
    EXPECT_TRUE(old_page->results.empty());
    ASSERT_EQ(1u, page_->results.size());
    EXPECT_EQ(20, page_->results[0]->favorites);
  }
}

// Messages the bindings refuse never reach the handler: the pipe closes
// and no import starts.
TEST_F(ImportDataPageHandlerTest, RejectsSourceKindsOutOfRange) {
  const struct {
    const char* name;
    uint32_t kind;
    bool accepted;
  } kCases[] = {
      {"chrome", 0, true},
      {"html file", 4, true},
      {"five", 5, false},
      {"minus one", 0xffffffff, false},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    importer()->ResetForTesting();
    mojo::MessagePipe pipe;
    RecordingPage page;
    mojo::Receiver<mojom::Page> page_receiver(&page);
    ImportDataPageHandler handler(
        tab_contents_, page_receiver.BindNewPipeAndPassRemote(),
        mojo::PendingReceiver<mojom::PageHandler>(std::move(pipe.handle1)));
    mojom::internal::PageHandler_Inspect_Params params;
    params.kind = mojom::SourceKind::kChrome;
    params.profile = "Default";
    mojo::Message message =
        mojo::internal::EncodeBody(1, mojo::kMessageExpectsResponse, 1, params);
    // The kind is the body's first field, after the 24-byte message header
    // and the struct's 8-byte header.
    std::memcpy(message.bytes().data() + 32, &c.kind, sizeof(c.kind));
    ASSERT_TRUE(content::TestPageDriver::SendRaw(pipe.handle0,
                                                 std::move(message.bytes()),
                                                 std::move(message.handles())));
    RunUntilIdle();
    EXPECT_EQ(!c.accepted, pipe.handle0.peer_closed());
  }
}

}  // namespace
}  // namespace halvex
