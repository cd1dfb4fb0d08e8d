/*
 * Tests the dialog in which a page picks the client certificate for a server. Show builds a
 * request with fake identities and a RecordingDelegate and hands them to
 * ShowShellClientCertificateSelector; the tests then act on the card through the bridge and read
 * the request's fate from a RequestLog. An accepted certificate is reported only once its key has
 * arrived in a posted task, so the loop has to run before the log is read. Comparing the whole log
 * catches a second report as well as a wrong one.
 */
#include "halvex/browser/window/shell_client_certificate_selector.h"

#include <memory>
#include <string>
#include <vector>

#include "base/functional/bind.h"
#include "base/task/sequenced_task_runner.h"
#include "chrome/browser/certificate_viewer.h"
#include "gtest/gtest.h"
#include "halvex/browser/window/test/page_dialog_test_base.h"
#include "net/test/cert_test_util.h"

namespace halvex {
namespace {

// What the request heard: "cert:<subject>/<key>", "none" or "dropped".
using RequestLog = std::vector<std::string>;

// Turns the fate of a request into log entries. Destruction without an answer writes "dropped",
// which tells a request that was given up from one answered with no certificate ("none").
class RecordingDelegate : public content::ClientCertificateDelegate {
 public:
  explicit RecordingDelegate(RequestLog* log) : log_(log) {}
  ~RecordingDelegate() override {
    if (!answered_) {
      log_->push_back("dropped");
    }
  }
  void ContinueWithCertificate(scoped_refptr<net::X509Certificate> cert,
                               scoped_refptr<net::SSLPrivateKey> key) override {
    answered_ = true;
    // A null certificate means going on without one. Picking Ann gives "cert:Ann/key-of-Ann"; a
    // certificate that came without its key would read "cert:Ann/nokey".
    log_->push_back(cert ? "cert:" + cert->subject().GetDisplayName() + "/" +
                               (key ? key->GetProviderName() : "nokey")
                         : "none");
  }

 private:
  RequestLog* const log_;
  bool answered_ = false;
};

class FakeIdentity : public net::ClientCertIdentity {
 public:
  FakeIdentity(const std::string& subject, const std::string& issuer)
      : net::ClientCertIdentity(net::X509Certificate::CreateFromBytes(
            net::MakeTestCertificateDer({{"CN", subject}}, {{"O", issuer}}))),
        subject_(subject) {}
  // Hands over the key in a posted task, not inside this call. That leaves a moment in which the
  // key is asked for but has not come, which PageDestroyedDuringDialogOrKey uses to destroy the
  // page.
  void AcquirePrivateKey(PrivateKeyCallback callback) override {
    base::SequencedTaskRunner::GetCurrentDefault()->PostTask(
        FROM_HERE, base::BindOnce(std::move(callback),
                                  base::MakeRefCounted<net::SSLPrivateKey>(
                                      "key-of-" + subject_)));
  }

 private:
  const std::string subject_;
};

class ShellClientCertificateSelectorTest : public PageDialogTestBase {
 protected:
  void SetUp() override {
    // The list does not belong to the fixture, so entries of an earlier test could remain and
    // spoil the count in LinkShowsTheSelectedCertificate.
    GetShownCertificatesForTesting().clear();
    page_ = AddPage("https://bank.example/", window_.get());
    window_->ShowPanes(page_);
  }
  base::OnceClosure Show(content::WebContents* page,
                         std::vector<std::string> subjects,
                         RequestLog* log,
                         const std::string& host = "bank.example") {
    auto info = base::MakeRefCounted<net::SSLCertRequestInfo>();
    info->host_and_port = net::HostPortPair(host, 443);
    net::ClientCertIdentityList identities;
    for (const std::string& subject : subjects) {
      identities.push_back(std::make_unique<FakeIdentity>(subject, "Bank CA"));
    }
    return ShowShellClientCertificateSelector(
        page, info, std::move(identities),
        std::make_unique<RecordingDelegate>(log));
  }
  const ShellPageDialog* Card(content::WebContents* page = nullptr) {
    const auto* card = CardOf(window_.get(), page ? page : page_);
    return card ? &card->dialog : nullptr;
  }

