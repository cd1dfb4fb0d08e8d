/*
 * Drives the dialog model host through a test window: models are built with callbacks that write
 * to a log, shown over a page, and ended by button presses, navigation, the model itself or the
 * page's destruction. What the user would see is read from the card, while the accept guard is
 * read from the queue entry. Endings can finish in posted tasks, so the log is compared after
 * RunUntilIdle. The last test covers the file access dialog, which takes the same kind of model.
 */
#include "halvex/browser/window/shell_dialog_model.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/functional/bind.h"
#include "base/functional/callback_helpers.h"
#include "gtest/gtest.h"
#include "halvex/browser/window/shell_file_system_access_dialog.h"
#include "halvex/browser/window/test/page_dialog_test_base.h"

namespace halvex {
namespace {

class ShellDialogModelTest : public PageDialogTestBase {
 protected:
  void SetUp() override {
    page_ = AddPage("https://docs.example.com/edit", window_.get());
    window_->ShowPanes(page_);
  }
  // A model whose every ending is written to `log_`.
  ui::DialogModel::Builder Builder() {
    ui::DialogModel::Builder builder;
    // The lambda captures nothing and receives the log as an argument, so the resulting callback
    // carries only a pointer to log_ and the literal to append.
    auto note = [](std::vector<std::string>* log, const char* what) {
      return base::BindOnce([](std::vector<std::string>* log,
                               const char* what) { log->push_back(what); },
                            log, what);
    };
    builder.SetTitle(u"Let the site view files?")
        .AddOkButton(note(&log_, "accept"), u"View files")
        .SetCloseActionCallback(note(&log_, "close"))
        .SetDialogDestroyingCallback(note(&log_, "destroying"));
    return builder;
  }
  // Cancel is left out of Builder() so that tests can also show a model without it. With the
  // default empty label the host has to supply its own text.
  void AddCancel(ui::DialogModel::Builder& builder, std::u16string label = {}) {
    builder.AddCancelButton(
        base::BindOnce(
            [](std::vector<std::string>* log) { log->push_back("cancel"); },
            &log_),
        std::move(label));
  }
  // Null when the page has no card. The pointer leads into the card itself, so tests call this
  // again instead of keeping it across an ending.
  const ShellPageDialog* Card() {
    const auto* card = CardOf(window_.get(), page_);
    return card ? &card->dialog : nullptr;
  }
  ShellPageDialogEntry* Entry() {
    // The front entry is the test's own dialog only while no earlier one is left in the queue.
    const auto& queue = GetPageDialogQueueForTesting();
    return queue.empty() ? nullptr : queue.front();
  }

