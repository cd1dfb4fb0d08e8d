// The process-wide map from a card's page contents to the card that hosts
// them, one map per card class. A card holds one registration for its life:
// the registration enters the card under the contents it was given and, when
// it goes, erases exactly that entry, whatever the card's web view shows by
// then, so no entry outlives its card.
#ifndef HALVEX_BROWSER_WINDOW_SHELL_PAGE_CARD_MAP_H_
#define HALVEX_BROWSER_WINDOW_SHELL_PAGE_CARD_MAP_H_

#include <map>

#include "base/logging.h"

namespace content {
class WebContents;
}

namespace halvex {

template <typename Card>
class ShellPageCardRegistration {
 public:
  ShellPageCardRegistration(const content::WebContents* contents, Card* card)
      : contents_(contents), card_(card) {
    CHECK(contents);
    // A page is hosted by one card at a time.
    CHECK(Map().emplace(contents, card).second);
  }
  ShellPageCardRegistration(const ShellPageCardRegistration&) = delete;
  ShellPageCardRegistration& operator=(const ShellPageCardRegistration&) =
      delete;
  ~ShellPageCardRegistration() {
    auto it = Map().find(contents_);
    if (it != Map().end() && it->second == card_) {
      Map().erase(it);
    }
  }

  // The card registered for `contents`, or null.
  static Card* Find(const content::WebContents* contents) {
    auto it = Map().find(contents);
    return it == Map().end() ? nullptr : it->second;
  }

 private:
  using CardMap = std::map<const content::WebContents*, Card*>;
  // Made on first use and never destroyed.
  static CardMap& Map() {
    static CardMap* const map = new CardMap();
    return *map;
  }

  const content::WebContents* const contents_;
  Card* const card_;
};

}  // namespace halvex

#endif  // HALVEX_BROWSER_WINDOW_SHELL_PAGE_CARD_MAP_H_