  content::WebContents* page_ = nullptr;
  RequestLog log_;
};

TEST_F(ShellClientCertificateSelectorTest, RowsAndTexts) {
  base::OnceClosure cancel = Show(page_, {"Ann", "Bob", "Cy"}, &log_);
  EXPECT_TRUE(cancel);
  ASSERT_NE(Card(), nullptr);
  EXPECT_EQ(Card()->layout, 1);
  EXPECT_EQ(Card()->origin, u"bank.example:443 asks for a certificate");
  EXPECT_EQ(Card()->body,
            u"Choose a certificate to identify yourself to bank.example:443");
  ASSERT_EQ(Card()->items.size(), 3u);
  EXPECT_EQ(Card()->items[1].title, u"Bob");
  EXPECT_EQ(Card()->items[1].detail, u"Bank CA");
  EXPECT_EQ(Card()->selected, 0);
  EXPECT_EQ(Card()->link, u"Certificate information");
}

TEST_F(ShellClientCertificateSelectorTest, AnswersReportOnce) {
  struct Case {
    const char* what;
    // The row to select, or -1 to leave the preselected row 0 alone.
    int select;
    ShellPageDialogAction action;
    std::string report;
  } cases[] = {
      {"first preselected", -1, ShellPageDialogAction::kAcceptButton,
       "cert:Ann/key-of-Ann"},
      {"third", 2, ShellPageDialogAction::kAcceptButton, "cert:Cy/key-of-Cy"},
      {"cancel", 1, ShellPageDialogAction::kCancelButton, "none"},
      {"escape", 1, ShellPageDialogAction::kEscape, "none"},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.what);
    RequestLog log;
    base::OnceClosure cancel = Show(page_, {"Ann", "Bob", "Cy"}, &log);
    if (test.select >= 0) {
      bridge(window_.get())->Select(TabId(page_), test.select);
    }
    ASSERT_TRUE(bridge(window_.get())->Act(TabId(page_), test.action));
    // The key has to arrive before the cancel closure runs; otherwise the cancel would not be
    // late.
    RunUntilIdle();
    // A late platform cancel changes nothing.
    std::move(cancel).Run();
    RunUntilIdle();
    EXPECT_EQ(log, RequestLog{test.report});
    EXPECT_TRUE(GetPageDialogQueueForTesting().empty());
  }
}

TEST_F(ShellClientCertificateSelectorTest, OddSubjectsStillGetRows) {
  auto info = base::MakeRefCounted<net::SSLCertRequestInfo>();
  info->host_and_port = net::HostPortPair("bank.example", 443);
  net::ClientCertIdentityList identities;
  identities.push_back(std::make_unique<FakeIdentity>("", ""));
  // The literal is split after \x07 because a hex escape takes in as many hex digits as follow:
  // joined, the "e" of "evil" would become part of it.
  identities.push_back(
      std::make_unique<FakeIdentity>("\u202e\x07"
                                     "evil",
                                     "CA\nline"));
  base::OnceClosure cancel = ShowShellClientCertificateSelector(
      page_, info, std::move(identities),
      std::make_unique<RecordingDelegate>(&log_));
  ASSERT_NE(Card(), nullptr);
  ASSERT_EQ(Card()->items.size(), 2u);
  EXPECT_EQ(Card()->items[0].title, u"");
  EXPECT_EQ(Card()->items[1].title,
            u"\u202e\x07"
            "evil");
  EXPECT_EQ(Card()->items[1].detail, u"CA\nline");
  bridge(window_.get())->PressAccept(TabId(page_));
  RunUntilIdle();
  EXPECT_EQ(log_, RequestLog{"cert:/key-of-"});
}

TEST_F(ShellClientCertificateSelectorTest, NoCertificatesCanOnlyBeCancelled) {
  base::OnceClosure cancel = Show(page_, {}, &log_);
  EXPECT_FALSE(bridge(window_.get())->PressAccept(TabId(page_)));
  // This answer goes straight to the host, past the button that has just refused. Row 0 does not
  // exist in an empty list, so the accept has to end as "none" and not index the list.
  ShellPageDialogAnswer forged;
  forged.accept = true;
  forged.selected = 0;
  window_->GetPageDialogHost()->OnPageDialogAnswer(TabId(page_), forged);
  RunUntilIdle();
  EXPECT_EQ(log_, RequestLog{"none"});
}

// Looking at a certificate is no answer: the card stays open and the log empty. Row 1 is selected
// first to show that the link follows the selection.
TEST_F(ShellClientCertificateSelectorTest, LinkShowsTheSelectedCertificate) {
  base::OnceClosure cancel = Show(page_, {"Ann", "Bob"}, &log_);
  bridge(window_.get())->Select(TabId(page_), 1);
  bridge(window_.get())->PressLink(TabId(page_));
  RunUntilIdle();
  ASSERT_EQ(GetShownCertificatesForTesting().size(), 1u);
  EXPECT_EQ(GetShownCertificatesForTesting()[0]->subject().common_name, "Bob");
  EXPECT_NE(Card(), nullptr);
  EXPECT_TRUE(log_.empty());
}

TEST_F(ShellClientCertificateSelectorTest, PlatformCancelOnlyWhileWaiting) {
  // Never put into a pane, so its request waits while page_ shows its own card. The two requests
  // name different hosts.
  content::WebContents* hidden =
      AddPage("https://bank.example/2", window_.get());
  RequestLog waiting_log;
  base::OnceClosure waiting =
      Show(hidden, {"Ann"}, &waiting_log, "login.example");
  base::OnceClosure shown = Show(page_, {"Ann"}, &log_);
  // Cancelling the waiting request answers it with no certificate, while cancelling the visible
  // one leaves its card and log untouched.
  std::move(waiting).Run();
  std::move(shown).Run();
  RunUntilIdle();
  EXPECT_EQ(waiting_log, RequestLog{"none"});
  EXPECT_TRUE(log_.empty());
  EXPECT_NE(Card(), nullptr);
}

// Both pages are visible and ask for the same host and port. Once one answers, the other's card
// closes and its delegate is destroyed without an answer, hence "dropped".
TEST_F(ShellClientCertificateSelectorTest, AnswerInOneTabClosesTheOther) {
  content::WebContents* other =
      AddPage("https://bank.example/2", window_.get());
  window_->ShowPanes(page_, other);
  RequestLog other_log;
  base::OnceClosure a = Show(page_, {"Ann"}, &log_);
  base::OnceClosure b = Show(other, {"Ann"}, &other_log);
  ASSERT_NE(Card(other), nullptr);
  bridge(window_.get())->PressAccept(TabId(page_));
  RunUntilIdle();
  EXPECT_EQ(log_, RequestLog{"cert:Ann/key-of-Ann"});
  EXPECT_EQ(other_log, RequestLog{"dropped"});
  EXPECT_EQ(Card(other), nullptr);
}

TEST_F(ShellClientCertificateSelectorTest, PageDestroyedDuringDialogOrKey) {
  RequestLog log;
  base::OnceClosure cancel = Show(page_, {"Ann"}, &log);
  // The key is on its way when the page goes: nothing is reported.
  bridge(window_.get())->PressAccept(TabId(page_));
  // page_ is still alive here, so the key arrives and the certificate is reported.
  task_environment_.RunUntilIdle();
  EXPECT_EQ(log, RequestLog{"cert:Ann/key-of-Ann"});

  content::WebContents* second =
      AddPage("https://bank.example/3", window_.get());
  window_->ShowPanes(second);
  RequestLog during_dialog;
  base::OnceClosure c2 = Show(second, {"Ann"}, &during_dialog);
  // Taken while the page exists, since the card is looked up by this id after the page is gone.
  const int tab = TabId(second);
  DestroyPage(second);
  EXPECT_EQ(bridge(window_.get())->card(tab), nullptr);
  std::move(c2).Run();
  RunUntilIdle();
  EXPECT_EQ(during_dialog, RequestLog{"dropped"});

  content::WebContents* third =
      AddPage("https://bank.example/4", window_.get());
  window_->ShowPanes(third);
  RequestLog during_key;
  base::OnceClosure c3 = Show(third, {"Ann"}, &during_key);
  bridge(window_.get())->PressAccept(TabId(third));
  // The answer runs (the key is asked for); the page goes before it comes.
  base::RunLoop run_loop;
  // The quit is queued behind the answer but ahead of the key, which is posted only when the
  // answer runs, so the loop ends with the key still pending. RunUntilIdle here would deliver the
  // key too, and the log would read "cert:Ann/key-of-Ann".
  base::SequencedTaskRunner::GetCurrentDefault()->PostTask(
      FROM_HERE, run_loop.QuitClosure());
  run_loop.Run();
  DestroyPage(third);
  RunUntilIdle();
  EXPECT_EQ(during_key, RequestLog{"dropped"});
}

TEST_F(ShellClientCertificateSelectorTest, FailedPostReportsNoneAtOnce) {
  content::WebContents* plain = AddPage("https://p.example/", nullptr);
  EXPECT_FALSE(CanShowShellClientCertificateSelector(plain));
  // A page added without a window has nowhere to show the card. The request is answered before
  // Show returns, so the log is checked without running the loop first.
  base::OnceClosure cancel = Show(plain, {"Ann"}, &log_);
  EXPECT_FALSE(cancel);
  EXPECT_EQ(log_, RequestLog{"none"});
  RunUntilIdle();
}

}  // namespace
}  // namespace halvex
