/*
 * Drives the notices model against real infobar managers in test tabs and checks both the free
 * functions that classify, describe and act on one infobar and the model built from them. The
 * fixture's tab list stands for the shell window: the model asks for it through a callback, reads
 * the infobars behind it and gives back cards or panel rows. Test delegates answer from fields a
 * test can change and count what they are asked to do in one shared record. Changes reach the
 * tests through a counter raised from a posted task, so tests that watch it read the model first,
 * then drain the task queue before looking.
 */
#include "halvex/browser/window/shell_notices.h"

#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "base/functional/bind.h"
#include "base/strings/string_number_conversions.h"
#include "base/strings/utf_string_conversions.h"
#include "chrome/browser/lifetime/application_lifetime.h"
#include "chrome/browser/media/webrtc/media_capture_devices_dispatcher.h"
#include "chrome/browser/media/webrtc/media_stream_capture_indicator.h"
#include "chrome/browser/ui/browser_window.h"
#include "chrome/browser/ui/tab_sharing/tab_sharing_infobar_delegate.h"
#include "components/infobars/content/content_infobar_manager.h"
#include "components/infobars/core/confirm_infobar_delegate.h"
#include "components/infobars/core/infobar.h"
#include "content/public/browser/web_contents.h"
#include "halvex/browser/core/test/scoped_ui_locale.h"
#include "halvex/browser/window/shell_site_info.h"
#include "halvex/browser/window/shell_translate_state.h"
#include "halvex/browser/window/test/shell_tab_test_util.h"
#include "ui/views/controls/label.h"
#include "ui/views/controls/styled_label.h"

namespace halvex {
namespace {

using infobars::InfoBar;
using infobars::InfoBarDelegate;

// What the test infobars were asked to do.
struct Calls {
  int accepted = 0;
  int cancelled = 0;
  int links = 0;
  int dismissed = 0;
  // Index handed to the last OpenMessageLink() call. It keeps its value until the next such call.
  size_t last_part = 0;
  // Bits of the sharing buttons, in the order they were pressed.
  std::vector<int> sharing;
};

// Confirm delegate whose answers can be changed after its infobar was added, since descriptions
// and actions ask the delegate at the time of the call. The Calls record is borrowed and has to
// outlive the infobar that owns this delegate.
class TestInfoBarDelegate : public ConfirmInfoBarDelegate {
 public:
  TestInfoBarDelegate(int identifier, std::u16string message, Calls* calls)
      : identifier_(identifier), message_(std::move(message)), calls_(calls) {}

  // The cast lets a test pass a plain number without needing its enumerator.
  InfoBarIdentifier GetIdentifier() const override {
    return static_cast<InfoBarIdentifier>(identifier_);
  }
  std::u16string GetMessageText() const override { return message_; }
  int GetButtons() const override { return buttons; }
  bool IsButtonEnabled(InfoBarButton button) const override {
    // The field is a bit mask over the same values as the buttons, so BUTTON_OK | BUTTON_CANCEL
    // turns both off and 0 leaves both enabled.
    return !(disabled & button);
  }
  std::u16string GetLinkText() const override { return link; }
  bool IsCloseable() const override { return closeable; }
  MessageWithLinks GetMessageWithLinks() const override { return parts; }
  // The result tells the caller whether the infobar goes away: true removes it, false leaves it in
  // place. Cancel() and the link methods follow the same convention.
  bool Accept() override {
    ++calls_->accepted;
    return accept_removes;
  }
  bool Cancel() override {
    ++calls_->cancelled;
    return true;
  }
  bool LinkClicked(WindowOpenDisposition disposition) override {
    ++calls_->links;
    // False keeps the infobar after a plain link, whereas OpenMessageLink() returns true and so
    // lets it be removed.
    return false;
  }
  bool OpenMessageLink(size_t index, WindowOpenDisposition) override {
    calls_->last_part = index;
    return true;
  }
  // There is no result here, so removal after a dismissal is up to the caller.
  void InfoBarDismissed() override { ++calls_->dismissed; }

  int buttons = BUTTON_OK | BUTTON_CANCEL;
  int disabled = 0;
  std::u16string link;
  bool closeable = true;
  bool accept_removes = true;
  MessageWithLinks parts;

 private:
  const int identifier_;
  const std::u16string message_;
  Calls* const calls_;
};

// A delegate that is neither a confirm nor the tab-sharing one.
class PlainDelegate : public InfoBarDelegate {
 public:
  // The identifier is the one pure virtual method of InfoBarDelegate. With the rest at its
  // defaults, AsConfirmInfoBarDelegate() returns null.
  InfoBarIdentifier GetIdentifier() const override {
    return THEME_INSTALLED_INFOBAR_DELEGATE;
  }
};

// Keeps the tabs, the call record and the model together. The tabs sit in separate browsers, yet
// the model treats whatever is in tabs_ as one window's tabs.
class ShellNoticesModelTest : public ShellTabTest {
 protected:
  // Both callbacks hold bare pointers into the fixture, which works because TearDown() destroys
  // the model before the fixture's members go away.
  ShellNoticesModelTest()
      : model_(std::make_unique<ShellNoticesModel>(
            base::BindRepeating(&ShellNoticesModelTest::Tabs,
                                base::Unretained(this)),
            base::BindRepeating([](int* n) { ++*n; }, &changed_))) {}

