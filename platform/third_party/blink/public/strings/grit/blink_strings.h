// Message ids of the web engine's localized texts.
#ifndef THIRD_PARTY_BLINK_PUBLIC_STRINGS_GRIT_BLINK_STRINGS_H_
#define THIRD_PARTY_BLINK_PUBLIC_STRINGS_GRIT_BLINK_STRINGS_H_

// The label of the view-source page's line-wrap control.
#define IDS_VIEW_SOURCE_LINE_WRAP 21000

#endif  // THIRD_PARTY_BLINK_PUBLIC_STRINGS_GRIT_BLINK_STRINGS_H_
