// The import page end to end in a real shell window: the card the window
// shows hosts the page's controller, the page's calls import a source into
// the window's space, and with the card gone the next import is announced
// in every main window.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/files/file_util.h"
#include "base/strings/utf_string_conversions.h"
#include "base/test/scoped_command_line.h"
#include "base/test/test_future.h"
#include "chrome/browser/history/history_service_factory.h"
#include "chrome/browser/ui/webui/chrome_web_ui_configs.h"
#include "components/history/core/browser/history_service.h"
#include "components/keyed_service/core/service_access_type.h"
#include "content/public/browser/render_frame_host.h"
#include "content/public/browser/web_contents.h"
#include "content/public/browser/web_ui.h"
#include "content/public/browser/webui_config_map.h"
#include "content/public/test/test_page_driver.h"
#include "gmock/gmock.h"
#include "gtest/gtest.h"
#include "halvex/browser/core/shell_row.h"
#include "halvex/browser/core/test/scoped_one_window_state.h"
#include "halvex/browser/import/shell_browser_importer.h"
#include "halvex/browser/import/shell_import_sources.h"
#include "halvex/browser/import/test/import_source_tree.h"
#include "halvex/browser/library/library_model.h"
#include "halvex/browser/ui/mac/shell_sidebar_content_mac.h"
#include "halvex/browser/ui/mac/test/scoped_real_shell_mac_views.h"
#include "halvex/browser/ui/mac/test/shell_window_mac_test_views.h"
#include "halvex/browser/ui/webui/import/import_data_ui.h"
#include "halvex/browser/ui/webui/import/test/recording_import_page.h"
#include "halvex/browser/window/shell_browser_window.h"
#include "halvex/browser/window/shell_import_dialog.h"
#include "halvex/browser/window/shell_window.h"
#include "halvex/browser/window/test/shell_window_test_fixture.h"
#include "mac/appkit/ns_window.h"
#include "mac/test/event_generator.h"
#include "mac/test/window_png.h"
#include "mojo/public/cpp/bindings/receiver.h"
#include "mojo/public/cpp/bindings/remote.h"
#include "ui/views/controls/webview/web_view.h"
#include "ui/views/widget/widget.h"

namespace halvex {
namespace {

namespace mojom = import_data::mojom;
using Kind = ShellImportSourceKind;
using test::Entry;
using test::Folder;

using RecordingPage = test::RecordingImportPage;

// Builds a whole import in real shell windows, from a made-up browser profile on disk to the
// notice that follows. SetUp writes the profile under a temporary home, points the importer at it
// with a switch and opens two windows on one space. The test then takes the part of the page's
// script: it binds the Mojo factory in the card's frame, asks for a handler and imports through
// it. Most calls only queue work, so RunUntilIdle stands between a call and the checks that depend
// on it. Both windows share one library, which is why both sidebars are read.
class ImportDataWindowTest : public ShellWindowTestBase {
 protected:
  // The order matters: the library must be the global one and the WebUI configs registered before
  // a window opens. The config map is a process-wide singleton, so it is emptied first and does
  // not keep what an earlier test registered.
  void SetUp() override {
    mac::test::ResetAppKitForTesting();
    ShellWindowTestBase::SetUp();
    neighbours_->set_real_import_card(true);
    LibraryModel::SetForTesting(&library());
    content::WebUIConfigMap::GetInstance().ClearForTesting();
    RegisterChromeWebUIConfigs();
    const base::FilePath root = temp_.GetPath().Append("home");
    ASSERT_TRUE(base::CreateDirectory(root));
    command_line_.GetProcessCommandLine()->AppendSwitchPath(
        switches::kHalvexImportRootForTesting, root);
    test::ImportSourceTree tree(root);
    test::ChromiumRoots roots;
    // Three entries on two levels: Paper and Notes inside Reading, Mail beside it. The test later
    // expects 3 favorites, so the folder itself is not counted.
    roots.bookmark_bar = {
        Folder(u"Reading", {Entry(u"Paper", "https://paper.example/"),
                            Entry(u"Notes", "https://notes.example/")}),
        Entry(u"Mail", "https://mail.example/")};
    ASSERT_TRUE(tree.AddChromiumProfile(Kind::kChrome, "Default"));
    ASSERT_TRUE(tree.WriteChromiumBookmarks(Kind::kChrome, "Default", roots));
    ASSERT_TRUE(tree.WriteChromiumHistory(
        Kind::kChrome, "Default", test::MakeHistory(4, 0, base::Time::Now())));
    space_ = library().CreateSpace(
        u"Home", profile()->GetPath().BaseName().value(), "", "");
    library().SetActiveSpace(space_);
    ShellBrowserImporter::Get()->ResetForTesting();
    // Both windows show the same space. Their left edges are 40 and 40 + 60 = 100, so neither
    // hides the other completely. The start.test tab also leaves visits of its own, which the
    // history check has to skip.
    for (int i = 0; i < 2; ++i) {
      adapters_.push_back(CreateAdapter(nullptr, space_));
      AddTab(adapters_.back(), GURL("https://start.test/"), space_);
      ShellWindow* window = adapters_.back()->GetShellWindow();
      window->widget()->SetBounds(gfx::Rect(40 + 60 * i, 60, 1000, 700));
      window->widget()->Show();
    }
    RunUntilIdle();
  }
  // The importer and the global library pointer are reset while the base fixture still stands,
  // since the library belongs to that fixture. The config map and AppKit are reset last, after the
  // windows are gone.
  void TearDown() override {
    ShellBrowserImporter::Get()->ResetForTesting();
    LibraryModel::SetForTesting(nullptr);
    ShellWindowTestBase::TearDown();
    content::WebUIConfigMap::GetInstance().ClearForTesting();
    mac::test::ResetAppKitForTesting();
  }

