/*
 * Starts and stops page translation for a tab as the platform reports its steps, and moves text
 * between page and backend meanwhile. The work is a loop: a timer tick asks the page's script for
 * a batch, the answer is parsed and handed to a backend, and the backend's answer goes into the
 * page and prompts the next request. The count of batches in flight holds back new requests, and
 * the count of deliveries tells a first answer from later ones. The pump's callbacks hold weak
 * pointers, so stopping or restarting cuts off what is still under way.
 */
#include "halvex/browser/window/shell_translate_step.h"

#include <optional>
#include <string_view>
#include <utility>

#include "base/command_line.h"
#include "base/functional/bind.h"
#include "base/json/json_reader.h"
#include "base/json/json_writer.h"
#include "base/logging.h"
#include "base/strings/utf_string_conversions.h"
#include "components/translate/core/browser/translate_manager.h"
#include "content/public/browser/navigation_handle.h"
#include "content/public/browser/render_frame_host.h"
#include "content/public/browser/web_contents.h"
#include "halvex/browser/core/halvex_features.h"
#include "halvex/browser/window/shell_command_bar_model.h"
#include "halvex/browser/window/shell_translate_backend.h"
#include "halvex/browser/window/shell_translate_state.h"
#include "halvex/resources/translate/page_translate_script.h"
#include "url/origin.h"

namespace halvex {
namespace {

constexpr char kTranslateSecurityOriginSwitch[] = "translate-security-origin";
// Nesting the page's batches and the deliveries may have.
constexpr size_t kMaxJsonDepth = 200;
constexpr base::TimeDelta kBusyPeriod = base::Milliseconds(120);
// Once the page says it is done, polling stays at this pace until the next Start; a batch found
// then still drains quickly, as OnBatch and OnTranslated call Pump themselves.
constexpr base::TimeDelta kIdlePeriod = base::Seconds(1);
// Segments and bytes of each that the verbose log shows.
constexpr size_t kLoggedSegments = 3;
constexpr size_t kLoggedBytes = 60;

std::string_view LogPrefix(std::string_view text) {
  return text.substr(0, kLoggedBytes);
}

}  // namespace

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
  ShellTranslateTabHelper* helper =
      ShellTranslateTabHelper::GetOrCreateForWebContents(contents);
  // Written at each step, so a step without an error clears an earlier failure.
  helper->set_last_failed(error != 0 ||
                          step == translate::TRANSLATE_STEP_TRANSLATE_ERROR);
  // A clean AFTER_TRANSLATE matches neither branch, so the pump goes on polling. TRANSLATING with
  // an error takes the second branch, which can stop a pump but never makes one.
  if (step == translate::TRANSLATE_STEP_TRANSLATING && error == 0) {
    helper->GetOrCreatePump()->Start(source_language, target_language);
  } else if ((error != 0 ||
              step != translate::TRANSLATE_STEP_AFTER_TRANSLATE) &&
             helper->pump()) {
    helper->pump()->Stop();
  }
  return true;
}

void InstallShellTranslateScript() {
  translate::SetTranslateElementScriptOverride(
      std::string(kShellTranslatePageScript));
  translate::SetTranslateIgnoreMissingKey(true);
  // A process that never set up its command line (a fuzz target making
  // browsers) has no switches to add to.
  if (!base::CommandLine::InitializedForCurrentProcess()) {
    return;
  }
  base::CommandLine* command_line = base::CommandLine::ForCurrentProcess();
  // A switch already given wins, and a second call does not append it twice.
  if (!command_line->HasSwitch(kTranslateSecurityOriginSwitch)) {
    command_line->AppendSwitchASCII(
        kTranslateSecurityOriginSwitch,
        std::string(ShellTranslateSecurityOrigin()));
  }
}

ShellTranslatePump::ShellTranslatePump(content::WebContents* contents)
    : content::WebContentsObserver(contents) {}

ShellTranslatePump::~ShellTranslatePump() = default;

