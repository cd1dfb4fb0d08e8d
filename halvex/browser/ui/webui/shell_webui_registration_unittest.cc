#include "halvex/browser/ui/webui/shell_webui_registration.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/files/scoped_temp_dir.h"
#include "base/functional/bind.h"
#include "base/logging.h"
#include "base/test/task_environment.h"
#include "chrome/browser/chrome_browser_interface_binders.h"
#include "chrome/browser/shell_integration.h"
#include "chrome/browser/ui/webui/chrome_web_ui_configs.h"
#include "chrome/test/base/testing_profile.h"
#include "content/browser/renderer_host/render_frame_host_impl.h"
#include "content/public/browser/navigation_controller.h"
#include "content/public/browser/web_contents.h"
#include "content/public/browser/web_ui.h"
#include "content/public/browser/web_ui_data_source.h"
#include "content/public/browser/webui_config_map.h"
#include "content/public/test/test_page_driver.h"
#include "gtest/gtest.h"
#include "halvex/browser/core/test/scoped_one_window_state.h"
#include "halvex/browser/library/device_tabs.h"
#include "halvex/browser/library/library_model.h"
#include "halvex/browser/ui/webui/chrome_urls/chrome_urls_ui.h"
#include "halvex/browser/ui/webui/components/components_ui.h"
#include "halvex/browser/ui/webui/developer/developer_ui.h"
#include "halvex/browser/ui/webui/extensions/extensions_ui.h"
#include "halvex/browser/ui/webui/favorites/favorites_ui.h"
#include "halvex/browser/ui/webui/flags/flags_ui.h"
#include "halvex/browser/ui/webui/footprints/footprints_ui.h"
#include "halvex/browser/ui/webui/import/import_data_ui.h"
#include "halvex/browser/ui/webui/lab/lab_ui.h"
#include "halvex/browser/ui/webui/settings/settings_ui.h"
#include "halvex/browser/ui/webui/settings/test/ignoring_settings_page.h"
#include "halvex/browser/ui/webui/shell_info_pages.h"
#include "halvex/browser/ui/webui/shell_page_ui.h"
#include "halvex/browser/ui/webui/shell_redirect_ui.h"
#include "halvex/browser/ui/webui/sites/sites_ui.h"
#include "halvex/browser/ui/webui/welcome/welcome_ui.h"
#include "mojo/public/cpp/bindings/lib/generated_support.h"

namespace halvex {
namespace {

// Every error line logged while it lives.
class ErrorLines {
 public:
  // The handler captures `this`, so the object must stay where it was made. Instances may nest
  // only if they end in reverse order, since each puts back the handler it found.
  ErrorLines() {
    previous_ = logging::SetLogMessageHandler(
        [this](logging::LogSeverity severity, const std::string& message) {
          // Severities above ERROR are kept too; warnings and information are dropped, so they
          // never upset the line counts in the tests.
          if (severity >= logging::LOGGING_ERROR) {
            lines_.push_back(message);
          }
        });
  }
  // Without this the process-wide handler would go on calling into a destroyed object at the next
  // log line.
  ~ErrorLines() { logging::SetLogMessageHandler(previous_); }
  const std::vector<std::string>& lines() const { return lines_; }

