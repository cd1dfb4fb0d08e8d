/*
 * Looks up the texts of a sad tab once, in the constructor, from message ids its base class
 * supplies, and keeps them for the accessors. With the one-window feature on, the same texts also
 * go to a crashed page for the tab.
 */
#include "chrome/browser/ui/views/sad_tab_view.h"

#include <utility>

#include "base/strings/string_number_conversions.h"
#include "ui/base/l10n/l10n_util.h"
// Halvex: its crashed page over the tab.
#include "halvex/browser/core/halvex_features.h"
#include "halvex/browser/ui/webui/shell_crashed_page.h"

SadTabView::SadTabView(content::WebContents* web_contents,
                       SadTabKind kind,
                       int error_code,
                       int crash_count)
    : SadTab(web_contents, kind, error_code, crash_count) {
  title_ = l10n_util::GetStringUTF16(GetTitle());
  message_ = l10n_util::GetStringUTF16(GetInfoMessage());
  for (int id : GetSubMessages()) {
    sub_messages_.push_back(l10n_util::GetStringUTF16(id));
  }
  // The code is put into the translated format as text, so 5 becomes "5" at the placeholder.
  error_code_text_ = l10n_util::GetStringFUTF16(
      GetErrorCodeFormatString(), base::NumberToString16(error_code));
  button_title_ = l10n_util::GetStringUTF16(GetButtonTitle());

  // Halvex: the same texts on its own crashed page.
  if (halvex::IsOneWindowEnabled()) {
    halvex::CrashedPageTexts texts;
    // The members are copied, not moved, because the accessors still return them afterwards.
    texts.title = title_;
    texts.message = message_;
    texts.sub_messages = sub_messages_;
    texts.error_code = error_code_text_;
    texts.button = button_title_;
    halvex::ShowCrashedPage(web_contents, std::move(texts));
  }
}

SadTabView::~SadTabView() = default;
