/*
 * Checks the translation from card to panel and back without a browser or a live request: cards
 * are filled by hand, passed to BuildPageRequestPanel, and the resulting row is compared field by
 * field. The button test also sends the panel's action codes through PageRequestAnswerForAction,
 * which ties the two mappings together.
 */
#include "halvex/browser/window/shell_page_request_panel.h"

#include <optional>
#include <string>
#include <vector>

#include "components/page_info/page_info_ui.h"
#include "gtest/gtest.h"
#include "halvex/browser/window/shell_page_request.h"

namespace halvex {
namespace {

// A card with texts but no type, flags or buttons; each test adds just what it is about.
ShellPageRequestCard Card() {
  ShellPageRequestCard card;
  card.origin = u"a.test";
  card.title = u"Use your camera";
  card.lines = {u"a.test wants to", u"use your camera"};
  card.busy_text = u"Waiting";
  return card;
}

TEST(ShellPageRequestPanelTest, CardBecomesOneRequestRow) {
  ShellPageRequestCard card = Card();
  card.buttons = {{u"Allow", 0, true, false}, {u"Never", 3, false, true}};
  const ShellSiteInfo info = BuildPageRequestPanel(card, 42);
  EXPECT_EQ(42, info.tab_id);
  EXPECT_EQ(u"a.test", info.title);
  EXPECT_EQ(PageInfoUI::GetCloseLabel(), info.close_text);
  EXPECT_TRUE(info.request_mode);
  // The danger flag, section title, enabled state and selection are never set by the builder, so
  // these checks pin the defaults that the panel relies on.
  EXPECT_FALSE(info.danger);
  ASSERT_EQ(1u, info.sections.size());
  EXPECT_TRUE(info.sections[0].title.empty());
  ASSERT_EQ(1u, info.sections[0].rows.size());
  const ShellSiteInfoRow& row = info.sections[0].rows[0];
  EXPECT_EQ("request", row.id);
  EXPECT_EQ(kSiteInfoRowRequest, row.kind);
  EXPECT_EQ(u"Use your camera", row.title);
  // Two lines become one detail text with a single break between them and none at either end.
  EXPECT_EQ(u"a.test wants to\nuse your camera", row.detail);
  EXPECT_EQ(u"Waiting", row.busy_text);
  EXPECT_TRUE(row.enabled);
  EXPECT_EQ(-1, row.selected);
  ASSERT_EQ(2u, row.buttons.size());
  EXPECT_EQ(u"Allow", row.buttons[0].label);
  EXPECT_TRUE(row.buttons[0].primary);
  EXPECT_FALSE(row.buttons[0].outline);
  EXPECT_FALSE(row.buttons[1].primary);
  EXPECT_TRUE(row.buttons[1].outline);
}

TEST(ShellPageRequestPanelTest, IconAndToneFromTheCardsFlags) {
  // Taken from the shared icon function instead of being written out, so the test follows that
  // function if its numbers change.
  const int camera = SiteInfoIconForContentSettingsType(
      static_cast<int32_t>(ContentSettingsType::MEDIASTREAM_CAMERA));
  const struct {
    const char* name;
    bool managed;
    bool system_settings;
    bool granted;
    bool typed;
    int icon;
    int tone;
  } kCases[] = {
      {"plain", false, false, false, false, 12, 0},
      {"typed", false, false, false, true, camera, 0},
      {"granted", false, false, true, true, camera, 1},
      {"waits on the system", false, true, false, true, 9, 0},
      {"managed wins", true, true, true, true, 30, 2},
  };
  // The cases pin the precedence. With all flags set, managed gives icon 30 and tone 2; the system
  // settings flag replaces the camera's icon with 9 but leaves the tone at 0.
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    ShellPageRequestCard card = Card();
    card.managed = c.managed;
    card.system_settings = c.system_settings;
    card.granted = c.granted;
    if (c.typed) {
      card.type = ContentSettingsType::MEDIASTREAM_CAMERA;
    }
    const ShellSiteInfo info = BuildPageRequestPanel(card, 1);
    const ShellSiteInfoRow& row = info.sections[0].rows[0];
    EXPECT_EQ(c.icon, row.icon);
    EXPECT_EQ(c.tone, row.request_tone);
  }
}

TEST(ShellPageRequestPanelTest, ButtonsAndAnswersMap) {
  // Card button number, the panel action it gets, and the answer that
  // action gives back.
  const struct {
    int number;
    int action;
    int answer;
  } kCases[] = {
      {0, 1, ShellPageRequest::kAllow},
      {1, 2, ShellPageRequest::kAllowThisTime},
      {2, 19, ShellPageRequest::kDismiss},
      {3, 20, ShellPageRequest::kDeny},
      {4, 21, ShellPageRequest::kOpenSystemSettings},
      {5, 19, ShellPageRequest::kDismiss},
      {7, 19, ShellPageRequest::kDismiss},
      {-1, 19, ShellPageRequest::kDismiss},
  };
  // Numbers 0 to 4 come back as the answer they started from. The others do not: 5 is the value of
  // kClosed, yet it gets action 19 and returns as kDismiss.
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.number);
    ShellPageRequestCard card = Card();
    card.buttons = {{u"Button", c.number, false, false}};
    const ShellSiteInfo info = BuildPageRequestPanel(card, 1);
    const ShellSiteInfoButton& button = info.sections[0].rows[0].buttons[0];
    EXPECT_EQ(c.action, button.action);
    EXPECT_EQ(std::optional<int>(c.answer),
              PageRequestAnswerForAction(button.action));
  }
  // Actions that are not the request buttons' answer nothing.
  for (int action : {0, 3, 5, 7, 18, 22, -1, 1 << 30}) {
    // Panel actions and card numbers are separate ranges. 0 is kAllow as a card number but no
    // panel action, and 3 and 5 lie in the gap between 2 and 19.
    EXPECT_EQ(std::nullopt, PageRequestAnswerForAction(action)) << action;
  }
}

// A default card has no lines to join and no buttons to map, yet the panel still gets its one
// section and row, with the fallback icon.
TEST(ShellPageRequestPanelTest, EmptyCardStillMakesARow) {
  const ShellSiteInfo info = BuildPageRequestPanel(ShellPageRequestCard(), 0);
  ASSERT_EQ(1u, info.sections.size());
  const ShellSiteInfoRow& row = info.sections[0].rows[0];
  EXPECT_TRUE(row.detail.empty());
  EXPECT_TRUE(row.buttons.empty());
  EXPECT_EQ(12, row.icon);
}

}  // namespace
}  // namespace halvex