  content::WebContents* page_ = nullptr;
  std::vector<std::string> log_;
};

// Show takes the model by reference to its unique_ptr, so a refusal can be told from the pointer
// still being set. The cases each add one thing to a model that would otherwise fit.
TEST_F(ShellDialogModelTest, ModelsThatDoNotFitStayWithTheCaller) {
  struct Case {
    const char* what;
    std::function<void(ui::DialogModel::Builder&)> change;
  };
  std::vector<Case> cases = {
      {"extra button",
       [](ui::DialogModel::Builder& b) {
         b.AddExtraButton(base::DoNothing(), u"More");
       }},
      {"extra link", [](ui::DialogModel::Builder& b) { b.AddExtraLink(u"?"); }},
      {"checkbox field",
       [](ui::DialogModel::Builder& b) {
         b.AddField(std::make_unique<ui::DialogModelField>(
             ui::DialogModelField::kCheckbox, true));
       }},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.what);
    ui::DialogModel::Builder builder = Builder();
    test.change(builder);
    std::unique_ptr<ui::DialogModel> model = builder.Build();
    EXPECT_FALSE(ShellDialogModelHost::Show(model, page_, {}));
    EXPECT_NE(model, nullptr);
  }
  // Without an OK button there is nothing to put on the accept button, so the model is refused
  // even though it has no unsupported field.
  std::unique_ptr<ui::DialogModel> no_ok =
      ui::DialogModel::Builder().SetTitle(u"t").Build();
  EXPECT_FALSE(ShellDialogModelHost::Show(no_ok, page_, {}));
  std::unique_ptr<ui::DialogModel> null_model;
  EXPECT_FALSE(ShellDialogModelHost::Show(null_model, page_, {}));
  // This page is added with no window. The model itself fits, so the refusal comes from the check
  // on the page.
  content::WebContents* plain = AddPage("https://p.example/", nullptr);
  std::unique_ptr<ui::DialogModel> model = Builder().Build();
  EXPECT_FALSE(ShellDialogModelHost::Show(model, plain, {}));
  EXPECT_NE(model, nullptr);
  // A refusal must not run any of the model's callbacks, not even the destroying one, since the
  // caller may still show the model elsewhere.
  EXPECT_TRUE(log_.empty());
}

TEST_F(ShellDialogModelTest, ParagraphsCancelAndDefaultButton) {
  ui::DialogModel::Builder builder = Builder();
  // The hidden paragraph between the two visible ones must leave no extra blank line. The
  // replacement text itself looks like a placeholder and has to arrive as written, showing that it
  // is not expanded a second time.
  builder.AddParagraph(ui::DialogModelLabel(u"First."))
      .AddParagraph(ui::DialogModelLabel(u"Hidden."), /*visible=*/false)
      .AddParagraph(ui::DialogModelLabel::CreateWithReplacements(
          u"Files of $1.", {u"$2 {name}"}))
      .OverrideDefaultButton(ui::mojom::DialogButton::kCancel);
  AddCancel(builder);
  std::unique_ptr<ui::DialogModel> model = builder.Build();
  ShellDialogModelLayout layout;
  layout.layout = 2;
  layout.origin = u"line";
  ASSERT_TRUE(ShellDialogModelHost::Show(model, page_, layout));
  EXPECT_EQ(model, nullptr);
  ASSERT_NE(Card(), nullptr);
  EXPECT_EQ(Card()->layout, 2);
  EXPECT_EQ(Card()->origin, u"line");
  EXPECT_EQ(Card()->title, u"Let the site view files?");
  EXPECT_EQ(Card()->body, u"First.\n\nFiles of $2 {name}.");
  EXPECT_EQ(Card()->accept, u"View files");
  // The cancel button was added with an empty label, so this is the localized fallback.
  EXPECT_EQ(Card()->cancel, u"Cancel");
  EXPECT_TRUE(Card()->cancel_is_primary);
  // Cancel is the default: no accept guard.
  EXPECT_FALSE(Entry()->accept_guard);
}

// Each case expects exactly one action followed by "destroying". Escape counts as closing rather
// than cancelling, although the model has a cancel button.
TEST_F(ShellDialogModelTest, EveryEndingRunsOnceAndDestroys) {
  struct Case {
    const char* what;
    std::function<void(ui::DialogModel*)> end;
    std::vector<std::string> log;
  };
  const int tab = TabId(page_);
  std::vector<Case> cases = {
      {"accept",
       [&](ui::DialogModel*) {
         // These dialogs start with the accept guard on, because cancel is not primary, so time
         // has to pass before the press counts.
         task_environment_.FastForwardBy(base::Seconds(1));
         bridge(window_.get())->PressAccept(tab);
       },
       {"accept", "destroying"}},
      {"cancel",
       [&](ui::DialogModel*) { bridge(window_.get())->PressCancel(tab); },
       {"cancel", "destroying"}},
      {"escape",
       [&](ui::DialogModel*) { bridge(window_.get())->PressEscape(tab); },
       {"close", "destroying"}},
      {"model closes",
       [](ui::DialogModel* model) { model->host()->Close(); },
       {"close", "destroying"}},
      {"other site",
       [&](ui::DialogModel*) { Navigate(page_, "https://other.example/"); },
       {"close", "destroying"}},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.what);
    log_.clear();
    // Puts the page back on the starting site before the dialog is shown, so the navigation in the
    // last case really crosses sites.
    Navigate(page_, "https://docs.example.com/edit");
    ui::DialogModel::Builder builder = Builder();
    AddCancel(builder, u"Block");
    std::unique_ptr<ui::DialogModel> model = builder.Build();
    // Show empties the unique_ptr but the host keeps the same object alive, so the raw pointer can
    // still be used to close the dialog from the model's side.
    ui::DialogModel* raw = model.get();
    ASSERT_TRUE(ShellDialogModelHost::Show(model, page_, {}));
    EXPECT_EQ(Card()->cancel, u"Block");
    test.end(raw);
    // Needed for the case where the model closes: Close only posts the final step, so the log
    // would still be empty here.
    RunUntilIdle();
    EXPECT_EQ(log_, test.log);
    EXPECT_EQ(Card(), nullptr);
    EXPECT_TRUE(GetPageDialogQueueForTesting().empty());
  }
}

