// The product's answer to each step of the platform's page translation,
// and the per-tab pump that moves the page's segments through a
// translation backend and back into the page.
#ifndef HALVEX_BROWSER_WINDOW_SHELL_TRANSLATE_STEP_H_
#define HALVEX_BROWSER_WINDOW_SHELL_TRANSLATE_STEP_H_

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/memory/weak_ptr.h"
#include "base/timer/timer.h"
#include "base/values.h"
#include "components/translate/core/browser/translate_step.h"
#include "components/translate/core/common/translate_errors.h"
#include "content/public/browser/render_frame_host.h"
#include "content/public/browser/web_contents_observer.h"
#include "content/public/browser/web_contents_user_data.h"

namespace content {
class WebContents;
}

namespace halvex {

struct ShellTranslateResult;

// The isolated world the platform's translate scripts, and so the page
// translation script, run in.
inline constexpr int32_t kShellTranslateWorldId = 2;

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

// Hands the page translation script to the platform as its translate
// element script, lets the platform translate without a key of its own
// service, and gives the translate world the placeholder security origin
// unless the command line names one.
void InstallShellTranslateScript();

// The browser half of the page protocol: on a timer it asks the page for a
// batch, hands it to the profile's backend and delivers the answer.
class ShellTranslatePump : public content::WebContentsObserver {
 public:
  explicit ShellTranslatePump(content::WebContents* contents);
  ShellTranslatePump(const ShellTranslatePump&) = delete;
  ShellTranslatePump& operator=(const ShellTranslatePump&) = delete;
  ~ShellTranslatePump() override;

  // Starts or restarts translating between the two languages; answers of
  // an earlier translation are dropped.
  void Start(const std::string& source_language,
             const std::string& target_language);
  // Stops and drops every outstanding script result and backend answer.
  void Stop();
  // One polling step.
  void Pump();
  // The page's answer to a batch request.
  void OnBatch(base::Value result);
  // The backend's answer to batch `batch` of segments `ids`.
  void OnTranslated(int32_t batch,
                    std::vector<int32_t> ids,
                    ShellTranslateResult result);

  bool running() const { return running_; }
  const std::string& source_language() const { return source_; }
  const std::string& target_language() const { return target_; }
  int32_t max_chars() const { return max_chars_; }
  int32_t concurrency() const { return concurrency_; }
  int32_t in_flight() const { return in_flight_; }
  int32_t batches() const { return batches_; }
  int32_t delivered() const { return delivered_; }
  // Why the last translation stopped; kept until the next Start.
  const std::u16string& last_error() const { return last_error_; }
  const base::RepeatingTimer& timer() const { return timer_; }

  // content::WebContentsObserver:
  void DidFinishNavigation(content::NavigationHandle* navigation) override;
  void WebContentsDestroyed() override;

 private:
  void RunInWorld(const std::string& script,
                  content::RenderFrameHost::JavaScriptResultCallback callback);
  void Fail();

  bool running_ = false;
  std::string source_;
  std::string target_;
  int32_t max_chars_ = 3000;
  int32_t concurrency_ = 2;
  int32_t in_flight_ = 0;
  int32_t batches_ = 0;
  int32_t delivered_ = 0;
  std::u16string last_error_;
  base::RepeatingTimer timer_;
  base::WeakPtrFactory<ShellTranslatePump> weak_factory_{this};
};

// One per tab, made at its first translate step: whether the tab's last
// translation failed, and its pump.
class ShellTranslateTabHelper
    : public content::WebContentsUserData<ShellTranslateTabHelper>,
      public content::WebContentsObserver {
 public:
  ~ShellTranslateTabHelper() override;

  bool last_failed() const { return last_failed_; }
  void set_last_failed(bool failed) { last_failed_ = failed; }
  // The tab's pump, or null before the first start.
  ShellTranslatePump* pump() { return pump_.get(); }
  ShellTranslatePump* GetOrCreatePump();

  // content::WebContentsObserver:
  void PrimaryPageChanged(content::Page& page) override;

 private:
  friend class content::WebContentsUserData<ShellTranslateTabHelper>;
  explicit ShellTranslateTabHelper(content::WebContents* contents);

  bool last_failed_ = false;
  std::unique_ptr<ShellTranslatePump> pump_;

  WEB_CONTENTS_USER_DATA_KEY_DECL();
};

}  // namespace halvex

#endif  // HALVEX_BROWSER_WINDOW_SHELL_TRANSLATE_STEP_H_
