/*
 * Translates between the page request card and the site information panel: BuildPageRequestPanel
 * gives each card button a panel action code, and PageRequestAnswerForAction turns a clicked code
 * back into an answer for ShellPageRequest.
 */
#include "halvex/browser/window/shell_page_request_panel.h"

#include <iterator>
#include <utility>

#include "components/page_info/page_info_ui.h"
#include "halvex/browser/window/shell_page_request.h"

namespace halvex {

// The inverse of kCardPanelCodes below; a change to one needs the same change in the other, or a
// button would give the wrong answer. kClosed has no panel code.
std::optional<int> PageRequestAnswerForAction(int action) {
  switch (action) {
    case 1:
      return ShellPageRequest::kAllow;
    case 2:
      return ShellPageRequest::kAllowThisTime;
    case 19:
      return ShellPageRequest::kDismiss;
    case 20:
      return ShellPageRequest::kDeny;
    case 21:
      return ShellPageRequest::kOpenSystemSettings;
    default:
      return std::nullopt;
  }
}

namespace {

// The panel codes of the card's actions 0 to 4.
constexpr int kCardPanelCodes[] = {1, 2, 19, 20, 21};

}  // namespace

ShellSiteInfo BuildPageRequestPanel(const ShellPageRequestCard& card,
                                    int tab_id) {
  ShellSiteInfo info;
  info.tab_id = tab_id;
  info.title = card.origin;
  info.close_text = PageInfoUI::GetCloseLabel();
  info.request_mode = true;
  ShellSiteInfoRow row;
  row.id = "request";
  row.kind = kSiteInfoRowRequest;
  // The first match wins: a managed card shows 30 even if it also has a type, and a card without a
  // type, such as camera with microphone, ends at 12.
  row.icon =
      card.managed           ? 30
      : card.system_settings ? 9
      : card.type
          ? SiteInfoIconForContentSettingsType(static_cast<int32_t>(*card.type))
          : 12;
  row.request_tone = card.managed ? 2 : card.granted ? 1 : 0;
  row.title = card.title;
  for (size_t i = 0; i < card.lines.size(); ++i) {
    // The line break goes before each line but the first, so no line is left blank at the end.
    row.detail += (i ? u"\n" : u"") + card.lines[i];
  }
  row.busy_text = card.busy_text;
  for (const ShellPageRequestCard::Button& button : card.buttons) {
    ShellSiteInfoButton shown;
    shown.label = button.label;
    // The range check guards the array access. Action 3 becomes 20, while 5 or -1 lies outside the
    // table and becomes 19, a dismissal.
    shown.action =
        button.action >= 0 &&
                button.action < static_cast<int>(std::size(kCardPanelCodes))
            ? kCardPanelCodes[button.action]
            : 19;
    shown.primary = button.primary;
    shown.outline = button.outline;
    row.buttons.push_back(std::move(shown));
  }
  ShellSiteInfoSection section;
  section.rows.push_back(std::move(row));
  info.sections.push_back(std::move(section));
  return info;
}

}  // namespace halvex