  void TearDown() override {
    // The model goes first, so that its observations end before the base fixture takes down its
    // own state.
    model_.reset();
    ShellTabTest::TearDown();
  }

  std::vector<content::WebContents*> Tabs() { return tabs_; }

  content::WebContents* NewTab(const std::string& name,
                               bool off_the_record = false) {
    content::WebContents* tab =
        AddTab(CreateBrowser(Browser::TYPE_NORMAL, off_the_record), name);
    // The manager is created by hand because Manager() finds one only if it was attached to the
    // tab; without this line it would return null and Add() would crash.
    infobars::ContentInfoBarManager::CreateForWebContents(tab);
    tabs_.push_back(tab);
    return tab;
  }

  infobars::ContentInfoBarManager* Manager(content::WebContents* tab) {
    return infobars::ContentInfoBarManager::FromWebContents(tab);
  }

  // Returns the delegate so that a test can adjust it; the pointer lives as long as its infobar. A
  // manager refuses an infobar equal to one it already holds, and confirm delegates are equal when
  // their message texts are, so two infobars of one tab need different messages. On a refusal both
  // the result and last_ are null.
  TestInfoBarDelegate* Add(content::WebContents* tab,
                           int identifier,
                           std::u16string message = u"Message") {
    auto delegate = std::make_unique<TestInfoBarDelegate>(
        identifier, std::move(message), &calls_);
    // Taken before the move, which leaves the unique_ptr empty.
    TestInfoBarDelegate* raw = delegate.get();
    last_ = Manager(tab)->AddInfoBar(
        std::make_unique<InfoBar>(std::move(delegate)));
    return last_ ? raw : nullptr;
  }

  // Adds a tab-sharing infobar without touching last_; use the returned pointer instead. Pressing
  // one of its three buttons appends that button's bit to calls_.sharing.
  InfoBar* AddSharing(content::WebContents* tab,
                      std::unique_ptr<views::View> label = nullptr) {
    if (!label) {
      label = std::make_unique<views::Label>(u"Sharing this tab");
    }
    return TabSharingInfoBarDelegate::Create(
        Manager(tab), std::move(label), u"Stop", u"Share this tab instead",
        u"Go to tab",
        base::BindRepeating(
            [](Calls* calls, int bit) { calls->sharing.push_back(bit); },
            &calls_));
  }

  static std::vector<std::string> IdsOf(
      const std::vector<ShellNotice>& notices) {
    std::vector<std::string> ids;
    for (const ShellNotice& notice : notices) {
      ids.push_back(notice.id);
    }
    return ids;
  }

  // The process-wide indicator, so starting or stopping a stream on it changes what
  // IsTabBeingShared() reports.
  scoped_refptr<MediaStreamCaptureIndicator> indicator() {
    return MediaCaptureDevicesDispatcher::GetInstance()
        ->GetMediaStreamCaptureIndicator();
  }

