/*
 * Rewrites product names in localized texts through a static callback given to the resource
 * bundle. The message id picks one of two exclusive paths: listed ids have "Chrome" replaced, and
 * other ids have "Chromium" replaced unless an exemption applies. The text is edited in place, and
 * a text without a match stays as it was.
 */
#include "halvex/browser/core/resource_string_override.h"

#include <algorithm>
#include <iterator>
#include <string_view>

#include "ui/base/resource/resource_bundle.h"

namespace halvex {

namespace {

// Messages whose texts say "Chrome" where the product's name belongs.
constexpr int kChromeMessageIds[] = {
    9436,  9614,  9617,  9775,  10146, 10147, 10393, 11726,
    12063, 12064, 12121, 13058, 13137, 13166, 13219,
};

// Messages that keep "Chromium" (they name the open-source project).
constexpr int kKeepChromiumMessageIds[] = {961, 962};

bool Contains(const int* begin, const int* end, int id) {
  return std::find(begin, end, id) != end;
}

void ReplaceAll(std::u16string* text,
                std::u16string_view from,
                std::u16string_view to) {
  size_t position = 0;
  // The search resumes after the inserted text, so a replacement is not scanned again. `from` must
  // not be empty: an empty text matches everywhere.
  while ((position = text->find(from, position)) != std::u16string::npos) {
    text->replace(position, from.size(), to);
    position += to.size();
  }
}

}  // namespace

void InstallStringOverride() {
  ui::ResourceBundle::SetLocalizedStringOverride(&OverrideResourceString);
}

void OverrideResourceString(int message_id, std::u16string* text) {
  if (Contains(std::begin(kChromeMessageIds), std::end(kChromeMessageIds),
               message_id)) {
    ReplaceAll(text, u"Chrome", kProductDisplayName);
    return;
  }
  if (text->find(u"Chromium") == std::u16string::npos) {
    return;
  }
  if (Contains(std::begin(kKeepChromiumMessageIds),
               std::end(kKeepChromiumMessageIds), message_id)) {
    return;
  }
  // "ChromiumOS" contains "Chromium", so one mention leaves the whole text alone.
  if (text->find(u"ChromiumOS") != std::u16string::npos) {
    return;
  }
  ReplaceAll(text, u"Chromium", kProductDisplayName);
}

}  // namespace halvex
