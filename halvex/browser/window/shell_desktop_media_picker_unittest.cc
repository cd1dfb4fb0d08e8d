/*
 * Drives the screen-share picker through fake source lists and a fake dialog bridge, checking both
 * the dialog record and the result handed back. A test fills lists_ with AddList, then Show moves
 * them into a new picker; the raw pointers from AddList still drive the lists afterwards. User
 * input goes in through fake(), and Card() reads the dialog as it then stands. Results gather in
 * results_, which the tests read after RunUntilIdle so that posted work has run.
 */
#include "halvex/browser/window/shell_desktop_media_picker.h"

#include <memory>
#include <optional>
#include <vector>

#include "base/functional/bind.h"
#include "base/mac/mac_util.h"
#include "base/test/scoped_feature_list.h"
#include "chrome/browser/media/webrtc/test/fake_desktop_media_list.h"
#include "content/public/browser/render_frame_host.h"
#include "content/public/browser/web_contents_delegate.h"
#include "gtest/gtest.h"
#include "halvex/browser/core/halvex_features.h"
#include "halvex/browser/window/test/page_dialog_test_base.h"

namespace halvex {
namespace {

using Result = DesktopMediaPicker::Result;
using ListType = DesktopMediaList::Type;

// Stands in for the platform picker. It only counts the requests passed on to it and drops
// done_callback without running it, so a forwarded request yields no result.
class RecordingPicker : public DesktopMediaPicker {
 public:
  void Show(const Params& params,
            std::vector<std::unique_ptr<DesktopMediaList>> source_lists,
            DoneCallback done_callback) override {
    ++shows;
  }
  int shows = 0;
};

// Gives no answer by itself: a test plays the system's part by running the callback kept in
// permission_.
class FakePermissionChecker : public ScreenCapturePermissionCheckerMac {};

// Every byte has the same value, at four bytes per RGBA pixel, so Picture(4, 4) holds 64 bytes.
// The tests look at whether a picture is there, not at its pixels.
gfx::Image Picture(int width, int height) {
  return gfx::Image::CreateFromRGBA(
      width, height,
      std::vector<uint8_t>(static_cast<size_t>(width * height) * 4, 0x33));
}

DesktopMediaList::Source ScreenSource(int id, std::u16string name) {
  DesktopMediaList::Source source;
  source.id = content::DesktopMediaID(content::DesktopMediaID::TYPE_SCREEN, id);
  source.name = std::move(name);
  source.thumbnail = Picture(4, 4);
  return source;
}

// Counts the requests to bring the page to the front; the delegated-list test reads the count
// after the system picker is dismissed.
struct Delegate : content::WebContentsDelegate {
  void ActivateContents(content::WebContents* contents) override {
    ++activations;
  }
  int activations = 0;
};

class ShellDesktopMediaPickerTest : public PageDialogTestBase {
 protected:
  void SetUp() override {
    // The list of opened panes lives outside the fixture, so entries left by an earlier test would
    // break the exact comparison in MissingScreenPermission.
    base::mac::GetOpenedSystemSettingsPanesForTesting().clear();
    page_ = AddPage("https://meet.example/room", window_.get());
    page_->SetDelegate(&delegate_);
    page_->UpdateTitleForEntry(nullptr, u"Meeting");
    window_->ShowPanes(page_);
    // The factory holds a raw pointer to this fixture, so TearDown has to take it out again.
    // Creating a checker only stores its callback; nothing is granted or denied until a test runs
    // it.
    ScreenCapturePermissionCheckerMac::SetFactoryForTesting(base::BindRepeating(
        [](ShellDesktopMediaPickerTest* test,
           ScreenCapturePermissionCheckerMac::Callback callback)
            -> std::unique_ptr<ScreenCapturePermissionCheckerMac> {
          test->permission_ = std::move(callback);
          return std::make_unique<FakePermissionChecker>();
        },
        this));
  }
  void TearDown() override {
    // The picker goes first, while the page it was shown for and the fixture's lists of results
    // still exist; the base class tears down its own state last.
    picker_.reset();
    ScreenCapturePermissionCheckerMac::SetFactoryForTesting({});
    PageDialogTestBase::TearDown();
  }

