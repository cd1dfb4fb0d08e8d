/*
 * Tests the site information panel's model by building real tabs, certificates, permissions,
 * devices and cookies, then checking the record the model returns and the effects of its actions.
 * A test prepares the tab and profile first, opens a model on the tab, reads its record through
 * small helpers that flatten it or search it by row id, and runs actions by row id and action
 * code. The fixture holds one current model and two counters that its callbacks raise for rebuild
 * and close requests. Since the model reports to those counters and watches a tab, it is destroyed
 * before the base fixture is torn down.
 */
#include "halvex/browser/window/shell_site_info_model.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/functional/bind.h"
#include "base/strings/utf_string_conversions.h"
#include "base/values.h"
#include "chrome/browser/certificate_viewer.h"
#include "chrome/browser/content_settings/cookie_settings_factory.h"
#include "chrome/browser/permissions/chooser_context_factory.h"
#include "chrome/browser/ssl/security_state_tab_helper.h"
#include "chrome/browser/ssl/stateful_ssl_host_state_delegate.h"
#include "chrome/browser/ui/browser.h"
#include "chrome/browser/ui/tabs/tab_strip_model.h"
#include "components/content_settings/browser/page_specific_content_settings.h"
#include "components/content_settings/core/browser/cookie_settings.h"
#include "components/content_settings/core/browser/host_content_settings_map.h"
#include "components/infobars/content/content_infobar_manager.h"
#include "components/infobars/core/confirm_infobar_delegate.h"
#include "components/infobars/core/infobar.h"
#include "components/permissions/object_permission_context_base.h"
#include "components/prefs/pref_service.h"
#include "content/public/browser/navigation_controller.h"
#include "content/public/browser/web_contents.h"
#include "content/public/test/mock_navigation_handle.h"
#include "halvex/browser/core/test/scoped_ui_locale.h"
#include "halvex/browser/window/shell_permission_prompt.h"
#include "halvex/browser/window/shell_prompt_support.h"
#include "halvex/browser/window/shell_tab_watchers.h"
#include "halvex/browser/window/shell_translate_state.h"
#include "halvex/browser/window/test/fake_shell_translate_source.h"
#include "halvex/browser/window/test/shell_prompt_test.h"
#include "net/cert/x509_certificate.h"
#include "net/test/cert_test_util.h"
#include "url/gurl.h"
#include "url/origin.h"

namespace halvex {
namespace {

using permissions::RequestType;

// Row ids of a record, depth first, children after their row.
void CollectIds(const std::vector<ShellSiteInfoRow>& rows,
                const std::string& indent,
                std::vector<std::string>* ids) {
  // Each level adds two spaces, so an expected id such as "  cert" also checks that the row is a
  // child, not a sibling, of the row above it.
  for (const ShellSiteInfoRow& row : rows) {
    ids->push_back(indent + row.id);
    CollectIds(row.children, indent + "  ", ids);
  }
}

// Flattens a record into one list that a test can compare in a single check. A section adds its
// title in brackets, then its rows: an untitled section holding "conn" with the child "cert" gives
// "[]", "conn", "  cert".
std::vector<std::string> Ids(const ShellSiteInfo& info) {
  std::vector<std::string> ids;
  for (const ShellSiteInfoSection& section : info.sections) {
    ids.push_back("[" + base::UTF16ToUTF8(section.title) + "]");
    CollectIds(section.rows, "", &ids);
  }
  return ids;
}

// Searches depth first and returns the first match, or null when no row has the id. The result
// points into |rows|, so it is valid only as long as that vector is alive and unchanged.
const ShellSiteInfoRow* FindRow(const std::vector<ShellSiteInfoRow>& rows,
                                const std::string& id) {
  for (const ShellSiteInfoRow& row : rows) {
    if (row.id == id) {
      return &row;
    }
    if (const ShellSiteInfoRow* child = FindRow(row.children, id)) {
      return child;
    }
  }
  return nullptr;
}

// Takes the sections in order and returns null if none has the row. The pointer refers to |info|:
// a caller that passes a temporary record has to use the result within the same expression, while
// one that keeps the pointer must keep the record in a variable.
const ShellSiteInfoRow* FindRow(const ShellSiteInfo& info,
                                const std::string& id) {
  for (const ShellSiteInfoSection& section : info.sections) {
    if (const ShellSiteInfoRow* row = FindRow(section.rows, id)) {
      return row;
    }
  }
  return nullptr;
}

// An infobar delegate that counts how often it is accepted. The counter belongs to the test and
// has to outlive the delegate, which the infobar owns.
class TestConfirmDelegate : public ConfirmInfoBarDelegate {
 public:
  TestConfirmDelegate(InfoBarIdentifier id,
                      std::u16string message,
                      int* accepted)
      : id_(id), message_(std::move(message)), accepted_(accepted) {}
  InfoBarIdentifier GetIdentifier() const override { return id_; }
  std::u16string GetMessageText() const override { return message_; }
  bool Accept() override {
    ++*accepted_;
    // True tells the infobar to close once it was accepted, which is why the reload test finds no
    // infobar left afterwards.
    return true;
  }

 private:
  InfoBarIdentifier id_;
  std::u16string message_;
  int* const accepted_;
};

// Keeps the model under test and the state around it. Tabs, the profile, the settings map and the
// permission requests come from the base fixture.
class ShellSiteInfoModelTest : public ShellPromptTest {
 protected:
  void TearDown() override {
    // The model observes a tab and works with the profile, both of which the base fixture takes
    // down, so it has to go first.
    model_.reset();
    ShellPromptTest::TearDown();
  }

  // A tab of the shell window showing |url|.
  content::WebContents* TabAt(const std::string& url) {
    content::WebContents* contents = AddShellTab("a");
    if (url != "https://a.test/") {
      contents->GetController().LoadURLWithParams(
          content::NavigationController::LoadURLParams(GURL(url)));
    }
    return contents;
  }

  // Gives the tab a certificate issued by "Test Root". |cert_error| marks the connection as one
  // with a certificate error, and a negative |valid_seconds| makes a certificate that has already
  // expired. Tests call this before Open, so that the identity is in place when the model is
  // built.
  void Secure(content::WebContents* contents,
              bool cert_error = false,
              net::CertNameEntries subject = {{"CN", "a.test"}},
              long valid_seconds = 3600) {
    const std::vector<uint8_t> der = net::MakeTestCertificateDer(
        subject, {{"CN", "Test Root"}, {"O", "Test CA"}}, valid_seconds);
    SecurityStateTabHelper::GetOrCreateForWebContents(contents)->SetCertificate(
        net::X509Certificate::CreateFromBytes(der), cert_error);
  }