 private:
  logging::LogMessageHandler previous_;
  std::vector<std::string> lines_;
};

// The class of the controller a frame's WebUI has, or "none".
std::string ControllerKind(content::RenderFrameHost* frame) {
  content::WebUI* web_ui = frame->GetWebUI();
  if (!web_ui) {
    return "none";
  }
  content::WebUIController* controller = web_ui->GetController();
  // A controller's type is the address of a static marker in its class, so the comparison below is
  // by pointer and matches that exact class. A new page class needs a row here to be told apart by
  // name.
  const struct {
    content::WebUIControllerType type;
    const char* name;
  } kTyped[] = {
      {&SettingsUI::kWebUIControllerType_, "SettingsUI"},
      {&SitesUI::kWebUIControllerType_, "SitesUI"},
      {&DeveloperUI::kWebUIControllerType_, "DeveloperUI"},
      {&FlagsUI::kWebUIControllerType_, "FlagsUI"},
      {&ComponentsUI::kWebUIControllerType_, "ComponentsUI"},
      {&ImportDataUI::kWebUIControllerType_, "ImportDataUI"},
      {&WelcomeUI::kWebUIControllerType_, "WelcomeUI"},
      {&CreditsUI::kWebUIControllerType_, "CreditsUI"},
      {&VersionUI::kWebUIControllerType_, "VersionUI"},
      {&UnsupportedUI::kWebUIControllerType_, "UnsupportedUI"},
      {&LabUI::kWebUIControllerType_, "LabUI"},
      {&FavoritesUI::kWebUIControllerType_, "FavoritesUI"},
      {&FootprintsUI::kWebUIControllerType_, "FootprintsUI"},
      {&ExtensionsUI::kWebUIControllerType_, "ExtensionsUI"},
      {&BookmarksRedirectUI::kWebUIControllerType_, "BookmarksRedirectUI"},
      {&FootprintsRedirectUI::kWebUIControllerType_, "FootprintsRedirectUI"},
  };
  // The exact types are tried before the wider GetAs() questions, so a class in the table keeps
  // its own name even if one of those would accept it too.
  for (const auto& typed : kTyped) {
    if (controller->GetType() == typed.type) {
      return typed.name;
    }
  }
  if (controller->GetAs<ChromeUrlsUI>()) {
    return "ChromeUrlsUI";
  }
  // The host is part of the answer, so a generic page standing where a real one is expected shows
  // up: for host "lab" it reads "placeholder lab", which does not equal "LabUI".
  if (auto* page = controller->GetAs<ShellPageUI>()) {
    return "placeholder " + page->host();
  }
  if (controller->GetAs<ChromePageUI>()) {
    return "platform";
  }
  // There is a controller, but of a class not told apart here. The "accessibility" case expects
  // this with the feature on and off alike.
  return "other";
}

// Holds what a settings page needs around it: feature state, library, device tabs and profile.
// Tests use either contents_, to navigate one tab, or Load(), to keep several committed frames
// side by side.
class ShellWebUIRegistrationTest : public testing::Test {
 protected:
  // The feature state is a member, so it is in force before this body registers any config. It is
  // passed in rather than set by a test body, which would run after registration.
  explicit ShellWebUIRegistrationTest(bool enabled = true) : state_(enabled) {
    // The settings handler observes the library and the device tabs.
    CHECK(temp_.CreateUniqueTempDir());
    // The model lives in the temporary directory, which therefore has to exist first.
    library_ = LibraryModel::CreateForTesting(temp_.GetPath());
    LibraryModel::SetForTesting(library_.get());
    // Device tabs get a bare pointer to the library, so the library is made before them and
    // destroyed after them.
    device_tabs_ = DeviceTabs::CreateForTesting(library_.get());
    // The map is one for the whole process. Emptying it keeps configs registered earlier, perhaps
    // under another feature state, out of this test.
    content::WebUIConfigMap::GetInstance().ClearForTesting();
    // Nothing here calls RegisterWebUIConfigs(): Halvex's configs are added in the course of this
    // call, so the tests see the two sets as they are combined in the browser.
    RegisterChromeWebUIConfigs();
    contents_ = content::WebContents::Create(
        content::WebContents::CreateParams(&context_));
  }
  // Takes things down from user to used. Frames point at contents_, and their pages may observe
  // the library and device tabs, so they go first. The process-wide library pointer is cleared
  // before the library is destroyed, so that it never points at a dead object.
  ~ShellWebUIRegistrationTest() override {
    frames_.clear();
    contents_.reset();
    content::WebUIConfigMap::GetInstance().ClearForTesting();
    device_tabs_.reset();
    LibraryModel::SetForTesting(nullptr);
    library_.reset();
  }

  // A main frame that committed chrome://<host>/ (the address as it is,
  // past the display-scheme rewriting).
  content::RenderFrameHostImpl* Load(const std::string& host) {
    // The fixture owns the frame until frames_ is cleared. The vector holds pointers, so a frame
    // returned earlier stays valid when later loads make the vector grow.
    frames_.push_back(std::make_unique<content::RenderFrameHostImpl>(
        contents_.get(), GURL("chrome://" + host + "/"), true));
    return frames_.back().get();
  }
  // Returns the frame's controller as the asked class, or null when there is no WebUI or it is
  // another class. The exact type is compared before the static_cast, which checks nothing itself.
  template <typename Controller>
  static Controller* Page(content::RenderFrameHost* frame) {
    content::WebUI* web_ui = frame->GetWebUI();
    return web_ui && web_ui->GetController()->GetType() ==
                         &Controller::kWebUIControllerType_
               ? static_cast<Controller*>(web_ui->GetController())
               : nullptr;
  }

