/*
 * Tests the space form through a real popup over a test window: texts and frames, validity, the
 * profile menu, icons, colours, and the ways of closing. The fixture gathers results and counts
 * manage clicks through the form's two callbacks. Most tests fill a record, show the form, act
 * through its methods or typed events, and then compare accessors and the gathered results. Each
 * Show() rebuilds the controls, so they are fetched from the form again after it.
 */
#include "halvex/browser/ui/mac/shell_space_form_mac.h"

#include <string>
#include <vector>

#include "base/strings/string_number_conversions.h"
#include "base/test/task_environment.h"
#include "gtest/gtest.h"
#include "halvex/browser/core/test/scoped_ui_locale.h"
#include "mac/appkit/ns_application.h"
#include "mac/appkit/ns_window.h"
#include "mac/quartz/ca_layer.h"
#include "mac/test/event_generator.h"
#include "mac/test/window_png.h"

namespace halvex {
namespace {

// A new space that is valid as it stands: it has a name, and its profile matches the first offered
// one, so tag 0 is preselected whenever the default list is used.
ShellSpaceForm Form(std::vector<ShellNewSpaceProfile> profiles = {
                        {"Default", u"Person 1"},
                        {"Profile 1", u"Work"}}) {
  ShellSpaceForm form;
  form.name = u"Reading";
  form.profiles = std::move(profiles);
  form.profile = "Default";
  return form;
}

// Wires up a fresh form for each test. The callbacks write into results_ and manages_ through raw
// pointers, so the form must not report anything after the fixture is gone.
class SpaceFormTest : public testing::Test {
 protected:
  void SetUp() override {
    mac::test::ResetAppKitForTesting();
    window_ = mac::Make<NSWindow>(NSMakeRect(100, 100, 400, 700));
    anchor_ = mac::Make<NSView>(NSMakeRect(20, 20, 280, 38));
    window_->contentView()->addSubview(anchor_.get());
    window_->makeKeyAndOrderFront(nullptr);
    form_ = mac::Make<HalvexNewSpaceForm>();
    form_->setChosen(base::BindRepeating(
        [](std::vector<ShellSpaceFormResult>* results,
           const ShellSpaceFormResult& result) { results->push_back(result); },
        &results_));
    form_->setManage(
        base::BindRepeating([](int* manages) { ++*manages; }, &manages_));
  }
  void TearDown() override {
    // The form goes first, as its destructor closes the popup that was shown over the window's
    // anchor.
    form_.reset();
    window_.reset();
    mac::test::ResetAppKitForTesting();
  }
  void Show(const ShellSpaceForm& form) {
    form_->showAbove(anchor_.get(), &form);
  }
  // Types into the field as the user does, so that the form hears it.
  void TypeInto(NSTextField* field, const std::u16string& text) {
    // The field needs a window, so the form has to be shown before this is called. Selecting the
    // text makes the typed text replace it rather than add to it.
    field->window()->makeFirstResponder(field);
    field->selectText(nullptr);
    generator_.Type(text);
    generator_.Run();
  }
  void ChooseProfileTag(int tag) {
    form_->profilePopUp()->selectItemWithTag(tag);
    // Selecting an item in code doesn't send the menu's action, so the handler is called by hand.
    form_->profileChanged();
  }