  // Replaces the current model. The new one is built before the assignment destroys the old one,
  // so both exist for a moment, and a reference returned by an earlier call is invalid afterwards.
  // The counters aren't reset: they add up over all models a test opens.
  ShellSiteInfoModel& Open(content::WebContents* contents) {
    model_ = std::make_unique<ShellSiteInfoModel>(
        contents, base::BindRepeating([](int* n) { ++*n; }, &changed_),
        base::BindRepeating([](int* n) { ++*n; }, &closed_));
    return *model_;
  }

  // Reads the setting with |url| as both the requesting and the embedding site. |source| is
  // optional and receives who made the setting, which tells a lasting decision from a one-time
  // one.
  ContentSetting Setting(ContentSettingsType type,
                         const std::string& url = "https://a.test/",
                         SettingSource* source = nullptr) {
    return settings_map()->GetContentSetting(GURL(url), GURL(url), type,
                                             source);
  }

  permissions::ObjectPermissionContextBase* Usb() {
    return ChooserContextFactory::GetForProfile(
        &profile_, ContentSettingsType::USB_CHOOSER_DATA);
  }

  // The name is the one key the tests need, as the panel shows it as the title of the device's
  // row.
  static base::Value::Dict Device(const std::string& name) {
    base::Value::Dict device;
    device.Set("name", name);
    return device;
  }