TEST_F(ShellDialogModelTest, SameSiteNavigationAndEarlyAcceptKeepIt) {
  std::unique_ptr<ui::DialogModel> model = Builder().Build();
  ASSERT_TRUE(ShellDialogModelHost::Show(model, page_, {}));
  // Only the subdomain differs, so the registrable domain example.com is unchanged and the dialog
  // stays.
  Navigate(page_, "https://files.example.com/other");
  // No time has passed since the dialog appeared, so the guard swallows this press and the log
  // stays empty.
  bridge(window_.get())->PressAccept(TabId(page_));
  RunUntilIdle();
  EXPECT_TRUE(log_.empty());
  EXPECT_NE(Card(), nullptr);
  EXPECT_TRUE(Entry()->accept_guard);
  // Destroying the page is the ending under test here, and it must close the model just as a
  // cross-site navigation does.
  DestroyPage(page_);
  RunUntilIdle();
  EXPECT_EQ(log_, (std::vector<std::string>{"close", "destroying"}));
}

// An https origin on the default port is shown as its bare host, while http with port 8080 keeps
// scheme and port. A data: URL gives an opaque origin with no host, and the line then names the
// page's host. The model asks for cancel as default in the first three cases, but only the
// dangerous save keeps it.
TEST_F(ShellDialogModelTest, FileAccessOriginLines) {
  struct Case {
    ShellFileSystemAccessKind kind;
    const char* origin;
    std::u16string line;
    bool default_cancel;
    bool cancel_primary;
  } cases[] = {
      {ShellFileSystemAccessKind::kView, "https://docs.example.com",
       u"docs.example.com wants to view files", true, false},
      {ShellFileSystemAccessKind::kEdit, "http://docs.example.com:8080",
       u"http://docs.example.com:8080 wants to edit files", true, false},
      {ShellFileSystemAccessKind::kSaveDangerous, "https://docs.example.com",
       u"docs.example.com wants to save a file", true, true},
      {ShellFileSystemAccessKind::kOpenRestricted, "data:text/plain,x",
       u"docs.example.com wants to open files", false, false},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.origin);
    ui::DialogModel::Builder builder = Builder();
    AddCancel(builder);
    if (test.default_cancel) {
      builder.OverrideDefaultButton(ui::mojom::DialogButton::kCancel);
    }
    std::unique_ptr<ui::DialogModel> model = builder.Build();
    ASSERT_TRUE(ShowShellFileSystemAccessDialog(
        model, page_, url::Origin::Create(GURL(test.origin)), test.kind));
    ASSERT_NE(Card(), nullptr);
    EXPECT_EQ(Card()->layout, 0);
    EXPECT_EQ(Card()->origin, test.line);
    EXPECT_EQ(Card()->cancel_is_primary, test.cancel_primary);
    // None of these models is an alert, so the guard is simply the opposite of a primary cancel
    // button.
    EXPECT_EQ(Entry()->accept_guard, !test.cancel_primary);
    // Ends this dialog so that the next case finds its own card and its own entry at the front of
    // the queue.
    bridge(window_.get())->PressEscape(TabId(page_));
    RunUntilIdle();
  }
}

}  // namespace
}  // namespace halvex
