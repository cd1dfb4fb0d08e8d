// Message ids of the toolkit's texts and their built-in English texts.
#ifndef UI_STRINGS_GRIT_UI_STRINGS_H_
#define UI_STRINGS_GRIT_UI_STRINGS_H_

#include "ui/base/l10n/l10n_util.h"

enum UiStringId {
  IDS_APP_OK = 1000,
  IDS_APP_CANCEL = 1001,
};

namespace ui::internal {
inline constexpr l10n_util::DefaultString kUiStrings[] = {
    {IDS_APP_OK, u"OK"},
    {IDS_APP_CANCEL, u"Cancel"},
};
inline const bool kUiStringsAdded = l10n_util::AddDefaultStrings(kUiStrings);
}  // namespace ui::internal

#endif  // UI_STRINGS_GRIT_UI_STRINGS_H_
