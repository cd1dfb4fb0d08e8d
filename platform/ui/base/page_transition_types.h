// How a navigation came to be: the kind of user action (or page action)
// that started it. Histories and the session keep it with each entry. The
// low byte is the core type; the high bits are qualifiers.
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
  // A frame inside a page loaded without the user asking.
  PAGE_TRANSITION_AUTO_SUBFRAME = 3,
  // A frame inside a page navigated by the user.
  PAGE_TRANSITION_MANUAL_SUBFRAME = 4,
  // A suggestion of the address bar that was not an address (a search).
  PAGE_TRANSITION_GENERATED = 5,
  // A page the browser opened at the top level without the user choosing
  // an address for it (for example a link handed over by another
  // application).
  PAGE_TRANSITION_AUTO_TOPLEVEL = 6,
  // A form the user sent.
  PAGE_TRANSITION_FORM_SUBMIT = 7,
  // The page loaded again.
  PAGE_TRANSITION_RELOAD = 8,
  // A site search keyword the user typed.
  PAGE_TRANSITION_KEYWORD = 9,
  // The visit to a site's root that a keyword search adds beside it.
  PAGE_TRANSITION_KEYWORD_GENERATED = 10,
  PAGE_TRANSITION_LAST_CORE = PAGE_TRANSITION_KEYWORD_GENERATED,
  PAGE_TRANSITION_CORE_MASK = 0xFF,

  // Qualifiers.
  // Back or forward in the tab's history.
  PAGE_TRANSITION_FORWARD_BACK = 0x01000000,
  // Started from the address bar.
  PAGE_TRANSITION_FROM_ADDRESS_BAR = 0x02000000,
  // The first and the last navigation of a redirect chain (one navigation
  // without redirects is both).
  PAGE_TRANSITION_CHAIN_START = 0x10000000,
  PAGE_TRANSITION_CHAIN_END = 0x20000000,
  // A step of a redirect chain after its first: the server sent it on.
  PAGE_TRANSITION_SERVER_REDIRECT = static_cast<int32_t>(0x80000000),
  PAGE_TRANSITION_QUALIFIER_MASK = static_cast<int32_t>(0xFFFFFF00),
};

// The core type of `transition` (its low byte).
inline PageTransition PageTransitionStripQualifier(PageTransition transition) {
  return static_cast<PageTransition>(transition & PAGE_TRANSITION_CORE_MASK);
}

inline bool PageTransitionCoreTypeIs(PageTransition transition,
                                     PageTransition core) {
  return PageTransitionStripQualifier(transition) ==
         PageTransitionStripQualifier(core);
}

inline PageTransition PageTransitionFromInt(int32_t value) {
  return static_cast<PageTransition>(value);
}

inline PageTransition PageTransitionWithQualifier(PageTransition transition,
                                                  int32_t qualifier) {
  return static_cast<PageTransition>(transition | qualifier);
}

// False for the two subframe core types.
inline bool PageTransitionIsMainFrame(PageTransition transition) {
  return !PageTransitionCoreTypeIs(transition, PAGE_TRANSITION_AUTO_SUBFRAME) &&
         !PageTransitionCoreTypeIs(transition, PAGE_TRANSITION_MANUAL_SUBFRAME);
}

}  // namespace ui

#endif  // UI_BASE_PAGE_TRANSITION_TYPES_H_