  // Tests change its state directly, even while a model is open: the model has to look at the
  // current state when it builds a record or runs an action.
  FakeShellTranslateSource translate_;
  std::unique_ptr<ShellSiteInfoModel> model_;
  // Raised by the model's first callback, a request to rebuild the panel.
  int changed_ = 0;
  // Raised by the model's second callback, a request to close the panel.
  int closed_ = 0;
};

// Kinds of pages.

struct PageCase {
  const char* name;
  const char* url;
  int secure;  // 0 none, 1 valid certificate, 2 bypassed error
  bool internal;
  // The whole expected layout in the form that Ids returns, so a missing, additional or misplaced
  // row fails the case.
  std::vector<std::string> ids;
  // Compared only if the record has a "conn" row, so the 0 of the internal pages plays no part.
  int connection_icon;
};

// Checks the complete layout for each kind of page. about:blank is laid out like a page without a
// secure connection, while about:version and a file count as internal and get a single row. The
// "revoke" row appears just in the case where a certificate error was bypassed.
TEST_F(ShellSiteInfoModelTest, EveryKindOfPageHasItsLayout) {
  const std::vector<PageCase> cases = {
      {"valid certificate",
       "https://a.test/",
       1,
       false,
       {"[]", "conn", "  cert", "[Data]", "cookies", "  cookies:manage", "[]",
        "settings"},
       1},
      {"bypassed",
       "https://a.test/",
       2,
       false,
       {"[]", "conn", "  cert", "  revoke", "[Data]", "cookies",
        "  cookies:manage", "[]", "settings"},
       3},
      {"not secure",
       "http://a.test/",
       0,
       false,
       {"[]", "conn", "[Data]", "cookies", "  cookies:manage", "[]",
        "settings"},
       2},
      {"about:blank",
       "about:blank",
       0,
       false,
       {"[]", "conn", "[Data]", "cookies", "  cookies:manage", "[]",
        "settings"},
       2},
      {"internal", "chrome://settings/", 0, true, {"[]", "internal"}, 0},
      {"file", "file:///tmp/page.html", 0, true, {"[]", "internal"}, 0},
      {"about:version", "about:version", 0, true, {"[]", "internal"}, 0},
  };
  for (const PageCase& page : cases) {
    SCOPED_TRACE(page.name);
    content::WebContents* contents = TabAt(page.url);
    // The exception has to exist before the model is opened, because it is what makes the "revoke"
    // row appear next to the certificate.
    if (page.secure == 2) {
      StatefulSSLHostStateDelegate::ForBrowserContext(&profile_)->AllowCert(
          "a.test");
    }
    if (page.secure) {
      Secure(contents, page.secure == 2);
    }
    ShellSiteInfo info = Open(contents).GetSiteInfo();
    EXPECT_EQ(page.internal, info.internal);
    EXPECT_EQ(page.ids, Ids(info));
    EXPECT_EQ(model_->tab_id(), info.tab_id);
    EXPECT_NE(0, info.tab_id);
    EXPECT_FALSE(info.request_mode);
    if (const ShellSiteInfoRow* conn = FindRow(info, "conn")) {
      EXPECT_EQ(page.connection_icon, conn->icon);
      EXPECT_FALSE(conn->title.empty());
    }
    // All cases share one profile and mostly the same host, so an exception left behind by the
    // bypassed case would carry over into the cases after it.
    StatefulSSLHostStateDelegate::ForBrowserContext(&profile_)
        ->RevokeUserAllowExceptions("a.test");
  }
}

TEST_F(ShellSiteInfoModelTest, OwnPagesShowTheirTextsInBothLanguages) {
  content::WebContents* contents = TabAt("chrome://settings/");
  for (const auto& [locale, title, detail] :
       std::vector<std::tuple<std::string, std::u16string, std::u16string>>{
           {"en-US", u"This is the browser's own page",
            u"It has no site information, permissions or data."},
           {"zh-CN", u"这是浏览器自己的页面",
            u"没有网站信息，也没有权限和数据。"}}) {
    // Has to be in force before the record is built, since the record holds finished texts, not
    // message ids. It ends with the loop pass, so the next language starts from the normal one.
    test::ScopedUiLocale ui_locale(locale);
    ShellSiteInfo info = Open(contents).GetSiteInfo();
    ASSERT_EQ(1u, info.sections.size());
    EXPECT_EQ(u"halvex://settings/", info.title);
    EXPECT_EQ(title, info.sections[0].rows[0].title);
    EXPECT_EQ(detail, info.sections[0].rows[0].detail);
    EXPECT_EQ(5, info.sections[0].rows[0].icon);
    // Every action on the browser's own page closes the panel.
    EXPECT_TRUE(model_->RunAction("perm:10", 10, 1));
  }
}

// The title shows the host in Unicode, while the address of the site's settings page keeps the
// ASCII form: 中国.test in one, xn--fiqs8s.test in the other.
TEST_F(ShellSiteInfoModelTest, IdnSiteIsNamedInItsOwnScript) {
  ShellSiteInfo info = Open(TabAt("https://xn--fiqs8s.test/")).GetSiteInfo();
  EXPECT_EQ(u"中国.test", info.title);
  EXPECT_EQ(u"halvex://sites/site/xn--fiqs8s.test",
            FindRow(info, "settings")->detail);
}

// A file has the same one-row layout as the browser's own pages, but its title is the text of the
// page's identity instead of the text for own pages.
TEST_F(ShellSiteInfoModelTest, FilePageShowsTheIdentityTexts) {
  ShellSiteInfo info = Open(TabAt("file:///tmp/page.html")).GetSiteInfo();
  ASSERT_EQ(1u, info.sections.size());
  EXPECT_EQ(u"You're viewing a local or shared file",
            info.sections[0].rows[0].title);
}

// The certificate row.

TEST_F(ShellSiteInfoModelTest, CertificateRowNamesSubjectIssuerAndExpiry) {
  struct Case {
    net::CertNameEntries subject;
    std::u16string name;
  };
  const std::vector<Case> cases = {
      {{{"CN", "a.test"}, {"O", "Org"}}, u"a.test"},
      {{{"O", "Only Org"}, {"OU", "Unit"}}, u"Only Org"},
      {{{"OU", "Only Unit"}}, u"Only Unit"},
      {{}, u""},
      {{{"CN", "名字.test"}}, u"名字.test"},
  };
  for (const Case& c : cases) {
    content::WebContents* contents = TabAt("https://a.test/");
    Secure(contents, false, c.subject);
    ShellSiteInfo info = Open(contents).GetSiteInfo();
    const ShellSiteInfoRow* cert = FindRow(info, "cert");
    ASSERT_TRUE(cert);
    EXPECT_EQ(u"Certificate", cert->title);
    EXPECT_EQ(7, cert->action);
    // A result of 0 means that the text starts with the expected part, so nothing may stand before
    // the subject's name.
    EXPECT_EQ(0u, cert->detail.find(c.name + u" · Test Root · Expires "))
        << base::UTF16ToUTF8(cert->detail);
    // The date depends on the day of the run, so the test just demands that something follows the
    // label.
    EXPECT_GT(cert->detail.size(),
              (c.name + u" · Test Root · Expires ").size());
    // The row and the certificate itself must agree on the name, including the case where it is
    // empty.
    EXPECT_EQ(model_->GetCertificate()->subject().GetDisplayName(),
              base::UTF16ToUTF8(c.name));
  }
}

// A lifetime of -86400 seconds puts the expiry one day in the past. The row is still shown and
// still names the expiry, so the user can see the date.
TEST_F(ShellSiteInfoModelTest, ExpiredCertificateInChinese) {
  test::ScopedUiLocale ui_locale("zh-CN");
  content::WebContents* contents = TabAt("https://a.test/");
  Secure(contents, false, {{"CN", "a.test"}}, -86400);
  ShellSiteInfo info = Open(contents).GetSiteInfo();
  const ShellSiteInfoRow* cert = FindRow(info, "cert");
  ASSERT_TRUE(cert);
  EXPECT_EQ(u"证书", cert->title);
  EXPECT_NE(std::u16string::npos, cert->detail.find(u" · 有效期至 "));
  EXPECT_LT(model_->GetCertificate()->valid_expiry(), base::Time::Now());
}

// The request row.

TEST_F(ShellSiteInfoModelTest, PendingPromptLeadsThePanel) {
  for (const auto& locale : {"en-US", "zh-CN"}) {
    test::ScopedUiLocale ui_locale(locale);
    content::WebContents* contents = TabAt("https://a.test/");
    // Requested before the model is opened, so the row comes from looking up the pending prompt
    // and not from a notification about a new one.
    Request(contents, {RequestType::kCameraStream});
    ShellSiteInfo info = Open(contents).GetSiteInfo();
    ASSERT_FALSE(info.sections.empty());
    const ShellSiteInfoRow& row = info.sections[0].rows[0];
    EXPECT_EQ("request", row.id);
    EXPECT_EQ(5, row.kind);
    EXPECT_EQ(12, row.icon);
    ASSERT_EQ(3u, row.buttons.size());
    EXPECT_EQ(2, row.buttons[0].action);
    EXPECT_TRUE(row.buttons[0].primary);
    EXPECT_EQ(1, row.buttons[1].action);
    EXPECT_FALSE(row.buttons[1].primary);
    EXPECT_EQ(3, row.buttons[2].action);
    EXPECT_TRUE(row.buttons[2].outline);
    EXPECT_TRUE(info.request_mode);
    if (std::string(locale) == "zh-CN") {
      EXPECT_EQ(u"查看网站信息", info.more_title);
      EXPECT_EQ(u"连接、权限、Cookie 与数据", info.more_detail);
    } else {
      EXPECT_EQ(u"Site information", info.more_title);
      EXPECT_EQ(u"Connection, permissions, cookies and data", info.more_detail);
    }
  }
}

// Notifications have no one-time grant, so the button for it is missing and plain allow becomes
// the primary one.
TEST_F(ShellSiteInfoModelTest, RequestWithoutOneTimeGrantHasTwoButtons) {
  content::WebContents* contents = TabAt("https://a.test/");
  Request(contents, {RequestType::kNotifications});
  ShellSiteInfo info = Open(contents).GetSiteInfo();
  const ShellSiteInfoRow& row = info.sections[0].rows[0];
  ASSERT_EQ(2u, row.buttons.size());
  EXPECT_EQ(1, row.buttons[0].action);
  EXPECT_TRUE(row.buttons[0].primary);
  EXPECT_EQ(3, row.buttons[1].action);
  EXPECT_TRUE(row.buttons[1].outline);
  // Allowing this time is refused and the request stays pending.
  EXPECT_FALSE(model_->RunAction("request", 2, 0));
  EXPECT_FALSE(decisions_.back()->decided);
  // The refused action must leave the request usable: the same prompt can still be allowed, and
  // that decision is the one recorded.
  EXPECT_FALSE(model_->RunAction("request", 1, 0));
  EXPECT_TRUE(decisions_.back()->decided);
  EXPECT_EQ(CONTENT_SETTING_ALLOW, decisions_.back()->setting);
}

// Opening the model asks for no rebuild, although it collects its information then. After that the
// prompt's arrival and its end count as exactly one change each.
TEST_F(ShellSiteInfoModelTest, PromptComingAndGoingRebuildsThePanel) {
  content::WebContents* contents = TabAt("https://a.test/");
  Open(contents);
  EXPECT_EQ(0, changed_);
  Request(contents, {RequestType::kGeolocation});
  // Lets pending tasks run before the count is read, so that a notification that arrives through a
  // task is included.
  task_environment_.RunUntilIdle();
  EXPECT_EQ(1, changed_);
  // Denying answers the prompt but leaves the panel open, which is why the record can be rebuilt
  // without the row below.
  EXPECT_FALSE(model_->RunAction("request", 3, 0));
  task_environment_.RunUntilIdle();
  EXPECT_EQ(2, changed_);
  EXPECT_EQ(CONTENT_SETTING_BLOCK, decisions_.back()->setting);
  EXPECT_FALSE(FindRow(model_->GetSiteInfo(), "request"));
}

// Danger, translation and reload rows.

TEST_F(ShellSiteInfoModelTest, DangerousSiteShowsDangerRowAndNoConnection) {
  translate_.state.state = 1;
  translate_.state.target = u"English";
  content::WebContents* contents = TabAt("https://a.test/");
  SecurityStateTabHelper::GetOrCreateForWebContents(contents)
      ->SetMaliciousContentStatus(
          security_state::MALICIOUS_CONTENT_STATUS_MALWARE);
  ShellSiteInfo info = Open(contents).GetSiteInfo();
  EXPECT_TRUE(info.danger);
  ASSERT_GE(info.sections[0].rows.size(), 2u);
  EXPECT_EQ("danger", info.sections[0].rows[0].id);
  EXPECT_EQ(7, info.sections[0].rows[0].kind);
  EXPECT_EQ(u"Back to safety", info.sections[0].rows[0].buttons[0].label);
  // The index matters here: it proves that the danger row comes ahead of translation and not
  // merely that both exist.
  EXPECT_EQ("translate", info.sections[0].rows[1].id);
  EXPECT_FALSE(FindRow(info, "conn"));
  // Back to safety without history loads about:blank.
  EXPECT_TRUE(model_->RunAction("danger", 9, 0));
  EXPECT_EQ(GURL("about:blank"), contents->GetLastCommittedURL());
}

TEST_F(ShellSiteInfoModelTest, BackToSafetyGoesBackWhenItCan) {
  content::WebContents* contents = TabAt("https://a.test/");
  // A second page gives the tab an entry to go back to. From b.test the action has to return to
  // a.test instead of loading about:blank.
  contents->GetController().LoadURLWithParams(
      content::NavigationController::LoadURLParams(GURL("https://b.test/")));
  Open(contents);
  EXPECT_TRUE(model_->RunAction("danger", 9, 0));
  EXPECT_EQ(GURL("https://a.test/"), contents->GetLastCommittedURL());
}

// One state of the translation source and the row expected for it. |action| is the code of the row
// itself, with 0 for a row that can't be clicked, and |links| holds the labels below it in order.
struct TranslateCase {
  int state;
  bool always;
  bool can_always;
  bool can_never;
  int action;
  std::vector<std::u16string> links;
};

// The flags alone don't decide the links. In state 2 |can_always| is true, yet the link for always
// translating is left out and just the one for the site remains. With |always| set, the first link
// offers to stop instead.
TEST_F(ShellSiteInfoModelTest, TranslationRowFollowsTheState) {
  const std::vector<TranslateCase> cases = {
      {1,
       false,
       true,
       true,
       4,
       {u"Always Translate French", u"Never Translate This Site"}},
      {3, true, true, false, 4, {u"Stop Always Translating French"}},
      {2, false, true, true, 0, {u"Never Translate This Site"}},
      {4, false, false, false, 4, {}},
  };
  for (const TranslateCase& c : cases) {
    SCOPED_TRACE(c.state);
    // Starts from a fresh state so that no field set by the case before stays in effect.
    translate_.state = ShellTranslateState();
    translate_.state.state = c.state;
    translate_.state.source = u"French";
    translate_.state.target = u"English";
    translate_.state.always_translate = c.always;
    translate_.state.can_always_translate = c.can_always;
    translate_.state.can_never_translate_site = c.can_never;
    ShellSiteInfo info = Open(TabAt("https://a.test/")).GetSiteInfo();
    const ShellSiteInfoRow* row = FindRow(info, "translate");
    ASSERT_TRUE(row);
    EXPECT_EQ(6, row->icon);
    // Compares with the shared text function instead of a literal, so the row can't drift from the
    // wording that function gives for the same state.
    EXPECT_EQ(ShellTranslateActionText(translate_.state), row->title);
    EXPECT_EQ(c.action, row->action);
    std::vector<std::u16string> links;
    for (const ShellSiteInfoButton& link : row->links) {
      links.push_back(link.label);
    }
    EXPECT_EQ(c.links, links);
  }
  // The languages are still set from the last case, so it is the state 0 alone that removes the
  // row.
  translate_.state.state = 0;
  EXPECT_FALSE(
      FindRow(Open(TabAt("https://a.test/")).GetSiteInfo(), "translate"));
}

// Code 4 is sent in two different states and has to lead to different calls on the source: state 3
// gives 1 and state 1 gives 0. Codes 5 and 6 then give 2 and 3, which makes up the expected list
// 1, 0, 2, 3.
TEST_F(ShellSiteInfoModelTest, TranslationActions) {
  Open(TabAt("https://a.test/"));
  translate_.state.state = 3;
  EXPECT_TRUE(model_->RunAction("translate", 4, 0));
  translate_.state.state = 1;
  EXPECT_TRUE(model_->RunAction("translate", 4, 0));
  EXPECT_TRUE(model_->RunAction("translate", 5, 0));
  EXPECT_TRUE(model_->RunAction("translate", 6, 0));
  EXPECT_EQ((std::vector<int32_t>{1, 0, 2, 3}), translate_.actions);
}

// The panel offers the tab's pending reload infobar as a row. Its title and button label come from
// the infobar's delegate, and pressing the button accepts the infobar itself.
TEST_F(ShellSiteInfoModelTest, ReloadRowAcceptsTheKeptInfoBar) {
  content::WebContents* contents = TabAt("https://a.test/");
  infobars::ContentInfoBarManager::CreateForWebContents(contents);
  // Attached before the infobar is added, so that the watcher can notice it arriving and keep it
  // for the panel.
  ShellReloadInfoBarWatcher::AttachTo(contents);
  int accepted = 0;
  auto delegate = std::make_unique<TestConfirmDelegate>(
      infobars::InfoBarDelegate::RELOAD_TO_APPLY_SETTINGS_INFOBAR_DELEGATE,
      u"Reload to apply", &accepted);
  auto* manager = infobars::ContentInfoBarManager::FromWebContents(contents);
  manager->AddInfoBar(std::make_unique<infobars::InfoBar>(std::move(delegate)));
  ShellSiteInfo info = Open(contents).GetSiteInfo();
  const ShellSiteInfoRow* row = FindRow(info, "reload");
  ASSERT_TRUE(row);
  EXPECT_EQ(6, row->kind);
  EXPECT_EQ(u"Reload to apply", row->title);
  ASSERT_EQ(1u, row->buttons.size());
  EXPECT_EQ(u"OK", row->buttons[0].label);
  EXPECT_EQ(18, row->buttons[0].action);
  EXPECT_TRUE(model_->RunAction("reload", 18, 0));
  // Exactly one acceptance: the action must neither skip the delegate nor call it twice. With the
  // infobar gone, a rebuilt record has no reload row either.
  EXPECT_EQ(1, accepted);
  EXPECT_EQ(0u, manager->infobars_count());
  EXPECT_FALSE(FindRow(model_->GetSiteInfo(), "reload"));
}

// Permissions and devices.

TEST_F(ShellSiteInfoModelTest, PermissionRowsSwitchesAndRemember) {
  settings_map()->SetContentSettingDefaultScope(
      GURL("https://a.test/"), GURL(), ContentSettingsType::MEDIASTREAM_CAMERA,
      CONTENT_SETTING_ALLOW, /*is_one_time=*/true);
  settings_map()->SetContentSettingDefaultScope(
      GURL("https://a.test/"), GURL(), ContentSettingsType::NOTIFICATIONS,
      CONTENT_SETTING_BLOCK);
  settings_map()->SetPolicySetting(GURL("https://a.test/"),
                                   ContentSettingsType::GEOLOCATION,
                                   CONTENT_SETTING_ALLOW);
  ShellSiteInfo info = Open(TabAt("https://a.test/")).GetSiteInfo();
  EXPECT_EQ((std::vector<std::string>{"[]", "conn", "[Permissions]", "perm:4",
                                      "perm:10", "  perm:10:remember", "perm:6",
                                      "[Data]", "cookies", "  cookies:manage",
                                      "[]", "settings"}),
            Ids(info));
  const ShellSiteInfoRow* location = FindRow(info, "perm:4");
  // A policy row still shows its state, so it is on and disabled at the same time.
  EXPECT_FALSE(location->enabled);
  EXPECT_TRUE(location->on);
  EXPECT_EQ(u"Allowed · Managed by your organization", location->detail);
  const ShellSiteInfoRow* camera = FindRow(info, "perm:10");
  EXPECT_TRUE(camera->on);
  EXPECT_EQ(12, camera->icon);
  EXPECT_EQ(u"Camera", camera->title);
  EXPECT_EQ(u"Allowed this time", camera->detail);
  const ShellSiteInfoRow* remember = FindRow(info, "perm:10:remember");
  EXPECT_EQ(2, remember->kind);
  // The child exists because the camera is allowed for this time alone. It starts switched off,
  // and turning it on makes the grant last.
  EXPECT_FALSE(remember->on);
  EXPECT_EQ(u"Allow on every visit", remember->title);
  EXPECT_FALSE(FindRow(info, "perm:6")->on);
  // Two permissions of the user's count for the reset.
  EXPECT_EQ(u"Reset 2 permissions", info.sections[1].button.label);
  EXPECT_EQ(14, info.sections[1].button.action);
}

// One call of RunAction and the camera's setting expected after it. |camera_source| matters as
// much as |camera|, since a one-time and a lasting grant are both "allow" and differ just in their
// source.
struct ActionCase {
  const char* name;
  std::string row_id;
  int action;
  int value;
  bool closes;
  ContentSetting camera;
  SettingSource camera_source;
};

TEST_F(ShellSiteInfoModelTest, ActionsOnPermissionRows) {
  // Besides the working actions, these cases cover calls that must change nothing: malformed ids,
  // unknown prefixes and unknown codes. "remember" is also accepted with the row's id without the
  // suffix. Switching a one-time grant to the state it already has must leave it one-time, not
  // turn it into a lasting one.
  const std::vector<ActionCase> cases = {
      {"switch off", "perm:10", 10, 0, false, CONTENT_SETTING_BLOCK,
       SettingSource::kUser},
      {"switch to its own state", "perm:10", 10, 1, false,
       CONTENT_SETTING_ALLOW, SettingSource::kOneTime},
      {"remember", "perm:10:remember", 11, 1, false, CONTENT_SETTING_ALLOW,
       SettingSource::kUser},
      {"remember already one-time", "perm:10:remember", 11, 0, false,
       CONTENT_SETTING_ALLOW, SettingSource::kOneTime},
      {"remember by the bare id", "perm:10", 11, 1, false,
       CONTENT_SETTING_ALLOW, SettingSource::kUser},
      {"policy row", "perm:4", 10, 0, false, CONTENT_SETTING_ALLOW,
       SettingSource::kOneTime},
      {"perm without type", "perm:", 10, 0, false, CONTENT_SETTING_ALLOW,
       SettingSource::kOneTime},
      {"perm with a bad type", "perm:camera", 10, 0, false,
       CONTENT_SETTING_ALLOW, SettingSource::kOneTime},
      {"suffix alone", ":remember", 11, 1, false, CONTENT_SETTING_ALLOW,
       SettingSource::kOneTime},
      {"unknown prefix", "zzz:10", 10, 0, false, CONTENT_SETTING_ALLOW,
       SettingSource::kOneTime},
      {"action 17", "perm:10", 17, 0, false, CONTENT_SETTING_ALLOW,
       SettingSource::kOneTime},
      {"action 0", "perm:10", 0, 0, false, CONTENT_SETTING_ALLOW,
       SettingSource::kOneTime},
      {"action above 18", "perm:10", 99, 0, false, CONTENT_SETTING_ALLOW,
       SettingSource::kOneTime},
      {"reset", "", 14, 0, false, CONTENT_SETTING_ASK, SettingSource::kUser},
  };
  for (const ActionCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Set again for every case, because the working actions change or clear the camera's setting
    // and the next case needs the one-time grant back.
    settings_map()->SetContentSettingDefaultScope(
        GURL("https://a.test/"), GURL(),
        ContentSettingsType::MEDIASTREAM_CAMERA, CONTENT_SETTING_ALLOW,
        /*is_one_time=*/true);
    settings_map()->SetPolicySetting(GURL("https://a.test/"),
                                     ContentSettingsType::GEOLOCATION,
                                     CONTENT_SETTING_ALLOW);
    Open(TabAt("https://a.test/"));
    EXPECT_EQ(c.closes, model_->RunAction(c.row_id, c.action, c.value));
    // Starts with a value that no case expects, so a lookup that fails to fill in the source is
    // noticed.
    SettingSource source = SettingSource::kNone;
    EXPECT_EQ(c.camera, Setting(ContentSettingsType::MEDIASTREAM_CAMERA,
                                "https://a.test/", &source));
    EXPECT_EQ(c.camera_source, source);
    // Policy settings never change.
    EXPECT_EQ(CONTENT_SETTING_ALLOW, Setting(ContentSettingsType::GEOLOCATION));
  }
}

// A change made in the panel has to reach the preferences, not just the model's own copy or the
// settings map in memory.
TEST_F(ShellSiteInfoModelTest, DecisionsSurviveARestart) {
  settings_map()->SetContentSettingDefaultScope(
      GURL("https://a.test/"), GURL(), ContentSettingsType::NOTIFICATIONS,
      CONTENT_SETTING_BLOCK);
  Open(TabAt("https://a.test/"));
  EXPECT_FALSE(model_->RunAction("perm:6", 10, 1));
  // The panel shows the change at once.
  EXPECT_TRUE(FindRow(model_->GetSiteInfo(), "perm:6")->on);
  // A map over the same preferences is what the next start reads.
  HostContentSettingsMap restarted(profile_.GetPrefs());
  EXPECT_EQ(CONTENT_SETTING_ALLOW,
            restarted.GetContentSetting(GURL("https://a.test/"), GURL(),
                                        ContentSettingsType::NOTIFICATIONS));
}

// Device rows are identified by their position in the list. The user's grant comes first as
// "device:0", and the policy's as "device:1", which is disabled and has no action. Only the user's
// grant counts for the reset, hence the singular label with two devices listed.
TEST_F(ShellSiteInfoModelTest, DevicesAreListedAndRemoved) {
  const url::Origin origin = url::Origin::Create(GURL("https://a.test/"));
  Usb()->GrantObjectPermission(origin, Device("Key"));
  Usb()->GrantPolicyObjectPermission(origin, Device("Printer"));
  ShellSiteInfo info = Open(TabAt("https://a.test/")).GetSiteInfo();
  const ShellSiteInfoRow* key = FindRow(info, "device:0");
  ASSERT_TRUE(key);
  EXPECT_EQ(4, key->kind);
  EXPECT_EQ(23, key->icon);
  EXPECT_EQ(u"Key", key->title);
  EXPECT_EQ(u"USB device", key->detail);
  EXPECT_TRUE(key->enabled);
  EXPECT_EQ(13, key->action);
  const ShellSiteInfoRow* printer = FindRow(info, "device:1");
  EXPECT_FALSE(printer->enabled);
  EXPECT_EQ(0, printer->action);
  EXPECT_EQ(u"USB device allowed by your administrator", printer->detail);
  EXPECT_EQ(u"Reset permission", info.sections[1].button.label);

  // Covers text that isn't a number, a negative, oversized or padded index, a position past the
  // end, a wrong prefix and "device:1", which exists but belongs to the policy. The list is
  // counted after each call, as a bad id must not fall back to some other device.
  for (const std::string bad :
       {"device:", "device:x", "device:2", "device:-1", "device:1",
        "device:99999999999999999999999", "devices:0", "device: 0"}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(model_->RunAction(bad, 13, 0));
    EXPECT_EQ(2u, Usb()->GetGrantedObjects(origin).size());
  }
  EXPECT_FALSE(model_->RunAction("device:0", 13, 0));
  ASSERT_EQ(1u, Usb()->GetGrantedObjects(origin).size());
  // With the first device gone the printer moves from position 1 to 0. Ids of device rows are
  // therefore valid just for the record they came from, and a new record is needed after a
  // removal.
  EXPECT_EQ(u"Printer", FindRow(model_->GetSiteInfo(), "device:0")->title);
}

// The section is still shown, but without a button as there is nothing the user may reset. Running
// the reset by its code anyway leaves the policy's grant in place.
TEST_F(ShellSiteInfoModelTest, OnlyPolicyEntriesHaveNoResetButton) {
  const url::Origin origin = url::Origin::Create(GURL("https://a.test/"));
  Usb()->GrantPolicyObjectPermission(origin, Device("Printer"));
  settings_map()->SetPolicySetting(GURL("https://a.test/"),
                                   ContentSettingsType::GEOLOCATION,
                                   CONTENT_SETTING_BLOCK);
  ShellSiteInfo info = Open(TabAt("https://a.test/")).GetSiteInfo();
  ASSERT_EQ(u"Permissions", info.sections[1].title);
  EXPECT_TRUE(info.sections[1].button.label.empty());
  EXPECT_FALSE(FindRow(info, "perm:4")->enabled);
  EXPECT_FALSE(model_->RunAction("", 14, 0));
  EXPECT_EQ(1u, Usb()->GetGrantedObjects(origin).size());
}

// Feeds the model directly through the page info interface, because the case needs a permission
// with a requesting origin. The origin becomes part of the row's id, which keeps it apart from the
// same permission of the page itself, while the title shows its host alone.
TEST_F(ShellSiteInfoModelTest, PermissionFromAnEmbeddedSite) {
  ShellSiteInfoModel& model = Open(TabAt("https://a.test/"));
  PageInfoUI::PermissionInfo embedded;
  embedded.type = ContentSettingsType::STORAGE_ACCESS;
  embedded.setting = CONTENT_SETTING_ALLOW;
  embedded.requesting_origin = url::Origin::Create(GURL("https://b.test/"));
  model.SetPermissionInfo({embedded}, {});
  // Information that arrives after the model was opened asks for one rebuild.
  EXPECT_EQ(1, changed_);
  ShellSiteInfo info = model.GetSiteInfo();
  const ShellSiteInfoRow* row = FindRow(info, "perm:67:https://b.test");
  ASSERT_TRUE(row);
  EXPECT_EQ(u"Embedded content · b.test", row->title);
  EXPECT_EQ(10, row->icon);
}

// Cookies and site data.

TEST_F(ShellSiteInfoModelTest, CookieRowCountsSitesInBothLanguages) {
  struct Case {
    int sites;
    bool block_third_party;
    std::u16string english;
    std::u16string chinese;
  };
  const std::vector<Case> cases = {
      {0, false, u"No site stores data on this page",
       u"没有网站在这个网页上存数据"},
      {1, false, u"1 site stores data on this page",
       u"1 个网站在这个网页上存了数据"},
      {2, true,
       u"2 sites store data on this page · Third-party cookies blocked",
       u"2 个网站在这个网页上存了数据 · 第三方 Cookie 已阻止"},
  };
  for (const Case& c : cases) {
    // Written in every pass, also with 0, so that the blocking of one case can't affect another.
    profile_.GetPrefs()->SetInteger(
        content_settings::CookieSettings::kCookieControlsModePref,
        c.block_third_party ? 1 : 0);
    content::WebContents* contents = TabAt("https://a.test/");
    auto* site_data = content_settings::PageSpecificContentSettings::
        GetOrCreateForWebContents(contents);
    // Each access uses a host of its own, s0.test, s1.test and so on, so the number of accesses
    // equals the number of sites to be counted.
    for (int i = 0; i < c.sites; ++i) {
      site_data->OnCookiesAccessed(
          GURL("https://s" + std::to_string(i) + ".test/"), false, i > 0);
    }
    // Opens a new model on the same tab for each language, so both texts are built from identical
    // data.
    for (const auto& [locale, text] :
         {std::pair{"en-US", c.english}, std::pair{"zh-CN", c.chinese}}) {
      test::ScopedUiLocale ui_locale(locale);
      ShellSiteInfo info = Open(contents).GetSiteInfo();
      EXPECT_EQ(text, FindRow(info, "cookies")->detail);
      EXPECT_EQ(c.block_third_party, FindRow(info, "cookies:3p") != nullptr);
    }
  }
}

// A model without a tab must be usable: its record has no sections, and an action does nothing but
// ask the window to close the panel. The callbacks are null here too.
TEST_F(ShellSiteInfoModelTest, CookieRowIsEmptyUntilTheInfoArrives) {
  ShellSiteInfoModel model(nullptr, base::RepeatingClosure(),
                           base::RepeatingClosure());
  EXPECT_TRUE(model.GetSiteInfo().sections.empty());
  EXPECT_TRUE(model.RunAction("cookies", 15, 0));
}

// Only enforcement 0 leaves the switch to the user. The other values disable it and explain who
// decides, and a value the model doesn't know, such as 7, disables it with an empty text.
TEST_F(ShellSiteInfoModelTest, ThirdPartyRowByEnforcement) {
  ShellSiteInfoModel& model = Open(TabAt("https://a.test/"));
  const std::vector<std::pair<int, std::u16string>> cases = {
      {0, u"Allow them if the site does not work"},
      {1, u"Managed by policy"},
      {2, u"Managed by an extension"},
      {3, u"Set by the cookie settings"},
      {7, u""},
  };
  for (const auto& [enforcement, detail] : cases) {
    PageInfoUI::CookiesNewInfo cookies;
    cookies.allowed_sites_count = 1;
    cookies.controls_state = content_settings::CookieControlsState::kBlocked3pc;
    cookies.enforcement =
        static_cast<content_settings::CookieControlsEnforcement>(enforcement);
    // The same model gets new cookie information in each pass, so this also checks that later
    // information replaces the earlier.
    model.SetCookieInfo(cookies);
    ShellSiteInfo info = model.GetSiteInfo();
    const ShellSiteInfoRow* row = FindRow(info, "cookies:3p");
    ASSERT_TRUE(row);
    EXPECT_EQ(detail, row->detail);
    EXPECT_EQ(enforcement == 0, row->enabled);
    EXPECT_FALSE(row->on);
    // Without the attention it is the cookies row's first child.
    EXPECT_EQ("cookies:3p", FindRow(info, "cookies")->children[0].id);
  }
}

// When the page is suspected of not working without third-party cookies, their row moves from
// below the cookies row to the top level and gains a hint. It must not jump back while the user is
// looking at the panel.
TEST_F(ShellSiteInfoModelTest, BrokenSiteKeepsTheThirdPartyRowOnTop) {
  profile_.GetPrefs()->SetInteger(
      content_settings::CookieSettings::kCookieControlsModePref, 1);
  content::WebContents* contents = TabAt("https://a.test/");
  content_settings::PageSpecificContentSettings::GetOrCreateForWebContents(
      contents)
      ->OnCookiesAccessed(GURL("https://tracker.test/"), true, true);
  // Attached before the loads below, since it can count just the reloads it observes.
  ShellThirdPartyCookieWatcher::AttachTo(contents);
  // Two reloads within 30 seconds flag the page.
  for (int i = 0; i < 3; ++i) {
    contents->GetController().LoadURLWithParams(
        content::NavigationController::LoadURLParams(GURL("https://a.test/")));
    // Site data belongs to one page, so the blocked access has to be repeated after each load.
    content_settings::PageSpecificContentSettings::FromWebContents(contents)
        ->OnCookiesAccessed(GURL("https://tracker.test/"), true, true);
    // Brings the watcher's controller up to date with the access just made.
    ShellThirdPartyCookieWatcher::FromWebContents(contents)
        ->controller()
        ->Update(contents);
    // The loads are 5 seconds apart on the simulated clock, so the first and the last of them are
    // 10 seconds apart, within the 30 seconds.
    task_environment_.FastForwardBy(base::Seconds(5));
  }
  // The rest of the test means nothing unless the page was flagged, so it stops here if it wasn't.
  ASSERT_TRUE(ShellThirdPartyCookieWatcher::MayBreakSite(contents));
  ShellSiteInfo info = Open(contents).GetSiteInfo();
  // Position 1 of the data section is directly after the cookies row, at the same level. As a
  // child, the row wouldn't be found here.
  const ShellSiteInfoRow* row = &info.sections[1].rows[1];
  ASSERT_EQ("cookies:3p", row->id);
  EXPECT_TRUE(row->detail.empty());
  EXPECT_EQ(u"Site not working? You can allow third-party cookies for now",
            row->hint);
  // Allowing them keeps the row on top while the panel stays open.
  EXPECT_FALSE(model_->RunAction("cookies:3p", 10, 1));
  // The watcher drops its flag once the cookies are allowed. The row's place must therefore come
  // from what the open model remembers, not from asking the watcher again.
  EXPECT_FALSE(ShellThirdPartyCookieWatcher::MayBreakSite(contents));
  EXPECT_TRUE(CookieSettingsFactory::GetForProfile(&profile_)
                  ->IsThirdPartyAccessAllowed(GURL("https://a.test/")));
  // Replaces the record that |row| points into, so from here on the rows are read from |info|
  // again.
  info = model_->GetSiteInfo();
  ASSERT_EQ("cookies:3p", info.sections[1].rows[1].id);
  EXPECT_TRUE(info.sections[1].rows[1].on);
  // Cuts the text at the first separator, leaving the number of sites out of the comparison.
  EXPECT_EQ(u" · Third-party cookies allowed",
            FindRow(info, "cookies")
                ->detail.substr(FindRow(info, "cookies")->detail.find(u" · ")));
}

// Settings and certificate actions.

TEST_F(ShellSiteInfoModelTest, SettingsRowsOpenTheSitePage) {
  content::WebContents* contents = TabAt("https://a.test/");
  Browser* browser = BrowserOfTab(contents);
  ShellSiteInfo info = Open(contents).GetSiteInfo();
  EXPECT_EQ(u"halvex://sites/site/a.test", FindRow(info, "settings")->detail);
  for (int action : {12, 15, 16}) {
    const int before = browser->tab_strip_model()->count();
    EXPECT_TRUE(model_->RunAction("settings", action, 0));
    ASSERT_EQ(before + 1, browser->tab_strip_model()->count());
    // The new tab is the last one and the active one: with |before| tabs in the strip, its index
    // is |before|.
    EXPECT_EQ(browser->tab_strip_model()->active_index(), before);
  }
}

// Both actions close the panel. The viewer has to get the very certificate the model holds, and
// revoking has to remove the exception that the bypassed error left for the host.
TEST_F(ShellSiteInfoModelTest, CertificateAndRevokeActions) {
  content::WebContents* contents = TabAt("https://a.test/");
  StatefulSSLHostStateDelegate::ForBrowserContext(&profile_)->AllowCert(
      "a.test");
  Secure(contents, /*cert_error=*/true);
  Open(contents);
  // The list is shared by the whole process. It is emptied here for an exact count, and again at
  // the end so that it doesn't hold on to the certificate.
  GetShownCertificatesForTesting().clear();
  EXPECT_TRUE(model_->RunAction("cert", 7, 0));
  ASSERT_EQ(1u, GetShownCertificatesForTesting().size());
  EXPECT_EQ(model_->GetCertificate(), GetShownCertificatesForTesting()[0]);
  EXPECT_TRUE(model_->RunAction("revoke", 8, 0));
  EXPECT_FALSE(StatefulSSLHostStateDelegate::ForBrowserContext(&profile_)
                   ->HasAllowException("a.test"));
  // The row goes away in the next record of the same model, without a new load of the page.
  EXPECT_FALSE(FindRow(model_->GetSiteInfo(), "revoke"));
  GetShownCertificatesForTesting().clear();
}

// The model's life over the tab.

TEST_F(ShellSiteInfoModelTest, NewPageOrHiddenTabClosesThePanel) {
  content::WebContents* contents = TabAt("https://a.test/");
  ShellSiteInfoModel& model = Open(contents);
  EXPECT_EQ(0, changed_);

  content::MockNavigationHandle fragment(GURL("https://a.test/#x"), contents);
  fragment.set_is_same_document(true);
  model.DidFinishNavigation(&fragment);
  content::MockNavigationHandle subframe(GURL("https://a.test/f"), contents);
  subframe.set_is_in_primary_main_frame(false);
  model.DidFinishNavigation(&subframe);
  content::MockNavigationHandle failed(GURL("https://a.test/f"), contents);
  failed.set_has_committed(false);
  model.DidFinishNavigation(&failed);
  EXPECT_EQ(0, closed_);

  contents->GetController().LoadURLWithParams(
      content::NavigationController::LoadURLParams(GURL("https://b.test/")));
  EXPECT_EQ(1, closed_);

  Open(contents);
  // Cleared after the new model was opened, so that only the hiding is counted below.
  closed_ = 0;
  contents->WasHidden();
  EXPECT_EQ(1, closed_);
}

// The model outlives its tab here. Codes 0 to 30 include unknown ones, which keep the panel open
// on a live tab; once the tab is gone they must all answer true, so the window closes the panel.
// No rebuild may be requested along the way.
TEST_F(ShellSiteInfoModelTest, ClosedTabMakesEveryActionANoOp) {
  content::WebContents* contents = TabAt("https://a.test/");
  Browser* browser = BrowserOfTab(contents);
  Open(contents);
  browser->tab_strip_model()->CloseWebContentsAt(
      browser->tab_strip_model()->GetIndexOfWebContents(contents), 0);
  // Finishes whatever closing the tab left in the task queue. |contents| must not be used from
  // here on.
  task_environment_.RunUntilIdle();
  for (int action = 0; action <= 30; ++action) {
    EXPECT_TRUE(model_->RunAction("perm:10", action, 1));
  }
  EXPECT_TRUE(model_->GetSiteInfo().sections.empty());
  EXPECT_EQ(0, changed_);
  // Destroyed explicitly, so that a model whose tab is already gone is shown to go away without
  // touching it.
  model_.reset();
}

// A changed permission may not affect the page until it is loaded again, so leaving the panel has
// to offer a reload. The watcher is attached beforehand to pick up the infobar.
TEST_F(ShellSiteInfoModelTest, ClosingThePanelAfterAChangeAsksToReload) {
  content::WebContents* contents = TabAt("https://a.test/");
  infobars::ContentInfoBarManager::CreateForWebContents(contents);
  ShellReloadInfoBarWatcher::AttachTo(contents);
  settings_map()->SetContentSettingDefaultScope(
      GURL("https://a.test/"), GURL(), ContentSettingsType::NOTIFICATIONS,
      CONTENT_SETTING_BLOCK);
  Open(contents);
  model_->RunAction("perm:6", 10, 1);
  // Destroying the model stands for closing the panel. The infobar has to be there right after,
  // without running the task loop.
  model_.reset();
  EXPECT_TRUE(ShellReloadInfoBarWatcher::HasInfoBar(contents));
  EXPECT_EQ(
      u"Reload",
      ShellReloadInfoBarWatcher::FromWebContents(contents)->GetButtonLabel());
}

// Types 0, 5 and 87 all fall back to icon 10, so a type needn't be outside the range to get it.
// Type 4, which the location's row uses, has icon 11 of its own.
TEST(SiteInfoIconTest, OutOfTableTypesGetTheGenericIcon) {
  EXPECT_EQ(10, SiteInfoIconForContentSettingsType(0));
  EXPECT_EQ(10, SiteInfoIconForContentSettingsType(87));
  EXPECT_EQ(11, SiteInfoIconForContentSettingsType(4));
  EXPECT_EQ(10, SiteInfoIconForContentSettingsType(5));
}

}  // namespace
}  // namespace halvex