  // Mock time lets a test step over the delayed default-browser answer without waiting. Being the
  // first member, the environment is there before the others are built and is destroyed after
  // them.
  base::test::TaskEnvironment task_environment_{
      base::test::TaskEnvironment::TimeSource::MOCK_TIME};
  ScopedOneWindowState state_;
  base::ScopedTempDir temp_;
  std::unique_ptr<LibraryModel> library_;
  std::unique_ptr<DeviceTabs> device_tabs_;
  // The settings handler reads the page's profile.
  TestingProfile context_;
  // Made with a pointer to context_, so it is declared after the profile and released before it.
  std::unique_ptr<content::WebContents> contents_;
  std::vector<std::unique_ptr<content::RenderFrameHostImpl>> frames_;
};

// Runs the same checks with the feature on and off. GetParam() is already set when the fixture is
// constructed, so it can choose the state under which the configs are registered.
class ShellWebUIRegistrationFeatureTest
    : public ShellWebUIRegistrationTest,
      public testing::WithParamInterface<bool> {
 protected:
  ShellWebUIRegistrationFeatureTest()
      : ShellWebUIRegistrationTest(GetParam()) {}
};

// The controller each commit gets, with the feature on and off: product
// pages exist only with it on, and the platform keeps its own otherwise.
TEST_P(ShellWebUIRegistrationFeatureTest, ControllerPerHostAndFeature) {
  // The rows follow the two host lists and end with a host in neither. The first seven hosts have
  // a config in both states, but it is on only with the feature, hence "none" when off. The next
  // eleven take the platform's place only when on, hence "platform" when off. For "history", true
  // must give "FootprintsRedirectUI" and false "platform".
  const struct {
    const char* host;
    const char* on;
    const char* off;
  } kCases[] = {
      {"lab", "LabUI", "none"},
      {"sites", "SitesUI", "none"},
      {"developer", "DeveloperUI", "none"},
      {"footprints", "FootprintsUI", "none"},
      {"favorites", "FavoritesUI", "none"},
      {"unsupported", "UnsupportedUI", "none"},
      {"import", "ImportDataUI", "none"},
      {"settings", "SettingsUI", "platform"},
      {"credits", "CreditsUI", "platform"},
      {"flags", "FlagsUI", "platform"},
      {"components", "ComponentsUI", "platform"},
      {"extensions", "ExtensionsUI", "platform"},
      {"chrome-urls", "ChromeUrlsUI", "platform"},
      {"version", "VersionUI", "platform"},
      {"welcome", "WelcomeUI", "platform"},
      {"history", "FootprintsRedirectUI", "platform"},
      {"downloads", "FootprintsRedirectUI", "platform"},
      {"bookmarks", "BookmarksRedirectUI", "platform"},
      {"accessibility", "other", "other"},
  };
  for (const auto& c : kCases) {
    // The host is streamed into the failure message because the loop does not stop at a mismatch,
    // and several hosts may fail in one run.
    EXPECT_EQ(GetParam() ? c.on : c.off, ControllerKind(Load(c.host)))
        << c.host;
  }
}

// A tab's main frame gets the WebUI of each document it commits, or none.
TEST_P(ShellWebUIRegistrationFeatureTest, MainFrameGetsItsWebUIAtEachCommit) {
  // Four commits in one tab: a WebUI page, an ordinary one that must drop the WebUI, a different
  // WebUI page, then that same address again.
  const struct {
    const char* url;
    const char* on;
    const char* off;
  } kCommits[] = {
      {"chrome://settings/", "SettingsUI", "platform"},
      {"https://a.test/", "none", "none"},
      {"chrome://flags/", "FlagsUI", "platform"},
      {"chrome://flags/", "FlagsUI", "platform"},
  };
  // Used for comparison only and never dereferenced, as the controller it names may be gone after
  // the next commit.
  content::WebUIController* previous = nullptr;
  for (const auto& c : kCommits) {
    // Navigates the fixture's own tab rather than using Load(), which would give every address a
    // fresh frame and so hide anything left over from the commit before.
    contents_->GetController().LoadURLWithParams(
        content::NavigationController::LoadURLParams(GURL(c.url)));
    // Asked for anew in each round, since a navigation may give the tab another main frame.
    content::RenderFrameHost* frame = contents_->GetPrimaryMainFrame();
    EXPECT_EQ(GetParam() ? c.on : c.off, ControllerKind(frame)) << c.url;
    // A reload of the same page makes a new controller.
    content::WebUIController* controller =
        frame->GetWebUI() ? frame->GetWebUI()->GetController() : nullptr;
    // The last row is the real test. The ordinary page leaves `previous` null, so the first flags
    // commit passes with any controller, while the second compares two actual controllers of the
    // same page.
    EXPECT_TRUE(!controller || controller != previous) << c.url;
    previous = controller;
  }
}

// Bool() yields false and true, so each TEST_P above runs twice.
INSTANTIATE_TEST_SUITE_P(FeatureOnAndOff,
                         ShellWebUIRegistrationFeatureTest,
                         testing::Bool());

TEST_F(ShellWebUIRegistrationTest, OverrideReplacesThePlatformsConfigOrAdds) {
  content::WebUIConfigMap& map = content::WebUIConfigMap::GetInstance();
  // Drops what the fixture registered, so that the map holds only what this test adds and its size
  // can be checked at the end.
  map.ClearForTesting();
  // A platform config whose end is seen.
  class Watched : public content::WebUIConfig {
   public:
    explicit Watched(bool* destroyed)
        : content::WebUIConfig("chrome", "flags"), destroyed_(destroyed) {}
    // The flag is how the test learns that the map let go of the old config. It is borrowed, so it
    // has to outlive the config.
    ~Watched() override { *destroyed_ = true; }
    // Null is enough, because this test looks configs up and never loads a page.
    std::unique_ptr<content::WebUIController> CreateWebUIController(
        content::WebUI*,
        const GURL&) override {
      return nullptr;
    }

   private:
    bool* const destroyed_;
  };
  bool destroyed = false;
  map.AddWebUIConfig(std::make_unique<Watched>(&destroyed));
  auto flags = std::make_unique<ShellPageUIConfigFor<FlagsUI>>();
  // Kept before the move, so that the config found in the map can be compared with this very
  // object and not merely with one for the same host.
  content::WebUIConfig* flags_config = flags.get();
  OverrideWebUIConfig(map, "flags", std::move(flags));
  EXPECT_TRUE(destroyed);
  EXPECT_EQ(flags_config, map.GetConfigForHost("chrome", "flags"));
  // No platform config for the host: the product's is simply added.
  auto lab = std::make_unique<ShellPageUIConfig>("lab");
  content::WebUIConfig* lab_config = lab.get();
  OverrideWebUIConfig(map, "lab", std::move(lab));
  EXPECT_EQ(lab_config, map.GetConfigForHost("chrome", "lab"));
  // One config for "flags" is still one after the replacement, and "lab" makes two. A count of
  // three would mean the old entry had stayed beside the new one.
  EXPECT_EQ(2u, map.GetSizeForTesting());
}

TEST_F(ShellWebUIRegistrationTest, BindersAmongThePlatformsInOrder) {
  mojo::BinderMapWithContext<content::RenderFrameHost*> map;
  // No frame is needed, since the test reads only the registered names and binds nothing. Halvex's
  // binders are expected to arrive through this platform call.
  chrome::internal::PopulateChromeWebUIFrameBinders(&map, nullptr);
  const std::vector<std::string> names = map.GetInterfaceNames();
  const std::vector<std::string> kHalvex = {
      "halvex.lab.mojom.PageHandlerFactory",
      "halvex.settings.mojom.PageHandlerFactory",
      "halvex.welcome.mojom.PageHandlerFactory",
      "halvex.import_data.mojom.PageHandlerFactory",
      "halvex.sites.mojom.PageHandlerFactory",
      "halvex.credits.mojom.PageHandlerFactory",
      "halvex.flags.mojom.PageHandlerFactory",
      "halvex.components.mojom.PageHandlerFactory",
      "halvex.extensions.mojom.PageHandlerFactory",
      "halvex.developer.mojom.PageHandlerFactory",
      "halvex.footprints.mojom.PageHandlerFactory",
      "halvex.favorites.mojom.PageHandlerFactory",
      "halvex.version.mojom.PageHandlerFactory",
      "halvex.unsupported.mojom.PageHandlerFactory",
  };
  auto first = std::find(names.begin(), names.end(), kHalvex.front());
  // An assertion that stops the test, as the iterator is subtracted from and dereferenced below.
  ASSERT_NE(names.end(), first);
  // Most of the platform's come before, its last group after; Halvex's
  // fourteen in a row, in their order.
  EXPECT_GT(first - names.begin(), 0);
  // Makes sure that at least one name follows the fourteen, for the last check dereferences it. If
  // the first stood at index 20, the next name would be at 34, so at least 35 names are needed: 20
  // + 14 <= 35 - 1.
  ASSERT_LE(static_cast<size_t>(first - names.begin()) + kHalvex.size(),
            names.size() - 1);
  EXPECT_EQ(kHalvex, std::vector<std::string>(first, first + kHalvex.size()));
  EXPECT_EQ("color_change_listener.mojom.PageHandler",
            *(first + kHalvex.size()));
}

// Interface × page: bound by the page's controller, or refused with the
// binder's line and a bad message for the frame.
TEST_F(ShellWebUIRegistrationTest, InterfaceBindsOnlyInItsPagesFrames) {
  const std::string kMissing = "WebUIController binder missing for: ";
  // Besides each page with its own interface, the rows hold pairs that must not mix. The settings
  // factory is open to "welcome" too, but the welcome factory is not open to "settings". "gpu" is
  // not a Halvex host, so it is refused although the interface has a binder.
  const struct {
    const char* host;
    const char* interface_name;
    bool bound;
  } kCases[] = {
      {"settings", "halvex.settings.mojom.PageHandlerFactory", true},
      {"welcome", "halvex.settings.mojom.PageHandlerFactory", true},
      {"welcome", "halvex.welcome.mojom.PageHandlerFactory", true},
      {"settings", "halvex.welcome.mojom.PageHandlerFactory", false},
      {"sites", "halvex.sites.mojom.PageHandlerFactory", true},
      {"developer", "halvex.developer.mojom.PageHandlerFactory", true},
      {"flags", "halvex.flags.mojom.PageHandlerFactory", true},
      {"components", "halvex.components.mojom.PageHandlerFactory", true},
      {"import", "halvex.import_data.mojom.PageHandlerFactory", true},
      {"import", "halvex.sites.mojom.PageHandlerFactory", false},
      {"lab", "halvex.lab.mojom.PageHandlerFactory", true},
      {"favorites", "halvex.lab.mojom.PageHandlerFactory", false},
      {"version", "halvex.version.mojom.PageHandlerFactory", true},
      {"credits", "halvex.credits.mojom.PageHandlerFactory", true},
      {"unsupported", "halvex.unsupported.mojom.PageHandlerFactory", true},
      {"version", "halvex.credits.mojom.PageHandlerFactory", false},
      {"credits", "halvex.unsupported.mojom.PageHandlerFactory", false},
      {"gpu", "halvex.settings.mojom.PageHandlerFactory", false},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(std::string(c.host) + " " + c.interface_name);
    content::RenderFrameHostImpl* frame = Load(c.host);
    // Starts after the load, so that lines logged while the page is created are not counted.
    ErrorLines errors;
    content::TestPageDriver driver(frame);
    mojo::ScopedMessagePipeHandle end =
        driver.BindRawInterface(c.interface_name);
    // The outcome, including the closing of a refused pipe, is looked at only once the pending
    // tasks have run.
    task_environment_.RunUntilIdle();
    // Expected for refused requests as well, so this alone does not tell the cases apart; the
    // closed peer on the next line does.
    EXPECT_TRUE(driver.bound());
    EXPECT_EQ(c.bound, !end.peer_closed());
    if (c.bound) {
      EXPECT_TRUE(errors.lines().empty());
      EXPECT_TRUE(frame->bad_messages().empty());
      continue;
    }
    ASSERT_EQ(1u, frame->bad_messages().size());
    // The bad message must equal the text exactly. For the welcome factory asked from "settings"
    // it is "WebUIController binder missing for: halvex.welcome.mojom.PageHandlerFactory".
    EXPECT_EQ(kMissing + c.interface_name, frame->bad_messages().back());
    // The binder's line, then the frame's bad-message line.
    ASSERT_EQ(2u, errors.lines().size());
    // Searched for rather than compared whole, since a log line carries more than the message,
    // such as its prefix.
    EXPECT_NE(std::string::npos,
              errors.lines()[0].find(kMissing + c.interface_name));
  }
}

TEST_F(ShellWebUIRegistrationTest, RequestsFromOtherThanMainFramesAreRefused) {
  // Built by hand because Load() makes main frames only. As a local it is destroyed before the
  // fixture releases contents_, which it points to.
  content::RenderFrameHostImpl subframe(contents_.get(),
                                        GURL("chrome://settings/"),
                                        /*is_main_frame=*/false);
  // Shows that the subframe does have a WebUI, so the refusals below come from its not being a
  // main frame and not from a missing controller.
  ASSERT_TRUE(subframe.GetWebUI());
  ErrorLines errors;
  content::TestPageDriver driver(&subframe);
  mojo::ScopedMessagePipeHandle end =
      driver.BindRawInterface("halvex.settings.mojom.PageHandlerFactory");
  // This interface does not belong to the page at all, yet the reason expected is the same as for
  // the settings one: the kind of frame is judged before the page.
  mojo::ScopedMessagePipeHandle lab =
      driver.BindRawInterface("halvex.lab.mojom.PageHandlerFactory");
  task_environment_.RunUntilIdle();
  EXPECT_TRUE(end.peer_closed());
  EXPECT_TRUE(lab.peer_closed());
  ASSERT_EQ(2u, subframe.bad_messages().size());
  EXPECT_NE(std::string::npos,
            subframe.bad_messages()[0].find("not a main frame"));
  EXPECT_NE(std::string::npos,
            subframe.bad_messages()[1].find("not a main frame"));
  // One line for each bad message, no binder line.
  EXPECT_EQ(2u, errors.lines().size());
}

TEST_F(ShellWebUIRegistrationTest, CreatePageHandlerTwiceReplacesTheFirst) {
  // Declared ahead of the receivers that point to it, so it is destroyed after them.
  IgnoringSettingsPage ignored_page;
  content::RenderFrameHostImpl* frame = Load("settings");
  content::TestPageDriver driver(frame);
  auto factory = driver.BindInterface<settings::mojom::PageHandlerFactory>();
  mojo::Remote<settings::mojom::PageHandler> first;
  mojo::Receiver<settings::mojom::Page> first_page(&ignored_page);
  factory->CreatePageHandler(first_page.BindNewPipeAndPassRemote(),
                             first.BindNewPipeAndPassReceiver());
  // CreatePageHandler() is only a message on the factory's pipe; the page has no handler until the
  // tasks run.
  task_environment_.RunUntilIdle();
  SettingsUI* page = Page<SettingsUI>(frame);
  ASSERT_TRUE(page);
  ASSERT_TRUE(page->page_handler());
  EXPECT_TRUE(first.is_connected());

  mojo::Remote<settings::mojom::PageHandler> second;
  mojo::Receiver<settings::mojom::Page> second_page(&ignored_page);
  // Sent over the same factory pipe, as a page script calling twice would do, so the factory must
  // still be bound after its first use.
  factory->CreatePageHandler(second_page.BindNewPipeAndPassRemote(),
                             second.BindNewPipeAndPassReceiver());
  task_environment_.RunUntilIdle();
  ASSERT_TRUE(page->page_handler());
  EXPECT_TRUE(page->page_handler()->is_connected());
  // The page keeps one handler. Making the second destroys the first and closes its pipe, which
  // the first remote notices once the tasks have run.
  EXPECT_FALSE(first.is_connected());
  EXPECT_TRUE(second.is_connected());
  // The page goes with its frame, and so does its handler.
  frames_.clear();
  // Lets the remotes hear of the closing. From here on `frame` and `page` point to destroyed
  // objects and must not be used.
  task_environment_.RunUntilIdle();
  EXPECT_FALSE(second.is_connected());
  EXPECT_FALSE(factory.is_connected());
}

// General waits for the default-browser answer; a handler replaced before
// the answer never replies.
TEST_F(ShellWebUIRegistrationTest, GeneralRepliesAfterTheDefaultBrowserAnswer) {
  IgnoringSettingsPage ignored_page;
  shell_integration::SetDefaultBrowserStateForTesting(
      shell_integration::IS_DEFAULT);
  // The delay leaves a gap in which the first handler can be replaced while its question is still
  // open.
  shell_integration::SetDefaultBrowserAnswerDelayForTesting(base::Seconds(1));
  content::RenderFrameHostImpl* frame = Load("settings");
  content::TestPageDriver driver(frame);
  auto factory = driver.BindInterface<settings::mojom::PageHandlerFactory>();
  mojo::Remote<settings::mojom::PageHandler> first;
  mojo::Receiver<settings::mojom::Page> first_page(&ignored_page);
  factory->CreatePageHandler(first_page.BindNewPipeAndPassRemote(),
                             first.BindNewPipeAndPassReceiver());
  task_environment_.RunUntilIdle();
  std::optional<bool> first_answer;
  first->GetGeneral(base::BindOnce(
      [](std::optional<bool>* out, settings::mojom::GeneralPtr general) {
        *out = general->is_default_browser;
      },
      &first_answer));
  // Runs what is due now without moving the mock clock, so the answer one second away stays
  // pending.
  task_environment_.RunUntilIdle();
  EXPECT_FALSE(first_answer.has_value());

  mojo::Remote<settings::mojom::PageHandler> second;
  mojo::Receiver<settings::mojom::Page> second_page(&ignored_page);
  // Replaces the first handler while it is still waiting. No tasks are run here; the fast-forward
  // below delivers this call and the question after it.
  factory->CreatePageHandler(second_page.BindNewPipeAndPassRemote(),
                             second.BindNewPipeAndPassReceiver());
  std::optional<bool> second_answer;
  second->GetGeneral(base::BindOnce(
      [](std::optional<bool>* out, settings::mojom::GeneralPtr general) {
        *out = general->is_default_browser;
      },
      &second_answer));
  // Two seconds cover the one-second delay of both questions. The first answer would have come by
  // now as well, so its absence shows that it was dropped and not merely late.
  task_environment_.FastForwardBy(base::Seconds(2));
  EXPECT_FALSE(first_answer.has_value());
  // Compared with the optional itself, so it fails both when no reply came and when the reply was
  // false.
  EXPECT_EQ(true, second_answer);
  // The state and the delay are process-wide, so they are set back for the tests that follow.
  shell_integration::SetDefaultBrowserStateForTesting(
      shell_integration::NOT_DEFAULT);
  shell_integration::SetDefaultBrowserAnswerDelayForTesting(base::TimeDelta());
}

// The credits, version and unsupported pages make their own handlers, each
// answering over its pipe.
TEST_F(ShellWebUIRegistrationTest, InformationPagesAnswerThroughTheirHandlers) {
  {
    content::RenderFrameHostImpl* frame = Load("version");
    content::TestPageDriver driver(frame);
    auto factory = driver.BindInterface<version::mojom::PageHandlerFactory>();
    mojo::Remote<version::mojom::PageHandler> handler;
    // Unlike the settings factory, this one takes the handler's end alone; no page remote is
    // passed for calls back to the page.
    factory->CreatePageHandler(handler.BindNewPipeAndPassReceiver());
    // An optional separates "no reply came" from "the reply was empty"; the two are checked one
    // after the other below.
    std::optional<std::string> version;
    handler->GetVersionInfo(base::BindOnce(
        [](std::optional<std::string>* out,
           version::mojom::VersionInfoPtr info) {
          *out = info->product_version;
        },
        &version));
    task_environment_.RunUntilIdle();
    ASSERT_TRUE(version.has_value());
    EXPECT_FALSE(version->empty());
    ASSERT_TRUE(Page<VersionUI>(frame));
    EXPECT_TRUE(Page<VersionUI>(frame)->page_handler());
  }
  {
    content::RenderFrameHostImpl* frame = Load("unsupported");
    content::TestPageDriver driver(frame);
    auto factory =
        driver.BindInterface<unsupported::mojom::PageHandlerFactory>();
    mojo::Remote<unsupported::mojom::PageHandler> handler;
    factory->CreatePageHandler(handler.BindNewPipeAndPassReceiver());
    // The count is taken inside the callback, because the list belongs to the callback and is gone
    // when it returns.
    std::optional<size_t> pages;
    handler->GetBlockedPages(base::BindOnce(
        [](std::optional<size_t>* out,
           std::vector<unsupported::mojom::BlockedPagePtr> list) {
          *out = list.size();
        },
        &pages));
    task_environment_.RunUntilIdle();
    ASSERT_TRUE(pages.has_value());
    EXPECT_GT(*pages, 0u);
  }
  {
    content::RenderFrameHostImpl* frame = Load("credits");
    content::TestPageDriver driver(frame);
    auto factory = driver.BindInterface<credits::mojom::PageHandlerFactory>();
    mojo::Remote<credits::mojom::PageHandler> handler;
    factory->CreatePageHandler(handler.BindNewPipeAndPassReceiver());
    std::optional<size_t> credits;
    handler->GetCredits(base::BindOnce(
        [](std::optional<size_t>* out,
           std::vector<credits::mojom::CreditPtr> list) { *out = list.size(); },
        &credits));
    task_environment_.RunUntilIdle();
    ASSERT_TRUE(credits.has_value());
    EXPECT_GT(*credits, 0u);
  }
}

// One page binds two factories and keeps two handlers side by side: making the settings handler
// must not displace the welcome one, and neither request may count as a bad message.
TEST_F(ShellWebUIRegistrationTest, WelcomeUsesTheSettingsHandler) {
  IgnoringSettingsPage ignored_page;
  content::RenderFrameHostImpl* frame = Load("welcome");
  content::TestPageDriver driver(frame);
  auto welcome = driver.BindInterface<welcome::mojom::PageHandlerFactory>();
  auto settings = driver.BindInterface<settings::mojom::PageHandlerFactory>();
  mojo::Remote<welcome::mojom::PageHandler> welcome_handler;
  welcome->CreatePageHandler(welcome_handler.BindNewPipeAndPassReceiver());
  mojo::Remote<settings::mojom::PageHandler> settings_handler;
  mojo::Receiver<settings::mojom::Page> settings_page(&ignored_page);
  settings->CreatePageHandler(settings_page.BindNewPipeAndPassRemote(),
                              settings_handler.BindNewPipeAndPassReceiver());
  task_environment_.RunUntilIdle();
  WelcomeUI* page = Page<WelcomeUI>(frame);
  ASSERT_TRUE(page);
  EXPECT_TRUE(page->page_handler());
  EXPECT_TRUE(page->settings_handler());
  EXPECT_TRUE(settings_handler.is_connected());
  EXPECT_TRUE(frame->bad_messages().empty());
}

// The favorites page brings the site icon source along and lets its images
// come only from it, the shared resources, itself and data URLs.
TEST_F(ShellWebUIRegistrationTest, FavoritesServesSiteIconsUnderItsPolicy) {
  // The profile has no icon source yet, so finding one after the load shows that the favorites
  // page added it.
  EXPECT_FALSE(content::WebUIDataSource::Get(&context_, "favicon2"));
  ASSERT_TRUE(Page<FavoritesUI>(Load("favorites")));
  ASSERT_TRUE(content::WebUIDataSource::Get(&context_, "favicon2"));
  // The page address is percent-encoded so that its colon and slashes stay within the one query
  // value.
  std::optional<content::WebUIDataResponse> icon =
      content::WebUIDataSource::ServeRequest(
          &context_,
          GURL("chrome://favicon2/?size=16&pageUrl=https%3A%2F%2Fa.test%2F"));
  ASSERT_TRUE(icon);
  EXPECT_EQ(icon->mime_type, "image/png");
  // The fixed eight-byte signature that opens a PNG file, so the content is checked and not just
  // the declared type.
  EXPECT_EQ(icon->data.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
  content::WebUIDataSource* page =
      content::WebUIDataSource::Get(&context_, "favorites");
  ASSERT_TRUE(page);
  // The closing semicolon is part of the text sought, so a further image source added after data:
  // would fail the check.
  EXPECT_NE(page->GetContentSecurityPolicy().find(
                "img-src chrome://favicon2 chrome://resources 'self' data:;"),
            std::string::npos);
}

// The library pages' files keep fixed resource ids, the markup the default.
TEST_F(ShellWebUIRegistrationTest, LibraryPagesServeFixedResourceIds) {
  // Host and module are separate columns because they differ for the import page, whose files are
  // named after "import_data".
  const struct {
    const char* host;
    const char* module;
    int first_id;
  } kPages[] = {{"footprints", "footprints", 58490},
                {"favorites", "favorites", 59070},
                {"import", "import_data", 59230}};
  for (const auto& page : kPages) {
    // The load comes first because creating the page is what registers its data source.
    ASSERT_TRUE(Load(page.host)) << page.host;
    content::WebUIDataSource* source =
        content::WebUIDataSource::Get(&context_, page.host);
    ASSERT_TRUE(source) << page.host;
    const std::string module = page.module;
    // The order matters: a file's place here is its offset from the first id. For "import",
    // index.css is 59230, index.html 59231, index.js 59232, import_data_bindings.js 59233 and
    // import_data.mojom-webui.js 59234.
    const std::string files[] = {"index.css", "index.html", "index.js",
                                 module + "_bindings.js",
                                 module + ".mojom-webui.js"};
    for (int i = 0; i < 5; ++i) {
      EXPECT_EQ(page.first_id + i, source->GetResourceId(files[i])) << files[i];
    }
    // Offset 1 is index.html in the list above, so for "footprints" the default is 58491.
    EXPECT_EQ(page.first_id + 1, source->default_resource()) << page.host;
  }
}

// What a page script may send the factory that it must not: each closes
// the pipe and is one bad message of the frame, one log line; the
// controller makes no handler.
TEST_F(ShellWebUIRegistrationTest, RefusesHostileFactoryMessages) {
  using Params =
      settings::mojom::internal::PageHandlerFactory_CreatePageHandler_Params;
  // A good CreatePageHandler: the page remote's index at 32, the handler
  // receiver's at 40 (after the remote's version).
  auto good = [] {
    Params params;
    mojo::MessagePipe page;
    mojo::MessagePipe handler;
    params.page =
        mojo::PendingRemote<settings::mojom::Page>(std::move(page.handle0), 0);
    params.handler = mojo::PendingReceiver<settings::mojom::PageHandler>(
        std::move(handler.handle0));
    return mojo::internal::EncodeBody(0, 0, 0, params);
  };
  // Overwrites four bytes in place and checks no bounds, so the offset plus four must lie within
  // the message. Copying bytes avoids any demand on alignment.
  auto poke = [](mojo::Message& m, size_t offset, uint32_t value) {
    std::memcpy(m.bytes().data() + offset, &value, sizeof(value));
  };
  // Each row spoils a good message in one way and names a part of the reason expected. The message
  // carries two pipe ends, so index 9 at offset 40 is out of range, while 0 there repeats the
  // index the page remote already uses at 32.
  const struct {
    const char* name;
    std::function<void(mojo::Message&)> change;
    const char* reason;
  } kCases[] = {
      {"unknown ordinal", [&](mojo::Message& m) { poke(m, 8, 1); },
       "unknown method ordinal"},
      {"asks for a reply",
       [&](mojo::Message& m) {
         // CreatePageHandler() has no reply, so a message that asks for one must be refused and
         // not run.
         poke(m, 12, mojo::kMessageExpectsResponse);
         poke(m, 16, 1);
       },
       "reply asked of a method without one"},
      {"body longer than its fields",
       [&](mojo::Message& m) { poke(m, 24, 32); },
       "struct longer than its fields"},
      {"truncated", [](mojo::Message& m) { m.bytes().resize(30); },
       "length past the end"},
      {"trailing bytes",
       [](mojo::Message& m) { m.bytes().resize(m.bytes().size() + 8); },
       "message longer than its fields"},
      {"missing page",
       [&](mojo::Message& m) { poke(m, 32, mojo::kInvalidHandleIndex); },
       "missing non-nullable pipe end"},
      {"handle index out of range", [&](mojo::Message& m) { poke(m, 40, 9); },
       "bad pipe end"},
      {"handle used twice", [&](mojo::Message& m) { poke(m, 40, 0); },
       "pipe end used twice"},
  };
  // A refusal closes the pipe and leaves a bad message on the frame, so each row gets a new frame
  // and pipe and its counts start from zero.
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    content::RenderFrameHostImpl* frame = Load("settings");
    content::TestPageDriver driver(frame);
    mojo::ScopedMessagePipeHandle end =
        driver.BindRawInterface("halvex.settings.mojom.PageHandlerFactory");
    // Finishes the binding before ErrorLines starts, so that the one line counted below belongs to
    // the message alone.
    task_environment_.RunUntilIdle();
    ErrorLines errors;
    mojo::Message message = good();
    c.change(message);
    // Sent as raw bytes and handles, past the generated proxy, which would write only well-formed
    // messages. Sending must succeed: the refusal is expected on the receiving side.
    ASSERT_TRUE(content::TestPageDriver::SendRaw(
        end, std::move(message.bytes()), std::move(message.handles())));
    task_environment_.RunUntilIdle();
    EXPECT_TRUE(end.peer_closed());
    ASSERT_EQ(1u, frame->bad_messages().size());
    EXPECT_NE(std::string::npos, frame->bad_messages()[0].find(c.reason))
        << frame->bad_messages()[0];
    // One line, not the two of a refused binding: the interface was bound properly, so the binder
    // has nothing to report.
    EXPECT_EQ(1u, errors.lines().size());
    ASSERT_TRUE(Page<SettingsUI>(frame));
    // The page itself survives the bad message; what must be missing is a handler, which shows
    // that the call was never carried out.
    EXPECT_FALSE(Page<SettingsUI>(frame)->page_handler());
  }
}

}  // namespace
}  // namespace halvex
