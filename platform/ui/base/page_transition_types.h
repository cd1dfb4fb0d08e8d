// How a navigation came to be: the kind of user action (or page action)
// that started it. Histories and the session keep it with each entry.
#ifndef UI_BASE_PAGE_TRANSITION_TYPES_H_
#define UI_BASE_PAGE_TRANSITION_TYPES_H_

#include <cstdint>

namespace ui {

enum PageTransition : int32_t {
  // A link on a page (also the default of a navigation the code starts).
  PAGE_TRANSITION_LINK = 0,
  // An address the user typed or chose from suggestions.
  PAGE_TRANSITION_TYPED = 1,
  // A saved favorite (bookmark) the user opened.
  PAGE_TRANSITION_AUTO_BOOKMARK = 2,
  // A page the browser opened at the top level without the user choosing
  // an address for it (for example a link handed over by another
  // application).
  PAGE_TRANSITION_AUTO_TOPLEVEL = 6,
};

}  // namespace ui

#endif  // UI_BASE_PAGE_TRANSITION_TYPES_H_