void ShellTranslatePump::Start(const std::string& source_language,
                               const std::string& target_language) {
  // Answers still on their way belong to the translation this one
  // replaces: they must not abort it, pass its first-answer check or
  // count against its batches.
  weak_factory_.InvalidateWeakPtrs();
  source_ = source_language;
  target_ = target_language;
  content::BrowserContext* context = web_contents()->GetBrowserContext();
  ShellTranslateBackend* backend = SelectTranslateBackend(context);
  max_chars_ = backend->MaxChars(context);
  concurrency_ = backend->Concurrency(context);
  last_error_.clear();
  running_ = true;
  // Old batches can no longer lower the count, as their answers were just cut off; left as it was,
  // it would hold their slots for good.
  in_flight_ = 0;
  batches_ = 0;
  delivered_ = 0;
  // Armed before the direct Pump() call, which may call Stop(): a timer started after it would go
  // on ticking.
  timer_.Start(base::Location("Start", __FILE__, __LINE__), kBusyPeriod,
               base::BindRepeating(&ShellTranslatePump::Pump,
                                   weak_factory_.GetWeakPtr()));
  Pump();
}

// Counters and last_error_ keep their values for readers until Start resets them.
void ShellTranslatePump::Stop() {
  running_ = false;
  timer_.Stop();
  weak_factory_.InvalidateWeakPtrs();
}

void ShellTranslatePump::Pump() {
  if (!running_ || in_flight_ >= concurrency_) {
    return;
  }
  if (!web_contents() || !web_contents()->GetPrimaryMainFrame()) {
    Stop();
    return;
  }
  // A page without the script answers '' instead of throwing, and OnBatch takes '' as nothing to
  // do until the next tick.
  RunInWorld(
      "window.__halvex ? __halvex.next(" + std::to_string(max_chars_) +
          ") : ''",
      base::BindOnce(&ShellTranslatePump::OnBatch, weak_factory_.GetWeakPtr()));
}

// An answer is empty, "done" or a JSON object. {"b":7,"s":[[3,"Bonjour"],[5,"le monde"]]} gives
// batch_id 7, ids {3, 5} and the two texts; an object of another shape is dropped without counting
// as a batch.
void ShellTranslatePump::OnBatch(base::Value result) {
  if (!running_ || !result.is_string() || result.GetString().empty()) {
    return;
  }
  if (result.GetString() == "done") {
    VLOG(1) << "halvex: translate pump done after " << batches_
            << " batches; idle polling";
    timer_.Start(base::Location("OnBatch", __FILE__, __LINE__), kIdlePeriod,
                 base::BindRepeating(&ShellTranslatePump::Pump,
                                     weak_factory_.GetWeakPtr()));
    return;
  }
  std::optional<base::Value> batch = base::JSONReader::Read(
      result.GetString(), base::JSON_PARSE_RFC, kMaxJsonDepth);
  if (!batch || !batch->is_dict()) {
    return;
  }
  const base::Value::List* segments = batch->GetDict().FindList("s");
  const base::Value* b = batch->GetDict().Find("b");
  if (!segments || !b || !b->is_int()) {
    return;
  }
  const int32_t batch_id = b->GetInt();
  std::vector<int32_t> ids;
  std::vector<std::string> texts;
  for (const base::Value& segment : *segments) {
    if (!segment.is_list() || segment.GetList().size() != 2 ||
        !segment.GetList()[0].is_int() || !segment.GetList()[1].is_string()) {
      continue;
    }
    // The two vectors grow together, so ids[i] belongs to texts[i] even after skipped elements;
    // OnTranslated relies on this.
    ids.push_back(segment.GetList()[0].GetInt());
    texts.push_back(segment.GetList()[1].GetString());
  }
  // Raised before Translate(), since a backend may answer inside that call and OnTranslated lowers
  // the count.
  ++in_flight_;
  ++batches_;
  VLOG(1) << "halvex: translate batch " << batch_id << " with " << texts.size()
          << " segments";
  for (size_t i = 0; i < texts.size() && i < kLoggedSegments; ++i) {
    VLOG(2) << "halvex:   in  " << ids[i] << ": " << LogPrefix(texts[i]);
  }
  // The backend is chosen afresh for each batch, unlike the limits, which are read once in Start.
  content::BrowserContext* context = web_contents()->GetBrowserContext();
  SelectTranslateBackend(context)->Translate(
      context, url::Origin::Create(web_contents()->GetLastCommittedURL()),
      source_, target_, std::move(texts),
      base::BindOnce(&ShellTranslatePump::OnTranslated,
                     weak_factory_.GetWeakPtr(), batch_id, std::move(ids)));
  // Asks on at once to fill the free slots; after a failure inside Translate() running_ is false
  // and this does nothing.
  Pump();
}