  base::test::TaskEnvironment task_environment_{
      base::test::TaskEnvironment::TimeSource::MOCK_TIME};
  // Declared after the task environment because it takes a pointer to it.
  mac::test::EventGenerator generator_{&task_environment_};
  mac::Strong<NSWindow> window_;
  mac::Strong<NSView> anchor_;
  mac::Strong<HalvexNewSpaceForm> form_;
  std::vector<ShellSpaceFormResult> results_;
  int manages_ = 0;
};

TEST_F(SpaceFormTest, TextsAndFramesInBothLanguages) {
  struct Case {
    const char* locale;
    bool editing;
    std::u16string title;
    std::u16string create;
    std::u16string cancel;
    std::u16string new_profile;
    std::u16string name_label;
  } cases[] = {
      {"en-US", false, u"New Space", u"Create", u"Cancel", u"New Profile\u2026",
       u"Space name"},
      {"en-US", true, u"Edit Space", u"Save", u"Cancel", u"New Profile\u2026",
       u"Space name"},
      {"zh-CN", false, u"新建空间", u"创建", u"取消", u"新建 Profile\u2026",
       u"空间的名字"},
      {"zh-CN", true, u"编辑空间", u"存储", u"取消", u"新建 Profile\u2026",
       u"空间的名字"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.locale) + (c.editing ? " edit" : " new"));
    // Has to be in place before Show(), since the texts are looked up while the controls are
    // built.
    test::ScopedUiLocale locale(c.locale);
    ShellSpaceForm form = Form();
    // The id alone switches the form between making and editing.
    form.id = c.editing ? "space-1" : "";
    Show(form);
    ASSERT_TRUE(form_->isShown());
    EXPECT_EQ(c.title, form_->titleLabel()->stringValue());
    EXPECT_EQ(c.create, form_->createButton()->title());
    EXPECT_EQ(c.cancel, form_->cancelButton()->title());
    EXPECT_EQ(u"\r", form_->createButton()->keyEquivalent());
    EXPECT_EQ(c.new_profile, form_->profilePopUp()->lastItem()->title());
    EXPECT_EQ(-1, form_->profilePopUp()->lastItem()->tag());
    EXPECT_EQ(c.name_label, form_->nameField()->accessibilityLabel());
    EXPECT_EQ(u"Profile", form_->profilePopUp()->accessibilityLabel());
    EXPECT_EQ(NSMakeRect(12, 12, 276, 16), form_->titleLabel()->frame());
    EXPECT_EQ(NSMakeRect(12, 36, 276, 22), form_->nameField()->frame());
    EXPECT_EQ(NSMakeRect(12, 90, 128.0 / 3, 32), form_->iconCell(0)->frame());
    // Index 23 is column 23 % 6 = 5 and row 23 / 6 = 3, the last cell of the grid.
    EXPECT_EQ(NSMakeRect(12 + 5 * 140.0 / 3, 90 + 3 * 36, 128.0 / 3, 32),
              form_->iconCell(23)->frame());
    EXPECT_EQ(NSMakeRect(12, 260, 24, 24), form_->swatch(0)->frame());
    // 12 + 8 * 31.5 = 264, so the last swatch ends at the right margin, 288.
    EXPECT_EQ(NSMakeRect(264, 260, 24, 24), form_->swatch(8)->frame());
    // An odd index gives a half point, 106.5 here, which shows the rounding to 107.
    EXPECT_EQ(NSMakeRect(std::round(12 + 3 * 31.5), 260, 24, 24),
              form_->swatch(3)->frame());
    const NSRect popup = form_->profilePopUp()->frame();
    EXPECT_EQ(288, NSMaxX(popup));
    EXPECT_EQ(301, popup.origin.y);
    EXPECT_GE(popup.size.width, 100);
    EXPECT_LE(popup.size.width, 186);
    // The buttons end at the right margin, Cancel 8 points before Create.
    const NSRect create = form_->createButton()->frame();
    const NSRect cancel = form_->cancelButton()->frame();
    EXPECT_EQ(288, NSMaxX(create));
    EXPECT_EQ(NSMinX(create) - 8, NSMaxX(cancel));
    EXPECT_EQ(create.size.height, cancel.size.height);
    EXPECT_EQ(NSMaxY(create) + 12, form_->height());
    // The record's profile is among the offered ones, so no new name is asked for.
    EXPECT_TRUE(form_->profileNameField()->isHidden());
    // A text field being edited hands the focus to its field editor, so that is what the window
    // reports, not the field.
    EXPECT_EQ(form_->nameField()->currentEditor(),
              form_->nameField()->window()->firstResponder());
    mac::test::MaybeWriteWindowPng(
        form_->popup()->panel(),
        std::string("space-form-") + c.locale + (c.editing ? "-edit" : "-new"));
  }
}

TEST_F(SpaceFormTest, Validity) {
  std::vector<ShellNewSpaceProfile> many;
  // The display names run from "Person 0" to "Person 199", so the name in the taken case clashes
  // with one well inside the list.
  for (int i = 0; i < 200; ++i) {
    many.push_back({"P" + base::NumberToString(i),
                    u"Person " + base::NumberToString16(i)});
  }
  // `profile_tag` is an index into `profiles`, or -1 for the new-profile item; `profile_name`
  // matters only with -1.
  struct Case {
    const char* name;
    std::vector<ShellNewSpaceProfile> profiles;
    std::u16string space_name;
    int profile_tag;
    std::u16string profile_name;
    bool valid;
  } cases[] = {
      {"a name and a profile", Form().profiles, u"Work", 0, u"", true},
      {"spaces only", Form().profiles, u"   ", 0, u"", false},
      {"newlines only", Form().profiles, u"\n\n", 0, u"", false},
      {"no profiles and no new name", {}, u"Work", -1, u"", false},
      {"no profiles and a new name", {}, u"Work", -1, u"Mine", true},
      {"a new name an offered profile has", Form().profiles, u"Work", -1,
       u"Work", false},
      {"the same after trimming", Form().profiles, u"Work", -1, u" Work  ",
       false},
      {"differing in case", Form().profiles, u"Work", -1, u"work", true},
      {"200 profiles, the last", many, u"W", 199, u"", true},
      {"200 profiles, a taken new name", many, u"W", -1, u"Person 150", false},
      {"duplicate display names",
       {{"a", u"Same"}, {"b", u"Same"}},
       u"W",
       1,
       u"",
       true},
      {"100k units", Form().profiles, std::u16string(100000, u'x'), 0, u"",
       true},
      {"lone surrogates", Form().profiles, u"\xD800x\xDC00", 0, u"", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ShellSpaceForm form = Form(c.profiles);
    form.name = c.space_name;
    Show(form);
    // Overrides the preselection, which falls to the first profile in the lists that have no
    // "Default" directory.
    ChooseProfileTag(c.profile_tag);
    form_->profileNameField()->setStringValue(c.profile_name);
    // Setting the string in code doesn't notify the delegate, so the button's state has to be
    // refreshed by hand.
    form_->validate();
    EXPECT_EQ(c.valid, form_->valid());
    EXPECT_EQ(c.valid, form_->createButton()->isEnabled());
    results_.clear();
    // Called for the invalid cases too: it must refuse by itself, without relying on the disabled
    // button, and leave the form open.
    form_->create();
    ASSERT_EQ(c.valid ? 1u : 0u, results_.size());
    EXPECT_EQ(!c.valid, form_->isShown());
    if (c.valid) {
      const ShellSpaceFormResult& result = results_[0];
      EXPECT_FALSE(result.name.empty());
      // Never both an existing and a new profile in one result.
      EXPECT_TRUE(result.profile.empty() || result.new_profile_name.empty());
      if (c.profile_tag >= 0) {
        // The directory is compared, not the display name, so the case with two profiles called
        // "Same" shows that the second one, "b", is reported.
        EXPECT_EQ(c.profiles[c.profile_tag].dir, result.profile);
      } else {
        // The result is trimmed, but the valid cases with a new name have no outer spaces, so the
        // plain text can be compared.
        EXPECT_EQ(c.profile_name, result.new_profile_name);
      }
    }
  }
}

TEST_F(SpaceFormTest, AnEmptyProfileListPreselectsANewProfile) {
  Show(Form({}));
  EXPECT_TRUE(form_->newProfileChosen());
  // Only the new-profile item; the separator is added only when there are profiles above it.
  EXPECT_EQ(1, form_->profilePopUp()->numberOfItems());
  EXPECT_FALSE(form_->profileNameField()->isHidden());
  // The space already has a name, so it is the empty new profile name that keeps the button
  // disabled.
  EXPECT_FALSE(form_->createButton()->isEnabled());
  TypeInto(form_->profileNameField(), u"Mine");
  EXPECT_TRUE(form_->createButton()->isEnabled());

  // Choosing an existing profile moves the rows up by 32.
  Show(Form());
  EXPECT_FALSE(form_->newProfileChosen());
  // Measured with an existing profile chosen, so the later positions can be checked as differences
  // rather than fixed numbers, which would depend on the hint's height.
  const double link_y = form_->manageLink()->frame().origin.y;
  const double height = form_->height();
  ChooseProfileTag(-1);
  EXPECT_FALSE(form_->profileNameField()->isHidden());
  // 32 is the 22-point field plus a gap of 10.
  EXPECT_EQ(link_y + 32, form_->manageLink()->frame().origin.y);
  EXPECT_EQ(height + 32, form_->height());
  EXPECT_EQ(form_->profileNameField()->currentEditor(),
            form_->profileNameField()->window()->firstResponder());
  ChooseProfileTag(1);
  EXPECT_TRUE(form_->profileNameField()->isHidden());
  EXPECT_EQ(link_y, form_->manageLink()->frame().origin.y);
  EXPECT_EQ(height, form_->height());
  // The preselected profile is the last one with the record's profile.
  ShellSpaceForm twice = Form({{"a", u"A"}, {"b", u"B"}, {"a", u"A2"}});
  twice.profile = "a";
  Show(twice);
  // Directories "a", "b", "a": both 0 and 2 match, and the later one is kept.
  EXPECT_EQ(2, form_->profilePopUp()->selectedTag());
  twice.profile = "missing";
  Show(twice);
  // With no match the menu falls back to the first profile, not to a new one.
  EXPECT_EQ(0, form_->profilePopUp()->selectedTag());
}

TEST_F(SpaceFormTest, IconsKeptMarkedAndReported) {
  // `icon` is the index of the marked cell, or -1 for a spec without a cell, which must come back
  // from create() exactly as it went in.
  struct Case {
    const char* name;
    std::string spec;
    int icon;
    std::string reported;
  } cases[] = {
      {"the initial", "", 0, ""},
      {"the sun", "symbol:sun", 22, "symbol:sun"},
      {"an emoji is kept", "emoji:\U0001F600", -1, "emoji:\U0001F600"},
      {"a bare prefix is kept", "symbol:", -1, "symbol:"},
      {"a prefix in another case is kept", "Symbol:sun", -1, "Symbol:sun"},
      {"an empty emoji is kept", "emoji:", -1, "emoji:"},
      {"a megabyte is kept", "symbol:" + std::string(1 << 20, 'a'), -1,
       "symbol:" + std::string(1 << 20, 'a')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ShellSpaceForm form = Form();
    form.icon = c.spec;
    Show(form);
    EXPECT_EQ(c.icon, form_->icon());
    // With -1 no index is equal, so this also checks that a kept icon marks no cell at all.
    for (int i = 0; i < HalvexNewSpaceForm::kIconCount; ++i) {
      EXPECT_EQ(i == c.icon ? u"1" : u"0",
                form_->iconCell(i)->accessibilityValue())
          << i;
    }
    results_.clear();
    form_->create();
    ASSERT_EQ(1u, results_.size());
    EXPECT_EQ(c.reported, results_[0].icon);
  }
  // Picking a cell replaces a kept icon; the initial follows the name.
  ShellSpaceForm form = Form();
  form.icon = "emoji:x";
  Show(form);
  EXPECT_EQ(u"R", form_->iconCell(0)->title());
  // Typed rather than set, so that the delegate runs and both the initial and the button follow.
  // Two spaces trim to nothing, hence "?" and a disabled button.
  TypeInto(form_->nameField(), u"  ");
  EXPECT_EQ(u"?", form_->iconCell(0)->title());
  EXPECT_FALSE(form_->createButton()->isEnabled());
  TypeInto(form_->nameField(), u"zeta");
  EXPECT_EQ(u"Z", form_->iconCell(0)->title());
  // Moves the choice from the kept spec to a cell; from here on the kept spec must not be
  // reported.
  form_->iconClicked(form_->iconCell(3));
  EXPECT_EQ(NSColor::controlAccentColor(),
            form_->iconCell(3)->layer()->backgroundColor);
  EXPECT_EQ(NSColor::whiteColor(), form_->iconCell(3)->contentTintColor());
  EXPECT_EQ(u"0", form_->iconCell(0)->accessibilityValue());
  results_.clear();
  form_->create();
  ASSERT_EQ(1u, results_.size());
  EXPECT_EQ(SpaceIconSpecAt(3), results_[0].icon);
  EXPECT_EQ(u"zeta", results_[0].name);
}

TEST_F(SpaceFormTest, ColoursAndSwatchSteps) {
  ShellSpaceForm form = Form();
  // No such key exists, so the form falls back to the empty default key and marks the first
  // swatch.
  form.color = "no-such-colour";
  Show(form);
  EXPECT_EQ("", form_->color());
  EXPECT_TRUE(form_->swatch(0)->chosen());
  EXPECT_EQ("AXRadioButton", form_->swatch(1)->accessibilityRole());
  EXPECT_EQ(u"Amber", form_->swatch(1)->accessibilityLabel());
  // Already at the first swatch, so the step is clamped to 0 and the colour stays.
  form_->swatchStep(-1);
  EXPECT_EQ("", form_->color());
  form_->swatchClicked(form_->swatch(8));
  EXPECT_EQ("teal", form_->color());
  // The same at the other end: 8 + 1 is clamped back to 8.
  form_->swatchStep(1);
  EXPECT_EQ("teal", form_->color());
  EXPECT_TRUE(form_->swatch(8)->chosen());
  // 8 - 2 = 6, the violet swatch. A step also moves the focus there, unlike a click, which only
  // sets the colour.
  form_->swatchStep(-2);
  EXPECT_EQ("violet", form_->color());
  EXPECT_EQ(form_->swatch(6), form_->swatch(6)->window()->firstResponder());
  for (int i = 0; i < HalvexNewSpaceForm::kSwatchCount; ++i) {
    EXPECT_EQ(i == 6, form_->swatch(i)->chosen()) << i;
  }
  form.color = "blue";
  Show(form);
  EXPECT_EQ("blue", form_->color());
}

TEST_F(SpaceFormTest, ReturnCreatesUnlessComposingAndButtonsClose) {
  Show(Form());
  generator_.Compose(u"zh");
  // While text is being composed, Return only commits it. The second press, with nothing left to
  // compose, creates the space.
  generator_.PressKey(kVK_Return, u"\r");
  EXPECT_TRUE(results_.empty());
  EXPECT_TRUE(form_->isShown());
  generator_.PressKey(kVK_Return, u"\r");
  ASSERT_EQ(1u, results_.size());
  // The composed text replaced "Reading", because the name is selected when the form appears.
  EXPECT_EQ(u"zh", results_[0].name);
  EXPECT_FALSE(form_->isShown());

  Show(Form());
  form_->cancel();
  EXPECT_FALSE(form_->isShown());
  Show(Form());
  form_->manageClicked();
  EXPECT_FALSE(form_->isShown());
  EXPECT_EQ(1, manages_);
  // Still the one result from the Return key: neither cancelling nor the manage link reports a
  // choice.
  EXPECT_EQ(1u, results_.size());
  // A form freed while shown closes its popup, and nothing is reported.
  Show(Form());
  HalvexBarPopup* popup = form_->popup();
  // Keeps the popup alive after the form is gone, so that its state can still be asked for.
  mac::Strong<HalvexBarPopup> hold(popup);
  form_.reset();
  EXPECT_FALSE(hold->isShown());
  EXPECT_EQ(1u, results_.size());
}

}  // namespace
}  // namespace halvex
