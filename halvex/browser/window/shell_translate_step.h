// The product's answer to each step of the platform's page translation:
// a verbose log line, and the tab's translation pump started or stopped.
#ifndef HALVEX_BROWSER_WINDOW_SHELL_TRANSLATE_STEP_H_
#define HALVEX_BROWSER_WINDOW_SHELL_TRANSLATE_STEP_H_

#include <string>

#include "components/translate/core/browser/translate_step.h"
#include "components/translate/core/common/translate_errors.h"
#include "content/public/browser/web_contents_user_data.h"

namespace content {
class WebContents;
}

namespace halvex {

// False when `contents` is null or the feature is off; otherwise takes the
// step over and returns true. Writes "halvex: translate step <step>
// <source>-><target> error <error>" at verbosity 1; step 1 without an
// error starts the tab's pump with the two languages, an error or any step
// but 2 stops it.
bool OnTranslateStep(content::WebContents* contents,
                     translate::TranslateStep step,
                     const std::string& source_language,
                     const std::string& target_language,
                     translate::TranslateErrors error_type);

// Whether a tab's translation runs, and between which languages.
class ShellTranslatePump
    : public content::WebContentsUserData<ShellTranslatePump> {
 public:
  ~ShellTranslatePump() override;

  void Start(const std::string& source_language,
             const std::string& target_language);
  void Stop();

  bool running() const { return running_; }
  const std::string& source_language() const { return source_language_; }
  const std::string& target_language() const { return target_language_; }

 private:
  friend class content::WebContentsUserData<ShellTranslatePump>;
  explicit ShellTranslatePump(content::WebContents* contents);

  bool running_ = false;
  std::string source_language_;
  std::string target_language_;

  WEB_CONTENTS_USER_DATA_KEY_DECL();
};

}  // namespace halvex

#endif  // HALVEX_BROWSER_WINDOW_SHELL_TRANSLATE_STEP_H_
