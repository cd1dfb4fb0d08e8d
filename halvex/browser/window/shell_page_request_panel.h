// A page's pending permission-element request as the site information
// panel shows it over the page, and the panel's answers to it.
#ifndef HALVEX_BROWSER_WINDOW_SHELL_PAGE_REQUEST_PANEL_H_
#define HALVEX_BROWSER_WINDOW_SHELL_PAGE_REQUEST_PANEL_H_

#include <optional>

#include "halvex/browser/window/shell_site_info.h"

namespace halvex {

struct ShellPageRequestCard;

// The one-row panel in request mode for the card of the page whose tab is
// `tab_id`. A card button numbered outside 0 to 4 dismisses.
ShellSiteInfo BuildPageRequestPanel(const ShellPageRequestCard& card,
                                    int tab_id);

// The ShellPageRequest answer of a panel button's action; none for an
// action that is not one of the panel's request buttons.
std::optional<int> PageRequestAnswerForAction(int action);

}  // namespace halvex

#endif  // HALVEX_BROWSER_WINDOW_SHELL_PAGE_REQUEST_PANEL_H_