  // The index must be 0 or 1, as SetUp opens two windows; operator[] does no range check.
  ShellWindow* window(size_t i) { return adapters_[i]->GetShellWindow(); }

  std::vector<std::u16string> SidebarTitles(ShellWindow* window) {
    std::vector<std::u16string> titles;
    for (const ShellRow& row : SidebarContentOf(window)->entryRows()) {
      titles.push_back(row.title);
    }
    return titles;
  }

  ScopedRealShellMacViews real_views_;
  ScopedOneWindowState one_window_{true};
  // Puts the old command line back when the fixture is destroyed, so the import root switch does
  // not reach later tests.
  base::test::ScopedCommandLine command_line_;
  std::string space_;
  // Plain pointers in the order the windows were made; this fixture does not delete them.
  std::vector<ShellBrowserWindow*> adapters_;
};

TEST_F(ImportDataWindowTest, ImportFromTheCardThenANoticeWithoutIt) {
  ShellWindow* first = window(0);
  first->ShowImport();
  RunUntilIdle();
  views::Widget* card_widget = first->import_widget();
  ASSERT_TRUE(card_widget);
  EXPECT_EQ("HalvexImport", card_widget->GetName());
  // The cast is unchecked, so the class name is asserted before a member that belongs to the card
  // is used.
  auto* card = static_cast<ShellImportCard*>(card_widget->GetContentsView());
  ASSERT_STREQ("ShellImportCard", card->GetClassName());
  content::WebContents* contents = card->web_view()->GetWebContents();
  ASSERT_TRUE(contents);
  EXPECT_EQ(card, ShellImportCard::FromWebContents(contents));
  content::RenderFrameHost* frame = contents->GetPrimaryMainFrame();
  ASSERT_TRUE(frame && frame->GetWebUI());
  // A controller type is identified by the address of a static member. Comparing it first is what
  // makes the static_cast below valid.
  ASSERT_EQ(&ImportDataUI::kWebUIControllerType_,
            frame->GetWebUI()->GetController()->GetType());
  auto* controller =
      static_cast<ImportDataUI*>(frame->GetWebUI()->GetController());

  // The page binds its factory and asks for its handler.
  content::TestPageDriver driver(frame);
  mojo::Remote<mojom::PageHandlerFactory> factory =
      driver.BindInterface<mojom::PageHandlerFactory>();
  RecordingPage page;
  mojo::Receiver<mojom::Page> page_receiver(&page);
  mojo::Remote<mojom::PageHandler> handler;
  // The call hands over one end of each of two pipes: the remote end of Page, for browser-to-page
  // calls, and the receiving end of PageHandler. The handler does not exist until the queued call
  // has run, hence the idle run before page_handler() is read.
  factory->CreatePageHandler(page_receiver.BindNewPipeAndPassRemote(),
                             handler.BindNewPipeAndPassReceiver());
  RunUntilIdle();
  ASSERT_TRUE(driver.bound());
  ASSERT_TRUE(controller->page_handler());

  base::test::TestFuture<mojom::StatePtr> state;
  handler->GetState(state.GetCallback());
  ASSERT_TRUE(state.Wait());
  EXPECT_EQ(space_, state.Get()->current_space_id);
  ASSERT_FALSE(state.Get()->sources.empty());
  EXPECT_EQ("Chrome", state.Get()->sources[0]->name);

  handler->StartImport(mojom::SourceKind::kChrome, "Default", true, true,
                       space_);
  RunUntilIdle();
  // One import gives one result. The 4 is the number of history rows SetUp asked MakeHistory for.
  ASSERT_EQ(1u, page.results.size());
  EXPECT_EQ(3, page.results[0]->favorites);
  EXPECT_EQ(4, page.results[0]->history);
  EXPECT_FALSE(page.progresses.empty());
  // No notice while the page follows the import.
  for (size_t i = 0; i < 2; ++i) {
    for (const ShellNotice& notice : window(i)->notices()) {
      EXPECT_NE("shell.import.done", notice.id);
    }
  }
  // Both windows' sidebars show the import folder.
  const std::u16string folder = base::UTF8ToUTF16(page.results[0]->folder_name);
  for (size_t i = 0; i < 2; ++i) {
    EXPECT_THAT(SidebarTitles(window(i)), testing::Contains(folder)) << i;
  }
  // The history rows came as imported ones.
  history::HistoryService* history = HistoryServiceFactory::GetForProfile(
      profile(), ServiceAccessType::EXPLICIT_ACCESS);
  base::test::TestFuture<std::vector<history::VisitRow>> visits;
  history->QueryAllVisits(visits.GetCallback());
  int imported = 0;
  // Get() waits for the query's answer. Visits to start.test come from the tabs SetUp opened and
  // are left out of the count, so 4 imported rows remain.
  for (const history::VisitRow& visit : visits.Get()) {
    if (visit.url.host() != "start.test") {
      EXPECT_EQ(history::SOURCE_FIREFOX_IMPORTED, visit.source) << visit.url;
      ++imported;
    }
  }
  EXPECT_EQ(4, imported);
  NSWindowOf(first)->display();
  mac::test::MaybeWriteWindowPng(NSWindowOf(first), "import_sidebar");

  // The page closes its card: the handler goes with it.
  handler->Close();
  RunUntilIdle();
  EXPECT_FALSE(first->import_widget());
  // Closing the card destroys the handler and with it the far end of this pipe; the idle run above
  // lets the remote notice that.
  EXPECT_FALSE(handler.is_connected());

  // A second import with no page open is announced in every main window.
  ShellBrowserImporter::Get()->Start(profile(), 0, "Default", base::FilePath(),
                                     true, false, space_, u"Chrome");
  RunUntilIdle();
  // This import had history switched off and favorites on, which is why the notice text below
  // speaks of 3 favorites and no history items.
  ASSERT_TRUE(ShellBrowserImporter::Get()->result());
  for (size_t i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    const ShellNotice* done = nullptr;
    for (const ShellNotice& notice : window(i)->notices()) {
      if (notice.id == "shell.import.done") {
        done = &notice;
      }
    }
    ASSERT_TRUE(done);
    EXPECT_EQ(u"Imported 3 favorites from Chrome.", done->text);
    NSWindowOf(window(i))->display();
    mac::test::MaybeWriteWindowPng(
        NSWindowOf(window(i)), i == 0 ? "import_notice" : "import_notice_2");
  }
}

}  // namespace
}  // namespace halvex