  // The list belongs to lists_ until Show moves it into the picker, so lists must be added before
  // Show. The order of the calls is the order the picker receives them in.
  FakeDesktopMediaList* AddList(ListType type, bool delegated = false) {
    auto list = std::make_unique<FakeDesktopMediaList>(type, delegated);
    FakeDesktopMediaList* raw = list.get();
    lists_.push_back(std::move(list));
    return raw;
  }
  DesktopMediaList::Source TabSource(content::WebContents* tab,
                                     std::u16string name) {
    DesktopMediaList::Source source;
    // A tab source is identified by the global id of its main frame, which is how the picker can
    // tell that a listed tab is the requesting page.
    source.id =
        content::DesktopMediaID(content::DesktopMediaID::TYPE_WEB_CONTENTS, 0,
                                tab->GetPrimaryMainFrame()->GetGlobalId());
    source.name = std::move(name);
    return source;
  }
  // Creates a fresh picker and hands it everything in lists_. The system audio box starts
  // unchecked, so a test that wants audio has to check it.
  void Show(bool audio = false, std::u16string app = u"https://meet.example") {
    picker_ =
        ShellDesktopMediaPicker::Create(std::make_unique<RecordingPicker>());
    DesktopMediaPicker::Params params;
    params.web_contents = page_;
    params.app_name = std::move(app);
    params.request_source = DesktopMediaPicker::RequestSource::kGetDisplayMedia;
    params.request_audio = audio;
    params.system_audio_checked = false;
    picker_->Show(params, std::move(lists_),
                  base::BindOnce(
                      [](std::vector<Result>* results, Result result) {
                        // Appending rather than overwriting makes a second delivery visible as a
                        // second entry.
                        results->push_back(std::move(result));
                      },
                      &results_));
  }
  // Null when the page has no card up. The tests call it again after each step instead of keeping
  // the pointer, as the card may be updated or withdrawn in between.
  const ShellPageDialog* Card() {
    const auto* card = CardOf(window_.get(), page_);
    return card ? &card->dialog : nullptr;
  }
  // Looks the id up from page_, so a test that destroys the page must take the id beforehand.
  int tab() { return TabId(page_); }
  FakeShellPageDialogsBridge* fake() { return bridge(window_.get()); }

