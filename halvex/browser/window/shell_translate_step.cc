#include "halvex/browser/window/shell_translate_step.h"

#include "base/logging.h"
#include "halvex/browser/core/halvex_features.h"

namespace halvex {

bool OnTranslateStep(content::WebContents* contents,
                     translate::TranslateStep step,
                     const std::string& source_language,
                     const std::string& target_language,
                     translate::TranslateErrors error_type) {
  if (!contents || !IsOneWindowEnabled()) {
    return false;
  }
  const int error = static_cast<int>(error_type);
  VLOG(1) << "halvex: translate step " << static_cast<int>(step) << " "
          << source_language << "->" << target_language << " error " << error;
  ShellTranslatePump* pump =
      ShellTranslatePump::GetOrCreateForWebContents(contents);
  if (step == translate::TRANSLATE_STEP_TRANSLATING &&
      error_type == translate::TranslateErrors::NONE) {
    pump->Start(source_language, target_language);
  } else if (error_type != translate::TranslateErrors::NONE ||
             step != translate::TRANSLATE_STEP_AFTER_TRANSLATE) {
    pump->Stop();
  }
  return true;
}

ShellTranslatePump::ShellTranslatePump(content::WebContents* contents)
    : content::WebContentsUserData<ShellTranslatePump>(*contents) {}

ShellTranslatePump::~ShellTranslatePump() = default;

void ShellTranslatePump::Start(const std::string& source_language,
                               const std::string& target_language) {
  running_ = true;
  source_language_ = source_language;
  target_language_ = target_language;
}

void ShellTranslatePump::Stop() {
  running_ = false;
}

WEB_CONTENTS_USER_DATA_KEY_IMPL(ShellTranslatePump);

}  // namespace halvex