  std::vector<content::WebContents*> tabs_;
  Calls calls_;
  // Result of the latest Add(). It dangles once that infobar is removed or replaced, so a test has
  // to add another before using it again.
  InfoBar* last_ = nullptr;
  // How many times the model has run its changed callback.
  int changed_ = 0;
  std::unique_ptr<ShellNoticesModel> model_;
};

// Classification.

TEST(NoticeClassTest, IdentifierTable) {
  struct Case {
    int identifier;
    NoticeClass notice_class;
    int icon;
  };
  // Class and icon are looked up separately: 14 and 133 are both kPage, but the first has icon 0
  // and the second 10. Numbers beside known ones, such as 16 next to 15 or 136 next to 135, have
  // to fall through to kNone and 0.
  const Case cases[] = {
      {11, NoticeClass::kNone, 0},      {12, NoticeClass::kCritical, 9},
      {13, NoticeClass::kCritical, 4},  {14, NoticeClass::kPage, 0},
      {15, NoticeClass::kNotice, 8},    {16, NoticeClass::kNone, 0},
      {40, NoticeClass::kReload, 0},    {42, NoticeClass::kPage, 0},
      {43, NoticeClass::kNotice, 7},    {48, NoticeClass::kReload, 0},
      {73, NoticeClass::kCritical, 2},  {93, NoticeClass::kCapture, 1},
      {96, NoticeClass::kNotice, 5},    {113, NoticeClass::kPage, 0},
      {130, NoticeClass::kCritical, 3}, {133, NoticeClass::kPage, 10},
      {135, NoticeClass::kNotice, 6},   {136, NoticeClass::kNone, 0},
      {-1, NoticeClass::kNone, 0},      {0, NoticeClass::kNone, 0},
      {1 << 30, NoticeClass::kNone, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.identifier);
    EXPECT_EQ(c.notice_class, NoticeClassForIdentifier(c.identifier));
    EXPECT_EQ(c.icon, NoticeIconForIdentifier(c.identifier));
  }
  // Far outside the table, where "identifier - 12" leaves the int range.
  constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
  // kMin + 11 is the last value for which subtracting 12 overflows, as it would give kMin - 1;
  // kMin + 12 would give exactly kMin. Signed overflow is undefined in C++, so a range check has
  // to come before the subtraction or avoid it. The maximum covers the other end.
  for (int32_t identifier :
       {kMin, kMin + 1, kMin + 11, std::numeric_limits<int32_t>::max()}) {
    SCOPED_TRACE(identifier);
    EXPECT_EQ(NoticeClass::kNone, NoticeClassForIdentifier(identifier));
    EXPECT_EQ(0, NoticeIconForIdentifier(identifier));
  }
}

// Identifier 43 alone does not settle the class: the message text decides between kNone and
// kNotice.
TEST_F(ShellNoticesModelTest, OwnTranslationSwitchIsNoUnsupportedFlag) {
  content::WebContents* tab = NewTab("a");
  // The message is built from the live value of ShellTranslateSecurityOrigin(), so it stays in
  // step with the switch the browser sets for itself.
  Add(tab, 43,
      u"You are using an unsupported command-line flag: "
      u"--translate-security-origin=" +
          base::UTF8ToUTF16(std::string(ShellTranslateSecurityOrigin())));
  EXPECT_EQ(NoticeClass::kNone, NoticeClassOf(last_));
  Add(tab, 43, u"You are using an unsupported command-line flag: --no-sandbox");
  EXPECT_EQ(NoticeClass::kNotice, NoticeClassOf(last_));
  std::vector<ShellNotice> notices = model_->GetNotices();
  // Two infobars are present but one card results, as the first is classified kNone.
  ASSERT_EQ(1u, notices.size());
  EXPECT_FALSE(notices[0].critical);
  EXPECT_EQ(7, notices[0].icon);
}

// Descriptions.

TEST_F(ShellNoticesModelTest, DescriptionOfConfirmInfoBars) {
  content::WebContents* tab = NewTab("a");
  TestInfoBarDelegate* cancel_only = Add(tab, 15, u"Cancel only");
  // Set after the infobar was added; the description below still sees it.
  cancel_only->buttons = ConfirmInfoBarDelegate::BUTTON_CANCEL;
  InfoBarDescription d = DescribeInfoBar(last_);
  ASSERT_TRUE(d.valid);
  ASSERT_EQ(1u, d.buttons.size());
  EXPECT_EQ(InfoBarAction::kCancel, d.buttons[0].action);
  // The default is the first button offered, so a lone Cancel becomes the default, while next to
  // OK it is not.
  EXPECT_TRUE(d.buttons[0].is_default);

  Add(tab, 15, u"Both");
  d = DescribeInfoBar(last_);
  ASSERT_EQ(2u, d.buttons.size());
  EXPECT_TRUE(d.buttons[0].is_default);
  EXPECT_FALSE(d.buttons[1].is_default);
  // The label comes from ConfirmInfoBarDelegate itself, as the test delegate does not override
  // GetButtonLabel().
  EXPECT_EQ(u"OK", d.buttons[0].text);

  TestInfoBarDelegate* parts = Add(tab, 15, u"Parts");
  parts->buttons = 0;
  parts->parts.text = u"Read the help page now";
  parts->parts.parts = {
      {u"Read the ", false}, {u"help page", true}, {u" now", false}};
  // The index counts all parts, not just links: "Read the " is 0 and "help page" is 1, so
  // link_index is 1 although it is the first link. It goes back unchanged to OpenMessageLink().
  d = DescribeInfoBar(last_);
  EXPECT_TRUE(d.buttons.empty());
  EXPECT_EQ(u"help page", d.link_text);
  EXPECT_EQ(InfoBarAction::kLinkPart, d.link_action);
  EXPECT_EQ(1u, d.link_index);

  // Link parts out of range are never followed: the index is the part's.
  parts->parts.parts = {{u"no links", false}};
  d = DescribeInfoBar(last_);
  // No part is marked as a link, so there is no link to offer even though the parts hold text.
  EXPECT_TRUE(d.link_text.empty());

  // A megabyte of text is carried as it is.
  Add(tab, 15, std::u16string(1 << 20, u'x'));
  EXPECT_EQ(size_t{1} << 20, DescribeInfoBar(last_).text.size());

  Manager(tab)->AddInfoBar(
      std::make_unique<InfoBar>(std::make_unique<PlainDelegate>()));
  // This infobar did not go through Add(), so last_ still names the previous one; the new infobar
  // is the last in the manager's list.
  EXPECT_FALSE(DescribeInfoBar(Manager(tab)->infobars().back().get()).valid);
}

TEST_F(ShellNoticesModelTest, SharingTextFromItsView) {
  content::WebContents* tab = NewTab("a");
  // The text is gathered from the label's child views in order: a Label gives "Sharing ", the
  // plain View gives nothing and the StyledLabel gives "a.test".
  auto view = std::make_unique<views::View>();
  view->AddChildView(std::make_unique<views::Label>(u"Sharing "));
  view->AddChildView(std::make_unique<views::View>());
  auto styled = std::make_unique<views::StyledLabel>();
  styled->SetText(u"a.test");
  view->AddChildView(std::move(styled));
  InfoBar* infobar = AddSharing(tab, std::move(view));
  InfoBarDescription d = DescribeInfoBar(infobar);
  ASSERT_TRUE(d.valid);
  EXPECT_EQ(u"Sharing a.test", d.text);
  ASSERT_EQ(3u, d.buttons.size());
  EXPECT_EQ(InfoBarAction::kSharingButton1, d.buttons[0].action);
  EXPECT_TRUE(d.buttons[0].is_default);
  // The third button carries bit 8, not 4 or 3, so position and action must not be derived from
  // each other.
  EXPECT_EQ(InfoBarAction::kSharingButton8, d.buttons[2].action);
  EXPECT_FALSE(d.closeable);

  infobar->label_view()->SetAccessibleName(u"Named");
  // An accessible name on the view wins over the text of its children.
  EXPECT_EQ(u"Named", DescribeInfoBar(infobar).text);

  RunInfoBarAction(infobar, InfoBarAction::kSharingButton2, 0);
  EXPECT_EQ(std::vector<int>{2}, calls_.sharing);
  // Sharing actions on other infobars do nothing.
  Add(tab, 15);
  RunInfoBarAction(last_, InfoBarAction::kSharingButton1, 0);
  EXPECT_EQ(std::vector<int>{2}, calls_.sharing);
}

// Actions on one infobar.

TEST_F(ShellNoticesModelTest, ActionsRemoveTheInfoBarAsTheDelegateSays) {
  content::WebContents* tab = NewTab("a");
  TestInfoBarDelegate* kept = Add(tab, 15, u"kept");
  // Accept() will return false, so this one infobar survives the accept and the link below and is
  // still there to be dismissed.
  kept->accept_removes = false;
  RunInfoBarAction(last_, InfoBarAction::kAccept, 0);
  EXPECT_EQ(1, calls_.accepted);
  EXPECT_EQ(1u, Manager(tab)->infobars_count());
  RunInfoBarAction(last_, InfoBarAction::kLink, 0);
  EXPECT_EQ(1, calls_.links);
  EXPECT_EQ(1u, Manager(tab)->infobars_count());
  RunInfoBarAction(last_, InfoBarAction::kDismiss, 0);
  EXPECT_EQ(1, calls_.dismissed);
  // Dismissing removes the infobar without asking the delegate for a verdict.
  EXPECT_EQ(0u, Manager(tab)->infobars_count());

  Add(tab, 15, u"accepted");
  RunInfoBarAction(last_, InfoBarAction::kAccept, 0);
  EXPECT_EQ(0u, Manager(tab)->infobars_count());
  Add(tab, 15, u"part");
  // The part index reaches the delegate as it was given, here 4; the true result of
  // OpenMessageLink() then removes the infobar.
  RunInfoBarAction(last_, InfoBarAction::kLinkPart, 4);
  EXPECT_EQ(4u, calls_.last_part);
  EXPECT_EQ(0u, Manager(tab)->infobars_count());

  // An infobar without an owner is left alone.
  InfoBar orphan(std::make_unique<TestInfoBarDelegate>(15, u"o", &calls_));
  RunInfoBarAction(&orphan, InfoBarAction::kDismiss, 0);
  // Still 1 from the dismissal further up: with no owner, the delegate is not even told.
  EXPECT_EQ(1, calls_.dismissed);
}

// The notices.

TEST_F(ShellNoticesModelTest, EqualInfoBarsOfTwoTabsMakeOneNotice) {
  content::WebContents* a = NewTab("a");
  content::WebContents* b = NewTab("b");
  Add(a, 15, u"Theme installed");
  Add(b, 15, u"Theme installed");
  std::vector<ShellNotice> notices = model_->GetNotices();
  ASSERT_EQ(1u, notices.size());
  // Each infobar gets its own number, and the notice is named after its first infobar. Tab b's
  // infobar uses up number 2 without showing it.
  EXPECT_EQ("n:1", notices[0].id);
  EXPECT_EQ(8, notices[0].icon);
  EXPECT_EQ(-1.0, notices[0].progress);
  EXPECT_TRUE(notices[0].closeable);
  model_->PressButton("n:1", 0);
  // The action runs on the first infobar; the equal one in tab b is removed without a second
  // Accept(), so the count is 1 while both managers end up empty.
  EXPECT_EQ(1, calls_.accepted);
  EXPECT_EQ(0u, Manager(a)->infobars_count());
  EXPECT_EQ(0u, Manager(b)->infobars_count());
  EXPECT_TRUE(model_->GetNotices().empty());
}

TEST_F(ShellNoticesModelTest, CriticalFirstThenNewest) {
  content::WebContents* tab = NewTab("a");
  Add(tab, 73, u"Automation");
  Add(tab, 15, u"Theme");
  Add(tab, 96, u"Monitoring");
  // The critical 73 leads although it is the oldest. The other two follow with the higher number
  // first, so 3 comes before 2.
  EXPECT_EQ((std::vector<std::string>{"n:1", "n:3", "n:2"}),
            IdsOf(model_->GetNotices()));
}

TEST_F(ShellNoticesModelTest, PageAndReloadInfoBarsAreNoCards) {
  content::WebContents* tab = NewTab("a");
  for (int id : {14, 40, 42, 48, 113, 133}) {
    // The number in the text keeps the messages different; with equal texts the manager would
    // refuse the later infobars.
    Add(tab, id, u"Page " + base::NumberToString16(id));
  }
  // Identifier 15 normally makes a card, but an infobar with no text makes none.
  Add(tab, 15, u"");
  EXPECT_TRUE(model_->GetNotices().empty());
}

TEST_F(ShellNoticesModelTest, OneSharingNoticePerProfile) {
  content::WebContents* a = NewTab("a");
  content::WebContents* b = NewTab("b");
  content::WebContents* private_tab = NewTab("c", /*off_the_record=*/true);
  // The second profile is a local, so whatever uses it has to be gone before the test body ends.
  TestingProfile other_profile;
  Browser* other = Browser::Create(
      Browser::CreateParams(Browser::TYPE_NORMAL, &other_profile, true));
  other->window()->Show();
  // NewTab() always uses the fixture's own browsers, so this tab gets its manager and its place in
  // tabs_ by hand.
  content::WebContents* d = AddTab(other, "d");
  infobars::ContentInfoBarManager::CreateForWebContents(d);
  tabs_.push_back(d);
  for (content::WebContents* tab : {a, b, private_tab, d}) {
    AddSharing(tab);
  }
  std::vector<ShellNotice> notices = model_->GetNotices();
  // Both are critical: the later profile's infobar comes first.
  EXPECT_EQ((std::vector<std::string>{"share:1", "share:0"}), IdsOf(notices));
  for (const ShellNotice& notice : notices) {
    EXPECT_TRUE(notice.critical);
    EXPECT_EQ(1, notice.icon);
    ASSERT_EQ(3u, notice.buttons.size());
    EXPECT_TRUE(notice.buttons[0].primary);
    EXPECT_FALSE(notice.buttons[1].primary);
  }
  model_->PressButton("share:1", 0);
  // The first button sends bit 1, and just once.
  EXPECT_EQ(std::vector<int>{1}, calls_.sharing);
  // The order matters: the model lets go of the tabs, the browsers close, and the tasks they
  // posted run while other_profile still exists.
  model_.reset();
  chrome::CloseAllBrowsers();
  task_environment_.RunUntilIdle();
}

TEST_F(ShellNoticesModelTest, LinksAndClosing) {
  content::WebContents* a = NewTab("a");
  content::WebContents* b = NewTab("b");
  TestInfoBarDelegate* first = Add(a, 96, u"Monitored");
  first->parts.text = u"See why";
  first->parts.parts = {{u"See why", true}};
  Add(b, 96, u"Monitored");
  ASSERT_EQ("n:1", model_->GetNotices()[0].id);
  // The link is that of the first infobar; the one in tab b has none, and the two still merge.
  EXPECT_EQ(u"See why", model_->GetNotices()[0].link_text);
  model_->OpenLink("n:1");
  EXPECT_EQ(0u, calls_.last_part);
  // The link removed the first infobar, and with it the merged one.
  EXPECT_EQ(0u, Manager(a)->infobars_count());
  EXPECT_EQ(0u, Manager(b)->infobars_count());

  TestInfoBarDelegate* fixed = Add(a, 15, u"Not closeable");
  // Infobars 1 and 2 are gone but their numbers are not reused, so this one is 3. As it cannot be
  // closed, Close() neither dismisses it nor removes the one in tab b.
  fixed->closeable = false;
  Add(b, 15, u"Not closeable");
  model_->Close("n:3");
  EXPECT_EQ(0, calls_.dismissed);
  EXPECT_EQ(1u, Manager(b)->infobars_count());
  fixed->closeable = true;
  model_->Close("n:3");
  // Just the first infobar's delegate hears of the dismissal; the merged one is simply removed.
  EXPECT_EQ(1, calls_.dismissed);
  EXPECT_EQ(0u, Manager(a)->infobars_count());
  EXPECT_EQ(0u, Manager(b)->infobars_count());
}

TEST_F(ShellNoticesModelTest, BadIdsAndButtonsDoNothing) {
  content::WebContents* tab = NewTab("a");
  TestInfoBarDelegate* delegate = Add(tab, 15, u"Theme");
  delegate->disabled = ConfirmInfoBarDelegate::BUTTON_OK;
  model_->GetNotices();
  task_environment_.RunUntilIdle();
  // Taken after the queue is drained, so the change caused by adding the infobar is not mistaken
  // for one caused by the calls below.
  const int changed = changed_;
  // Ids are matched exactly: "n:2" is well formed but names nothing, and "n:1 " differs from the
  // real id by a trailing blank.
  for (const std::string id : {"", "n:", "n:2", "n:x", "share:0", "n:1 "}) {
    model_->PressButton(id, 1);
    model_->OpenLink(id);
    model_->Close(id + "z");
  }
  model_->PressButton("n:1", 0);  // disabled
  // A disabled button keeps its place in the list, so OK is 0, Cancel is 1 and 2 is the first
  // index out of range.
  model_->PressButton("n:1", 2);  // out of range
  // Cut down to 32 bits this index would be 0, a real button, so it has to be compared at full
  // width.
  model_->PressButton("n:1", size_t{1} << 40);
  model_->OpenLink("n:1");  // no link
  task_environment_.RunUntilIdle();
  EXPECT_EQ(0, calls_.accepted);
  EXPECT_EQ(0, calls_.cancelled);
  EXPECT_EQ(changed, changed_);
  EXPECT_EQ(1u, Manager(tab)->infobars_count());
}

TEST_F(ShellNoticesModelTest, ABurstOverFiftyTabsGivesOneChange) {
  for (int i = 0; i < 50; ++i) {
    NewTab("t" + base::NumberToString(i));
  }
  // The model was built while tabs_ was empty, so it has to ask for the tabs once before their
  // managers can report to it.
  model_->GetNotices();
  task_environment_.RunUntilIdle();
  changed_ = 0;
  for (content::WebContents* tab : tabs_) {
    for (int id : {15, 73, 96}) {
      Add(tab, id, u"Burst " + base::NumberToString16(id));
    }
    // last_ is the infobar with identifier 96, so each tab keeps 15 and 73. That makes four events
    // per tab and 200 in all.
    Manager(tab)->RemoveInfoBar(last_);
  }
  // Nothing runs during the burst itself: the callback waits for a task, and further events join
  // the one already scheduled.
  EXPECT_EQ(0, changed_);
  task_environment_.RunUntilIdle();
  EXPECT_EQ(1, changed_);
  // The two remaining kinds have equal texts in all fifty tabs, so a hundred infobars become two
  // notices.
  EXPECT_EQ(2u, model_->GetNotices().size());
}

TEST_F(ShellNoticesModelTest, TabsLeavingTheWindowAreForgotten) {
  content::WebContents* a = NewTab("a");
  Add(a, 15, u"Theme");
  ASSERT_EQ(1u, model_->GetNotices().size());
  tabs_.clear();
  // This read does the forgetting: the tab is no longer in the list, so its infobar's number is
  // dropped although the infobar still exists.
  EXPECT_TRUE(model_->GetNotices().empty());
  // Back in the window, the infobar gets a new number.
  tabs_.push_back(a);
  EXPECT_EQ("n:2", model_->GetNotices()[0].id);
  // A replaced infobar keeps its number.
  Manager(a)->ReplaceInfoBar(
      last_, std::make_unique<InfoBar>(
                 std::make_unique<TestInfoBarDelegate>(15, u"New", &calls_)));
  // The new infobar takes over number 2 despite its different text, so a card keeps its id across
  // a replacement.
  EXPECT_EQ("n:2", model_->GetNotices()[0].id);
  tabs_.push_back(nullptr);
  tabs_.push_back(a);
  // The list is now a, null, a: the null entry is skipped and the repeated tab adds no second
  // notice.
  EXPECT_EQ(1u, model_->GetNotices().size());
}

TEST_F(ShellNoticesModelTest, ChangeTaskAfterTheModelIsGoneDoesNothing) {
  content::WebContents* tab = NewTab("a");
  model_->GetNotices();
  Add(tab, 15);
  // The add above left a change task pending. The model dies before the task runs, and the counter
  // must stay at 0.
  model_.reset();
  task_environment_.RunUntilIdle();
  EXPECT_EQ(0, changed_);
}

TEST_F(ShellNoticesModelTest, ManagerShuttingDownForgetsItsInfoBars) {
  content::WebContents* tab = NewTab("a");
  Add(tab, 15);
  model_->GetNotices();
  // Cleared before the browsers close, so the model is not handed destroyed tabs. No read happens
  // in between, so the model is still watching the manager when it shuts down.
  tabs_.clear();
  chrome::CloseAllBrowsers();
  task_environment_.RunUntilIdle();
  EXPECT_TRUE(model_->GetNotices().empty());
}

// The notice rows of the site information panel.

TEST_F(ShellNoticesModelTest, PageNoticeRowsLeadThePanel) {
  for (const auto& [locale, got_it] :
       {std::pair{"en-US", u"Got It"}, std::pair{"zh-CN", u"知道了"}}) {
    test::ScopedUiLocale ui_locale(locale);
    content::WebContents* tab = NewTab("a");
    Add(tab, 42, u"Did you mean a.test?");
    const std::string id =
        "notice:" + base::NumberToString(model_->GetNotices().size() + 0);
    EXPECT_TRUE(model_->HasSiteInfoNotices(tab));
    ShellSiteInfo info;
    ShellSiteInfoSection section;
    ShellSiteInfoRow request;
    request.id = "request";
    // Kind 5 is also what a notice row carries. Such a row already at the head of the section
    // stays first, and the notice goes after it and before "conn".
    request.kind = 5;
    ShellSiteInfoRow conn;
    conn.id = "conn";
    section.rows = {request, conn};
    info.sections.push_back(section);
    // Starts as true to show that adding a notice row clears it.
    info.internal = true;
    model_->AddSiteInfoRows(tab, info);
    ASSERT_EQ(3u, info.sections[0].rows.size());
    const ShellSiteInfoRow& row = info.sections[0].rows[1];
    EXPECT_EQ("request", info.sections[0].rows[0].id);
    EXPECT_EQ(0u, row.id.find("notice:"));
    EXPECT_EQ(5, row.kind);
    EXPECT_EQ(5, row.icon);
    EXPECT_EQ(2, row.request_tone);
    // The delegate's two buttons come first with codes 22 and 23. The third is the localized
    // dismiss button, added because the infobar is closeable.
    ASSERT_EQ(3u, row.buttons.size());
    EXPECT_EQ(22, row.buttons[0].action);
    EXPECT_TRUE(row.buttons[0].primary);
    EXPECT_EQ(23, row.buttons[1].action);
    EXPECT_EQ(got_it, row.buttons[2].label);
    EXPECT_EQ(25, row.buttons[2].action);
    EXPECT_TRUE(row.buttons[2].outline);
    EXPECT_FALSE(info.internal);
    EXPECT_TRUE(info.request_mode);
    EXPECT_FALSE(info.more_title.empty());

    EXPECT_TRUE(model_->RunSiteInfoAction(tab, row.id, 23));
    EXPECT_EQ(1, calls_.cancelled);
    // Cancel() returned true, so the infobar was removed and the tab has no notice left.
    EXPECT_FALSE(model_->HasSiteInfoNotices(tab));
    // The second locale repeats the same counts, so they start from zero again.
    calls_ = Calls();
  }
}

TEST_F(ShellNoticesModelTest, RowButtonsAndPanelShapes) {
  content::WebContents* tab = NewTab("a");
  TestInfoBarDelegate* single = Add(tab, 14, u"Single");
  single->buttons = ConfirmInfoBarDelegate::BUTTON_CANCEL;
  single->closeable = false;
  ShellSiteInfo info;
  info.more_title = u"kept";
  info.more_detail = u"kept too";
  model_->AddSiteInfoRows(tab, info);
  // The panel had no section, so one was made to hold the row.
  ASSERT_EQ(1u, info.sections.size());
  ASSERT_EQ(1u, info.sections[0].rows.size());
  const ShellSiteInfoRow& row = info.sections[0].rows[0];
  // One button from the delegate and no dismiss button, since the infobar is not closeable. Even a
  // lone Cancel is the primary one.
  ASSERT_EQ(1u, row.buttons.size());
  EXPECT_TRUE(row.buttons[0].primary);
  EXPECT_FALSE(row.buttons[0].outline);
  // Titles already set are kept; a default is filled in where the title is empty.
  EXPECT_EQ(u"kept", info.more_title);
  EXPECT_EQ(u"kept too", info.more_detail);

  // Disabled buttons are left out; the link gets code 24.
  single->buttons =
      ConfirmInfoBarDelegate::BUTTON_OK | ConfirmInfoBarDelegate::BUTTON_CANCEL;
  single->disabled = ConfirmInfoBarDelegate::BUTTON_CANCEL;
  single->link = u"Learn more";
  ShellSiteInfo linked;
  model_->AddSiteInfoRows(tab, linked);
  const ShellSiteInfoRow& with_link = linked.sections[0].rows[0];
  // OK and the link: Cancel is disabled and there is still no dismiss button.
  ASSERT_EQ(2u, with_link.buttons.size());
  EXPECT_EQ(24, with_link.buttons[1].action);
  EXPECT_TRUE(with_link.buttons[1].outline);
  EXPECT_TRUE(model_->RunSiteInfoAction(tab, with_link.id, 24));
  // LinkClicked() returns false, so the infobar stays and the same row id can be used for the next
  // two calls.
  EXPECT_EQ(1, calls_.links);
  // A disabled button's code runs nothing.
  EXPECT_TRUE(model_->RunSiteInfoAction(tab, with_link.id, 23));
  EXPECT_EQ(0, calls_.cancelled);
  // Not closeable: Got It does nothing.
  EXPECT_TRUE(model_->RunSiteInfoAction(tab, with_link.id, 25));
  EXPECT_EQ(0, calls_.dismissed);

  ShellSiteInfo empty;
  model_->AddSiteInfoRows(NewTab("b"), empty);
  // A tab with no notices leaves the panel as it was, without an empty section.
  EXPECT_TRUE(empty.sections.empty());
  EXPECT_FALSE(empty.request_mode);
}

TEST_F(ShellNoticesModelTest, RowIdsThatAreNoNoticeRows) {
  content::WebContents* tab = NewTab("a");
  Add(tab, 42);
  // The prefix includes the colon, so a bare "notice" is left for other handlers.
  EXPECT_FALSE(model_->RunSiteInfoAction(tab, "notice", 22));
  EXPECT_FALSE(model_->RunSiteInfoAction(tab, "perm:10", 22));
  EXPECT_FALSE(model_->RunSiteInfoAction(tab, "", 22));
  // A notice row id naming no infobar is still the model's.
  EXPECT_TRUE(model_->RunSiteInfoAction(tab, "notice:", 22));
  EXPECT_TRUE(model_->RunSiteInfoAction(tab, "notice:999", 22));
  // The prefix alone decides the result, so even a null tab gives true, with nothing run.
  EXPECT_TRUE(model_->RunSiteInfoAction(nullptr, "notice:1", 22));
  EXPECT_EQ(0, calls_.accepted);
}

TEST_F(ShellNoticesModelTest, SharingRowOnlyWhileCaptured) {
  content::WebContents* tab = NewTab("a");
  AddSharing(tab);
  // The sharing infobar exists, but a panel row also needs the tab to be captured at this moment.
  EXPECT_FALSE(model_->HasSiteInfoNotices(tab));
  EXPECT_FALSE(IsTabBeingShared(tab));
  indicator()->OnStreamStarted(tab,
                               MediaStreamCaptureIndicator::Capture::kMirrored);
  EXPECT_TRUE(IsTabBeingShared(tab));
  ShellSiteInfo info;
  model_->AddSiteInfoRows(tab, info);
  ASSERT_EQ(1u, info.sections[0].rows.size());
  const ShellSiteInfoRow& row = info.sections[0].rows[0];
  EXPECT_EQ(3, row.icon);
  EXPECT_EQ(0, row.request_tone);
  ASSERT_EQ(3u, row.buttons.size());
  EXPECT_EQ(26, row.buttons[0].action);
  EXPECT_EQ(27, row.buttons[1].action);
  EXPECT_EQ(28, row.buttons[2].action);
  EXPECT_TRUE(model_->RunSiteInfoAction(tab, row.id, 28));
  // Code 28 stands for the third button and sends bit 8.
  EXPECT_EQ(std::vector<int>{8}, calls_.sharing);
  indicator()->OnStreamStopped(tab,
                               MediaStreamCaptureIndicator::Capture::kMirrored);
  EXPECT_FALSE(model_->HasSiteInfoNotices(tab));
  // The card is independent of the capture.
  EXPECT_EQ(1u, model_->GetNotices().size());
  task_environment_.RunUntilIdle();
  // Several events before this single drain may share one task, so at least one run is expected
  // rather than an exact count.
  EXPECT_GE(changed_, 1);
}

TEST_F(ShellNoticesModelTest, SeenMarksCoverEqualNoticesOfOtherTabs) {
  content::WebContents* a = NewTab("a");
  content::WebContents* b = NewTab("b");
  Add(a, 42, u"Did you mean x.test?");
  Add(b, 42, u"Did you mean x.test?");
  EXPECT_TRUE(model_->MarkSeen(a));
  EXPECT_FALSE(model_->MarkSeen(a));
  // Tab b was not marked itself; marking a also covered the equal infobar that b had at that time.
  EXPECT_FALSE(model_->MarkSeen(b));
  // A removed and added again infobar is new.
  Manager(b)->RemoveAllInfoBars(false);
  Add(b, 42, u"Did you mean x.test?");
  // The infobar added again has a new number, which the earlier marks do not include, even though
  // the equal one in tab a was seen.
  EXPECT_TRUE(model_->MarkSeen(b));
}

}  // namespace
}  // namespace halvex