void ShellTranslatePump::OnTranslated(int32_t batch,
                                      std::vector<int32_t> ids,
                                      ShellTranslateResult result) {
  --in_flight_;
  if (!running_) {
    return;
  }
  if (!result.error.empty()) {
    last_error_ = std::move(result.error);
    Fail();
    return;
  }
  bool any_text = false;
  for (size_t i = 0; i < result.texts.size(); ++i) {
    any_text |= result.texts[i].has_value();
    if (i < kLoggedSegments) {
      VLOG(2) << "halvex:   out " << (i < ids.size() ? ids[i] : -1) << ": "
              << (result.texts[i] ? LogPrefix(*result.texts[i])
                                  : std::string_view("<none>"));
    }
  }
  // Only the first delivery is checked: a later batch with no text at all goes to the page as
  // nulls. An empty string counts as text, and a batch without ids has nothing to judge.
  if (delivered_ == 0 && !ids.empty() && !any_text) {
    last_error_ = PickUiText(u"服务没有返回可用的译文",
                             u"The service returned no usable translation");
    Fail();
    return;
  }
  ++delivered_;
  base::Value::List pairs;
  // Goes by ids, so surplus texts are dropped and missing ones become null: ids {1, 2, 3} with
  // texts {none, "B"} give [[1,null],[2,"B"],[3,null]].
  for (size_t i = 0; i < ids.size(); ++i) {
    base::Value::List pair;
    pair.Append(ids[i]);
    if (i < result.texts.size() && result.texts[i]) {
      pair.Append(std::move(*result.texts[i]));
    } else {
      pair.Append(base::Value());
    }
    pairs.Append(std::move(pair));
  }
  base::Value::Dict delivery;
  delivery.Set("b", batch);
  delivery.Set("t", std::move(pairs));
  std::string json;
  if (!base::JSONWriter::Write(delivery, &json, kMaxJsonDepth)) {
    json = "{}";
  }
  if (web_contents() && web_contents()->GetPrimaryMainFrame()) {
    // JSON is also a JavaScript expression, so the page's function receives an object; the empty
    // callback means no result is wanted.
    RunInWorld("window.__halvex && __halvex.deliver(" + json + ")",
               content::RenderFrameHost::JavaScriptResultCallback());
  }
  Pump();
}

void ShellTranslatePump::DidFinishNavigation(
    content::NavigationHandle* navigation) {
  // A same-document navigation keeps the document and its script, so the translation goes on.
  if (navigation->IsInPrimaryMainFrame() && navigation->HasCommitted() &&
      !navigation->IsSameDocument()) {
    Stop();
  }
}

void ShellTranslatePump::WebContentsDestroyed() {
  Stop();
}

void ShellTranslatePump::RunInWorld(
    const std::string& script,
    content::RenderFrameHost::JavaScriptResultCallback callback) {
  // Nothing is checked for null here; callers test web_contents() and its main frame first.
  web_contents()->GetPrimaryMainFrame()->ExecuteJavaScriptInIsolatedWorld(
      base::UTF8ToUTF16(script), std::move(callback), kShellTranslateWorldId);
}

// Callers set last_error_ first, because it is logged here and outlives the Stop().
void ShellTranslatePump::Fail() {
  LOG(WARNING) << "halvex: translation stopped: "
               << base::UTF16ToUTF8(last_error_);
  if (web_contents() && web_contents()->GetPrimaryMainFrame()) {
    RunInWorld("window.__halvex && __halvex.abort(1)",
               content::RenderFrameHost::JavaScriptResultCallback());
  }
  Stop();
}

ShellTranslateTabHelper::ShellTranslateTabHelper(content::WebContents* contents)
    : content::WebContentsUserData<ShellTranslateTabHelper>(*contents),
      content::WebContentsObserver(contents) {}

ShellTranslateTabHelper::~ShellTranslateTabHelper() = default;

// The pump is never replaced, so the pointer stays valid as long as the helper.
ShellTranslatePump* ShellTranslateTabHelper::GetOrCreatePump() {
  if (!pump_) {
    pump_ = std::make_unique<ShellTranslatePump>(&GetWebContents());
  }
  return pump_.get();
}

void ShellTranslateTabHelper::PrimaryPageChanged(content::Page& page) {
  last_failed_ = false;
}

WEB_CONTENTS_USER_DATA_KEY_IMPL(ShellTranslateTabHelper);

}  // namespace halvex