  content::WebContents* page_ = nullptr;
  Delegate delegate_;
  std::vector<std::unique_ptr<DesktopMediaList>> lists_;
  std::unique_ptr<DesktopMediaPicker> picker_;
  std::vector<Result> results_;
  ScreenCapturePermissionCheckerMac::Callback permission_;
};

TEST_F(ShellDesktopMediaPickerTest, TabsOnlyRequestIsShareATab) {
  content::WebContents* other =
      AddPage("https://docs.example/a", window_.get());
  FakeDesktopMediaList* tabs = AddList(ListType::kWebContents);
  tabs->AddSource(TabSource(other, u"Doc"));
  Show();
  ASSERT_NE(Card(), nullptr);
  EXPECT_EQ(Card()->layout, 3);
  EXPECT_EQ(Card()->title, u"Share a tab");
  EXPECT_TRUE(Card()->segments.empty());
  EXPECT_TRUE(Card()->has_preview);
  EXPECT_EQ(Card()->preview_caption, u"Choose a tab to see its preview");
  // The tabs pane asks for small 16 wide thumbnails, against the 320 by 200 that
  // PanesFollowThePlatformOrder expects for screens.
  EXPECT_EQ(tabs->thumbnail_width(), 16);
  EXPECT_EQ(tabs->period(), base::Seconds(1));
  // The requesting tab leads, disabled; choosing the next row shares
  // source 0.
  ASSERT_EQ(Card()->items.size(), 2u);
  // The list has one source but the card has two rows, because the requesting tab is not in the
  // list and gets a row of its own. Row numbers are then one ahead of source numbers: row 1 is
  // source 0.
  EXPECT_EQ(Card()->items[0].title, u"Meeting");
  EXPECT_EQ(Card()->items[0].detail, u"meet.example");
  EXPECT_EQ(Card()->items[0].note, u"This page");
  EXPECT_TRUE(Card()->items[0].disabled);
  EXPECT_EQ(Card()->items[1].detail, u"docs.example");
  EXPECT_EQ(Card()->items[1].icon_letter, u"D");
  ASSERT_TRUE(fake()->Select(tab(), 1));
  // Picking a row also tells the list which source to preview; the picture arrives later, through
  // SetPreview.
  EXPECT_EQ(tabs->previewed(), tabs->GetSource(0).id);
  tabs->SetPreview(0, Picture(8, 8));
  EXPECT_EQ(Card()->preview_caption, u"Preview · Doc");
  EXPECT_FALSE(Card()->preview.IsEmpty());
  ASSERT_TRUE(fake()->PressAccept(tab()));
  RunUntilIdle();
  ASSERT_EQ(results_.size(), 1u);
  ASSERT_TRUE(results_[0].has_value());
  EXPECT_TRUE(results_[0]->SameSourceAs(tabs->GetSource(0).id));
}

TEST_F(ShellDesktopMediaPickerTest, PanesFollowThePlatformOrder) {
  FakeDesktopMediaList* screens = AddList(ListType::kScreen);
  FakeDesktopMediaList* windows = AddList(ListType::kWindow);
  AddList(ListType::kWebContents);
  // Four lists go in, yet only three segments are expected below.
  AddList(ListType::kCurrentTab);  // Not a pane.
  screens->AddSource(ScreenSource(1, u"Built-in display"));
  Show(/*audio=*/true);
  EXPECT_EQ(Card()->title, u"Choose what to share with meet.example");
  EXPECT_EQ(Card()->segments,
            (std::vector<std::u16string>{u"Entire screen", u"Window", u"Tab"}));
  EXPECT_EQ(Card()->segment, 0);
  EXPECT_EQ(Card()->items_columns, 2);
  EXPECT_EQ(Card()->checkbox, u"Also share system audio");
  EXPECT_EQ(screens->thumbnail_width(), 320);
  EXPECT_EQ(screens->thumbnail_height(), 200);
  ASSERT_TRUE(windows->view_dialog_id().has_value());
  EXPECT_EQ(windows->view_dialog_id()->type,
            content::DesktopMediaID::TYPE_WINDOW);

  // The window list is still empty, so its pane shows a busy status in place of rows. The body
  // text is searched for a fragment only, which leaves the rest of the wording free to change.
  ASSERT_TRUE(fake()->PickSegment(tab(), 1));
  RunUntilIdle();
  EXPECT_EQ(Card()->segment, 1);
  EXPECT_EQ(Card()->items_columns, 3);
  EXPECT_EQ(Card()->items_status, u"Looking…");
  EXPECT_TRUE(Card()->items_busy);
  EXPECT_NE(Card()->body.find(u"To share audio"), std::u16string::npos);
}

// Follows one choice per pane: row 1 is picked among the screens, the window pane opens with -1,
// and going back finds row 1 again. The request then ends from the window pane.
TEST_F(ShellDesktopMediaPickerTest, WindowsNeverShareAudioAndPanesKeepChoices) {
  FakeDesktopMediaList* screens = AddList(ListType::kScreen);
  FakeDesktopMediaList* windows = AddList(ListType::kWindow);
  screens->AddSource(ScreenSource(1, u"A"));
  screens->AddSource(ScreenSource(2, u"B"));
  DesktopMediaList::Source window;
  window.id = content::DesktopMediaID(content::DesktopMediaID::TYPE_WINDOW, 7);
  window.name = u"Notes";
  windows->AddSource(window);
  Show(/*audio=*/true);
  fake()->Select(tab(), 1);
  fake()->PickSegment(tab(), 1);
  RunUntilIdle();
  EXPECT_EQ(Card()->selected, -1);
  fake()->PickSegment(tab(), 0);
  RunUntilIdle();
  EXPECT_EQ(Card()->selected, 1);
  fake()->PickSegment(tab(), 1);
  RunUntilIdle();
  fake()->Select(tab(), 0);
  fake()->SetChecked(tab(), true);
  fake()->PressAccept(tab());
  RunUntilIdle();
  ASSERT_EQ(results_.size(), 1u);
  ASSERT_TRUE(results_[0].has_value());
  // Both panes have a row 0, so id 7 proves that the answer was read from the pane shown and not
  // from the screens, whose ids are 1 and 2.
  EXPECT_EQ(results_[0]->id, 7);
  // The box was checked and audio was requested, but a window source still comes back without
  // audio.
  EXPECT_FALSE(results_[0]->audio_share);
}

// The counterpart of the window case: with the same request and the same checked box, a screen
// source does carry audio.
TEST_F(ShellDesktopMediaPickerTest, ScreenAudioFollowsTheCheckbox) {
  FakeDesktopMediaList* screens = AddList(ListType::kScreen);
  screens->AddSource(ScreenSource(1, u"A"));
  Show(/*audio=*/true);
  fake()->Select(tab(), 0);
  fake()->SetChecked(tab(), true);
  fake()->PressAccept(tab());
  RunUntilIdle();
  ASSERT_TRUE(results_.at(0).has_value());
  EXPECT_TRUE(results_[0]->audio_share);
}

TEST_F(ShellDesktopMediaPickerTest, MissingScreenPermission) {
  FakeDesktopMediaList* screens = AddList(ListType::kScreen);
  screens->AddSource(ScreenSource(1, u"A"));
  Show();
  // Showing a screen list must have created a permission checker; running an empty callback below
  // would crash.
  ASSERT_TRUE(permission_);
  permission_.Run(false);
  ASSERT_NE(Card(), nullptr);
  // The list still holds its one source, but the rows are withheld while permission is missing,
  // and the link takes the user to the settings.
  EXPECT_TRUE(Card()->items.empty());
  EXPECT_EQ(Card()->link, u"Open System Settings");
  EXPECT_NE(Card()->items_status.find(u"System Settings"),
            std::u16string::npos);
  fake()->PressLink(tab());
  RunUntilIdle();
  EXPECT_EQ(
      base::mac::GetOpenedSystemSettingsPanesForTesting(),
      std::vector<base::mac::SystemSettingsPane>{
          base::mac::SystemSettingsPane::kPrivacySecurity_ScreenRecording});
  // Following the link does not end the request: the card stays up, so a later grant through the
  // same callback can bring the row back.
  EXPECT_NE(Card(), nullptr);
  permission_.Run(true);
  ASSERT_EQ(Card()->items.size(), 1u);
  EXPECT_TRUE(Card()->link.empty());
}

TEST_F(ShellDesktopMediaPickerTest, CancelDeliversOnceAndLateEventsNothing) {
  FakeDesktopMediaList* screens = AddList(ListType::kScreen);
  screens->AddSource(ScreenSource(1, u"A"));
  Show();
  // Fetched before the cancel, so the late answer below can be sent straight to the host after the
  // card has gone.
  ShellPageDialogHost* host = window_->GetPageDialogHost();
  fake()->PressCancel(tab());
  RunUntilIdle();
  ASSERT_EQ(results_.size(), 1u);
  EXPECT_EQ(results_[0].error(),
            blink::mojom::MediaStreamRequestResult::PERMISSION_DENIED_BY_USER);
  // Two late events follow the cancel, a new source and an accepting answer. Neither may add a
  // second result to results_.
  screens->AddSource(ScreenSource(2, u"B"));
  ShellPageDialogAnswer accept;
  accept.accept = true;
  accept.selected = 0;
  host->OnPageDialogAnswer(tab(), accept);
  RunUntilIdle();
  EXPECT_EQ(results_.size(), 1u);
}

TEST_F(ShellDesktopMediaPickerTest, NeverShownTabIsResizedBeforeSharing) {
  // Empty bounds stand for a tab that was never laid out. Sharing it is expected to give it 800 by
  // 600 first.
  content::WebContents* background =
      AddPage("https://docs.example/", window_.get(), gfx::Rect());
  FakeDesktopMediaList* tabs = AddList(ListType::kWebContents);
  tabs->AddSource(TabSource(page_, u"Meeting"));
  tabs->AddSource(TabSource(background, u"Docs"));
  Show();
  // The requesting tab is listed: no extra row, its own note.
  EXPECT_EQ(Card()->items[0].note, u"This page");
  // The requesting page is in the list here, so rows and sources line up and row 1 is the
  // background tab.
  fake()->Select(tab(), 1);
  fake()->PressAccept(tab());
  RunUntilIdle();
  ASSERT_TRUE(results_.at(0).has_value());
  EXPECT_EQ(background->GetContainerBounds(), gfx::Rect(0, 0, 800, 600));
}

// A delegated list gets no pane of its own but a link in the card. Its presence also changes the
// title, which would be "Share a tab" with the tabs list alone.
TEST_F(ShellDesktopMediaPickerTest, DelegatedListRunsTheSystemPicker) {
  FakeDesktopMediaList* tabs = AddList(ListType::kWebContents);
  FakeDesktopMediaList* system = AddList(ListType::kScreen, /*delegated=*/true);
  Show();
  EXPECT_EQ(Card()->title, u"Choose what to share with meet.example");
  EXPECT_EQ(Card()->link, u"Screen or Window…");
  EXPECT_EQ(Card()->items.size(), 1u);  // This page, as the list is empty.
  EXPECT_EQ(tabs->observer() != nullptr, true);
  fake()->PressLink(tab());
  RunUntilIdle();
  // The card steps aside while the system picker runs.
  EXPECT_EQ(Card(), nullptr);
  EXPECT_EQ(system->show_delegated_count(), 1);
  // Dismissing the system picker does not end the request: the page is activated once and the card
  // returns.
  system->DismissDelegated();
  EXPECT_EQ(delegate_.activations, 1);
  ASSERT_NE(Card(), nullptr);
  system->AddSource(ScreenSource(5, u"Display"));
  // A delegated choice finishes the request even though the card is up again, and takes the card
  // down with it.
  system->ChooseDelegated();
  RunUntilIdle();
  ASSERT_TRUE(results_.at(0).has_value());
  EXPECT_EQ(results_[0]->id, 5);
  EXPECT_EQ(Card(), nullptr);
}

TEST_F(ShellDesktopMediaPickerTest, OddSourceNames) {
  FakeDesktopMediaList* tabs = AddList(ListType::kWebContents);
  content::WebContents* a = AddPage("https://a.example/", window_.get());
  content::WebContents* b = AddPage("https://b.example/", window_.get());
  content::WebContents* c = AddPage("https://c.example/", window_.get());
  tabs->AddSource(TabSource(a, u"\U0001F600 party"));
  tabs->AddSource(TabSource(b, u""));
  tabs->AddSource(TabSource(c, u"\u202eevil\u0007"));
  Show();
  ASSERT_EQ(Card()->items.size(), 4u);
  // The emoji takes two UTF-16 units, so the letter has to be a whole character and not the first
  // unit. The empty name in the next row falls back to a middle dot.
  EXPECT_EQ(Card()->items[1].icon_letter, u"\U0001F600");
  EXPECT_EQ(Card()->items[2].icon_letter, u"\u00b7");
  // The title keeps the source name as given, including its direction override and control
  // character.
  EXPECT_EQ(Card()->items[3].title, u"\u202eevil\u0007");
}

TEST_F(ShellDesktopMediaPickerTest, PageDestroyedWithdrawsAndCancels) {
  FakeDesktopMediaList* screens = AddList(ListType::kScreen);
  screens->AddSource(ScreenSource(1, u"A"));
  Show();
  const int id = tab();
  DestroyPage(page_);
  // The card and the queue entry are gone as soon as the page is, before any posted task runs; the
  // failed result is read only after the loop has been drained.
  EXPECT_EQ(fake()->card(id), nullptr);
  EXPECT_TRUE(GetPageDialogQueueForTesting().empty());
  RunUntilIdle();
  ASSERT_EQ(results_.size(), 1u);
  EXPECT_FALSE(results_[0].has_value());
}

TEST_F(ShellDesktopMediaPickerTest, OtherRequestsGoToThePlatformPicker) {
  auto platform = std::make_unique<RecordingPicker>();
  RecordingPicker* raw = platform.get();
  std::unique_ptr<DesktopMediaPicker> picker =
      ShellDesktopMediaPicker::Create(std::move(platform));
  DesktopMediaPicker::Params params;
  params.web_contents = page_;
  // The first of two reasons to pass a request on: it comes from an extension. The second, below,
  // is a getDisplayMedia request from a page added without a shell window.
  params.request_source = DesktopMediaPicker::RequestSource::kExtension;
  picker->Show(params, {}, base::DoNothing());
  content::WebContents* plain = AddPage("https://p.example/", nullptr);
  params.web_contents = plain;
  params.request_source = DesktopMediaPicker::RequestSource::kGetDisplayMedia;
  picker->Show(params, {}, base::DoNothing());
  EXPECT_EQ(raw->shows, 2);
  EXPECT_EQ(GetShellMediaPickerTitle(), u"Share a tab");
  EXPECT_EQ(GetShellMediaPickerTabLabel(), u"Tab");

  // With the feature off, Create returns the very picker it was given, and the wording is nullopt.
  base::test::ScopedFeatureList features;
  features.InitAndDisableFeature(kHalvexOneWindow);
  auto plain_picker = std::make_unique<RecordingPicker>();
  DesktopMediaPicker* plain_raw = plain_picker.get();
  EXPECT_EQ(ShellDesktopMediaPicker::Create(std::move(plain_picker)).get(),
            plain_raw);
  EXPECT_EQ(GetShellMediaPickerTitle(), std::nullopt);
}

}  // namespace
}  // namespace halvex
