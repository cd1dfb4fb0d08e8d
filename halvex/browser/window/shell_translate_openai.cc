/*
 * Translates batches of page texts through an OpenAI-compatible chat-completions service.
 * Translate answers what it can from cache_ and puts the rest in one Job, which passes through
 * Enqueue, waiting_, Dispatch and Send, then comes back in OnResponse. There the job is retried,
 * failed, finished, or, when the reply lacks some texts, split into two halves whose answers meet
 * again in a Split. The free functions do the stateless work: settings, URL, prompt, request body
 * and reply parsing. A job is moved from owner to owner, so it sits in one list or one pending
 * callback at a time.
 */
#include "halvex/browser/window/shell_translate_openai.h"

#include <algorithm>
#include <utility>

#include "base/functional/bind.h"
#include "base/json/json_reader.h"
#include "base/json/json_writer.h"
#include "base/location.h"
#include "base/logging.h"
#include "base/memory/ref_counted.h"
#include "base/strings/string_number_conversions.h"
#include "base/strings/string_util.h"
#include "base/strings/utf_string_conversions.h"
#include "base/task/sequenced_task_runner.h"
#include "chrome/browser/profiles/profile.h"
#include "components/prefs/pref_service.h"
#include "content/public/browser/browser_context.h"
#include "content/public/browser/storage_partition.h"
#include "halvex/browser/core/halvex_prefs.h"
#include "halvex/browser/window/shell_command_bar_model.h"
#include "halvex/browser/window/shell_translate_prefs.h"
#include "net/base/net_errors.h"
#include "net/base/url_util.h"
#include "net/http/http_request_headers.h"
#include "net/traffic_annotation/network_traffic_annotation.h"
#include "services/network/public/cpp/resource_request.h"
#include "services/network/public/cpp/shared_url_loader_factory.h"
#include "services/network/public/cpp/simple_url_loader.h"
#include "ui/base/l10n/l10n_util.h"

namespace halvex {

namespace {

constexpr char kChatCompletionsPath[] = "/chat/completions";
// Bounds the nesting the JSON parser accepts, both for the service's reply and for the object
// inside the model's message.
constexpr size_t kMaxJsonDepth = 200;

constexpr net::NetworkTrafficAnnotationTag kTrafficAnnotation =
    net::DefineNetworkTrafficAnnotation(
        "halvex_page_translation",
        "Sends the texts of a web page that the user asked to translate to "
        "the chat-completions service the user configured, and reads back "
        "their translations. Sent only while a page is being translated "
        "with that service chosen; no credentials of the profile go with "
        "it.");

// Starts with the parenthesis that closes the target language code opened in
// BuildOpenAITranslatePrompt. The shape described here, a "t" list of [id, text] pairs, has to
// stay in step with what BuildOpenAITranslateBody writes and ReadOpenAIReplyTranslations accepts.
constexpr char kPromptTail[] =
    ") for display in a web page. The user message is a JSON object "
    "{\"t\": [[id, text], ...]}. Reply with only a JSON object of the same "
    "shape: the same ids in the same order, each text translated. Keep every "
    "<xN> and </xN> tag exactly as it is, around the words that correspond "
    "to the words it wraps in the original. Keep numbers, URLs, code and "
    "product names. Do not add notes or explanations. Return a text "
    "unchanged when it needs no translation.";

PrefService* ProfilePrefs(content::BrowserContext* context) {
  return Profile::FromBrowserContext(context)->GetPrefs();
}

// The name is always in English, whatever the UI language, because it becomes part of the English
// prompt; is_for_ui is false for the same reason.
std::string EnglishLanguageName(const std::string& code) {
  return base::UTF16ToUTF8(
      l10n_util::GetDisplayNameForLocale(code, "en", /*is_for_ui=*/false));
}

// An answer with `count` empty slots, so that it still lines up with the texts of the job it ends.
// An empty `error` means "left untranslated" rather than "failed".
ShellTranslateResult NullResult(size_t count, std::u16string error) {
  ShellTranslateResult result;
  result.texts.resize(count);
  result.error = std::move(error);
  return result;
}

// The caller's answer, with the service's translations in the places of
// the texts that were not cached.
void MergeCachedTranslations(ShellTranslateResult batch,
                             std::vector<size_t> misses,
                             ShellTranslateDone done,
                             ShellTranslateResult result) {
  if (!result.error.empty()) {
    std::move(done).Run(std::move(result));
    return;
  }
  // misses[i] is the caller's index of the i-th text sent. With four texts of which 0 and 2 were
  // cached, misses is {1, 3}, so result.texts[0] lands in slot 1 and result.texts[1] in slot 3.
  // The smaller of the two sizes keeps both indexes in range.
  const size_t count = std::min(misses.size(), result.texts.size());
  for (size_t i = 0; i < count; ++i) {
    batch.texts[misses[i]] = std::move(result.texts[i]);
  }
  std::move(done).Run(std::move(batch));
}

}  // namespace

OpenAITranslateSettings ReadOpenAITranslateSettings(
    content::BrowserContext* context) {
  OpenAITranslateSettings settings;
  PrefService* prefs = ProfilePrefs(context);
  settings.endpoint =
      ChatCompletionsUrl(prefs->GetString(prefs::kTranslateOpenAiEndpoint));
  settings.model = prefs->GetString(prefs::kTranslateOpenAiModel);
  // Out-of-range preferences are pulled to the nearest bound: 10 becomes 500 and 50000 becomes
  // 20000.
  settings.batch_chars = std::clamp(
      prefs->GetInteger(prefs::kTranslateOpenAiBatchChars), 500, 20000);
  // The lower bound matters to Dispatch, which sends only while the running count is below this
  // value: with 0 no job would ever leave the queue.
  settings.concurrency =
      std::clamp(prefs->GetInteger(prefs::kTranslateOpenAiConcurrency), 1, 8);
  return settings;
}

// Accepts either a base address or the full address of the completions call. A path of "/v1/" with
// the query "?a=1" becomes "/v1/chat/completions?a=1". Blank input gives an empty, invalid GURL,
// and the result is not checked here; SetupHint does that through IsAllowedTranslateEndpoint.
GURL ChatCompletionsUrl(std::string_view endpoint) {
  std::string_view text = base::TrimWhitespaceASCII(endpoint, base::TRIM_ALL);
  if (text.empty()) {
    return GURL();
  }
  // The suffix belongs on the path: a query or fragment stays after it.
  const size_t tail_start = text.find_first_of("?#");
  std::string_view base = text.substr(0, tail_start);
  // substr throws when its start lies past the end, so the case without a query or fragment needs
  // its own branch.
  const std::string_view tail = tail_start == std::string_view::npos
                                    ? std::string_view()
                                    : text.substr(tail_start);
  // The path is already complete, so the trimmed text is used whole, including its query or
  // fragment.
  if (base.ends_with(kChatCompletionsPath)) {
    return GURL(std::string(text));
  }
  // Trailing slashes go first because the appended path brings its own leading one.
  while (!base.empty() && base.back() == '/') {
    base.remove_suffix(1);
  }
  return GURL(std::string(base) + kChatCompletionsPath + std::string(tail));
}

// Plain http is accepted only for this machine, since the page texts and the bearer key would
// otherwise cross the network unencrypted.
bool IsAllowedTranslateEndpoint(const GURL& url) {
  if (!url.is_valid()) {
    return false;
  }
  return url.SchemeIs("https") ||
         (url.SchemeIs("http") && net::IsLocalhost(url));
}

// Everything that selects a different translation is part of the key, so changing the endpoint,
// model or either language makes earlier entries stop matching instead of returning stale text.
// Lookup in Translate and storage in OnResponse must both build keys here.
std::string OpenAITranslateCacheKey(const OpenAITranslateSettings& settings,
                                    const std::string& source,
                                    const std::string& target,
                                    const std::string& text) {
  std::string key;
  // Static so that both arms of the conditional below are lvalues of the same type and the
  // reference binds without copying the spec.
  static const std::string kNoEndpoint;
  const std::string& endpoint =
      settings.endpoint.is_valid() ? settings.endpoint.spec() : kNoEndpoint;
  // The extra 4 is for the four separators.
  key.reserve(endpoint.size() + settings.model.size() + source.size() +
              target.size() + text.size() + 4);
  key.append(endpoint)
      .append("|")
      .append(settings.model)
      .append("|")
      .append(source)
      .append("|")
      .append(target)
      .append("|")
      .append(text);
  return key;
}

// Models often wrap their JSON in prose or a code fence, so the span from the first opening brace
// to the last closing one is parsed. From `Sure: {"t":[]} Done` that is `{"t":[]}`. A stray brace
// in the surrounding prose makes the span invalid JSON, and the result is then nullopt.
std::optional<base::Value::Dict> ExtractReplyJsonObject(
    std::string_view content) {
  const size_t open = content.find('{');
  const size_t close = content.rfind('}');
  if (open == std::string_view::npos || close == std::string_view::npos ||
      close < open) {
    return std::nullopt;
  }
  std::optional<base::Value> value =
      base::JSONReader::Read(content.substr(open, close - open + 1),
                             base::JSON_PARSE_RFC, kMaxJsonDepth);
  if (!value || !value->is_dict()) {
    return std::nullopt;
  }
  return std::move(*value).TakeDict();
}

// Checks only that the key can stand in a header value. An empty key passes, and Send then leaves
// the Authorization header out.
bool IsUsableTranslateKey(std::string_view key) {
  return net::HttpRequestHeaders::IsValidHeaderValue(key);
}

std::string BuildOpenAITranslatePrompt(const std::string& source,
                                       const std::string& target) {
  std::string prompt = "You translate text from ";
  // "und" is the standard code for an undetermined language. It and an empty source make the
  // prompt leave the source language open; otherwise "en" to "fr" begins "You translate text from
  // English (en) to French (fr) for display".
  if (!source.empty() && source != "und") {
    prompt += EnglishLanguageName(source) + " (" + source + ")";
  } else {
    prompt += "the language they are written in";
  }
  prompt += " to ";
  prompt += EnglishLanguageName(target);
  prompt += " (";
  prompt += target;
  prompt += kPromptTail;
  return prompt;
}

// The texts are encoded twice: first as a JSON object, then as a string inside the request's JSON.
// For "Hi" and "Bye" the user message is {"t":[[0,"Hi"],[1,"Bye"]]}. Ids are positions in `texts`,
// so they start from 0 again in each half of a split job.
std::string BuildOpenAITranslateBody(const std::string& model,
                                     const std::string& source,
                                     const std::string& target,
                                     const std::vector<std::string>& texts) {
  base::Value::List entries;
  entries.reserve(texts.size());
  for (size_t i = 0; i < texts.size(); ++i) {
    entries.Append(
        base::Value::List().Append(static_cast<int>(i)).Append(texts[i]));
  }
  std::string user_content;
  if (!base::JSONWriter::Write(base::Value::Dict().Set("t", std::move(entries)),
                               &user_content)) {
    user_content = "{}";
  }
  base::Value::List messages;
  messages.Append(
      base::Value::Dict()
          .Set("role", "system")
          .Set("content", BuildOpenAITranslatePrompt(source, target)));
  messages.Append(base::Value::Dict()
                      .Set("role", "user")
                      .Set("content", std::move(user_content)));
  std::string body;
  // A temperature of 0 asks for the least random output, which suits results that are cached and
  // reused.
  if (!base::JSONWriter::Write(base::Value::Dict()
                                   .Set("messages", std::move(messages))
                                   .Set("model", model)
                                   .Set("temperature", 0),
                               &body)) {
    body = "{}";
  }
  return body;
}

// Decides what OnResponse does next from the status, the network error and the number of sends so
// far, counting from 1. Transient trouble is retried after the first and second send and fails on
// the third: a 503 gives retry, retry, then an error text. Other HTTP errors fail at once, as the
// same request would most likely meet the same answer.
OpenAIReplyOutcome ClassifyOpenAIReply(int status, int net_error, int attempt) {
  OpenAIReplyOutcome outcome;
  auto fail = [&outcome](std::u16string error) {
    outcome.kind = OpenAIReplyOutcome::Kind::kFail;
    outcome.error = std::move(error);
    return outcome;
  };
  auto retry = [&outcome](base::TimeDelta delay) {
    outcome.kind = OpenAIReplyOutcome::Kind::kRetry;
    outcome.delay = delay;
    return outcome;
  };
  const std::u16string code = base::NumberToString16(status);
  // Zero stands for "no response head arrived", as set in OnResponse, so net_error is what
  // explains the failure.
  if (status == 0) {
    if (attempt <= 2) {
      return retry(base::Seconds(1));
    }
    const std::u16string name =
        base::ASCIIToUTF16(net::ErrorToShortString(net_error));
    return fail(PickUiText(u"网络错误（" + name + u"）",
                           u"Network error (" + name + u")"));
  }
  if (status == 401 || status == 403) {
    return fail(PickUiText(u"认证失败（HTTP " + code + u"）",
                           u"Authentication failed (HTTP " + code + u")"));
  }
  if (status == 404) {
    return fail(PickUiText(u"端点不存在（HTTP 404）",
                           u"Endpoint not found (HTTP 404)"));
  }
  // Waits longer than after a network error, to give a busy or rate-limiting service time to
  // recover.
  if (status == 429 || status >= 500) {
    if (attempt <= 2) {
      return retry(base::Seconds(3));
    }
    if (status == 429) {
      return fail(PickUiText(u"超出配额或限流（HTTP 429）",
                             u"Over quota or rate limited (HTTP 429)"));
    }
    return fail(PickUiText(u"服务出错（HTTP " + code + u"）",
                           u"Service error (HTTP " + code + u")"));
  }
  if (status >= 200 && status <= 299) {
    outcome.kind = OpenAIReplyOutcome::Kind::kRead;
    return outcome;
  }
  // Reached by statuses without a case above, such as 400, which are reported by number alone.
  return fail(u"HTTP " + code);
}

OpenAIReplyTranslations::OpenAIReplyTranslations() = default;
OpenAIReplyTranslations::OpenAIReplyTranslations(OpenAIReplyTranslations&&) =
    default;
OpenAIReplyTranslations& OpenAIReplyTranslations::operator=(
    OpenAIReplyTranslations&&) = default;
OpenAIReplyTranslations::~OpenAIReplyTranslations() = default;

// Never fails outright: whatever can't be read leaves its slot empty. `found` counts the filled
// slots, so found == count holds exactly when each text has a translation. The caller relies on
// that before it dereferences the slots.
OpenAIReplyTranslations ReadOpenAIReplyTranslations(const std::string* body,
                                                    size_t count) {
  OpenAIReplyTranslations reply;
  reply.slots.resize(count);
  if (!body) {
    return reply;
  }
  std::optional<base::Value> root =
      base::JSONReader::Read(*body, base::JSON_PARSE_RFC, kMaxJsonDepth);
  if (!root || !root->is_dict()) {
    return reply;
  }
  const base::Value::List* choices = root->GetDict().FindList("choices");
  // Only the first choice is used; the request doesn't ask for more than one.
  if (!choices || choices->empty() || !(*choices)[0].is_dict()) {
    return reply;
  }
  const base::Value::Dict* message =
      (*choices)[0].GetDict().FindDict("message");
  const std::string* content =
      message ? message->FindString("content") : nullptr;
  if (!content) {
    return reply;
  }
  std::optional<base::Value::Dict> object = ExtractReplyJsonObject(*content);
  if (!object) {
    return reply;
  }
  base::Value::List* entries = object->FindList("t");
  if (!entries) {
    return reply;
  }
  for (base::Value& entry : *entries) {
    if (!entry.is_list() || entry.GetList().size() != 2) {
      continue;
    }
    base::Value::List& pair = entry.GetList();
    if (!pair[0].is_int() || !pair[1].is_string()) {
      continue;
    }
    const int id = pair[0].GetInt();
    // The range test has to come before the slot is indexed. The first entry for an id wins: with
    // count 3, the ids 0, 5 and 0 fill only slot 0 and give found == 1, so a repeated id can't
    // hide a missing one.
    if (id < 0 || static_cast<size_t>(id) >= count || reply.slots[id]) {
      continue;
    }
    reply.slots[id] = std::move(pair[1].GetString());
    ++reply.found;
  }
  return reply;
}

// One request's worth of work.
struct ShellOpenAITranslateBackend::Job {
  // Copied when the job is made, so a preference changed while it waits or retries doesn't alter
  // its endpoint, model or cache keys.
  OpenAITranslateSettings settings;
  scoped_refptr<network::SharedURLLoaderFactory> url_loader_factory;
  // Empty when requests go without an Authorization header.
  std::string key;
  std::string source;
  std::string target;
  std::vector<std::string> texts;
  // Run once, by FinishJob, unless SplitAndResend moves it into a Split first.
  ShellTranslateDone done;
  // Number of sends so far. Send raises it and a retry keeps it, which is what bounds the retries.
  int32_t attempt = 0;
  // Set only while a request is in flight; destroying it cancels the request.
  std::unique_ptr<network::SimpleURLLoader> loader;
};

// The two halves of a split job, merged into the job's own answer.
struct ShellOpenAITranslateBackend::Split
    : public base::RefCounted<ShellOpenAITranslateBackend::Split> {
  ShellTranslateResult merged;
  // Halves that have not answered yet. The callbacks of both halves hold a reference to this
  // object, so it lives until the second one has run or been dropped.
  int32_t pending = 2;
  ShellTranslateDone done;

 private:
  friend class base::RefCounted<Split>;
  ~Split() = default;
};

ShellOpenAITranslateBackend::ShellOpenAITranslateBackend() = default;
ShellOpenAITranslateBackend::~ShellOpenAITranslateBackend() = default;

std::string ShellOpenAITranslateBackend::Id() const {
  return "openai";
}

std::u16string ShellOpenAITranslateBackend::Name(
    content::BrowserContext* context) {
  const std::string& model =
      ProfilePrefs(context)->GetString(prefs::kTranslateOpenAiModel);
  if (!model.empty()) {
    return base::UTF8ToUTF16(model);
  }
  return PickUiText(u"OpenAI 兼容服务", u"OpenAI-compatible service");
}

// Names the first setting that blocks a request, or returns an empty string when the backend is
// ready. Translate makes the same check before it queues a job, so an endpoint refused here is not
// contacted.
std::u16string ShellOpenAITranslateBackend::SetupHint(
    content::BrowserContext* context) {
  PrefService* prefs = ProfilePrefs(context);
  const std::string& endpoint =
      prefs->GetString(prefs::kTranslateOpenAiEndpoint);
  if (base::TrimWhitespaceASCII(endpoint, base::TRIM_ALL).empty()) {
    return PickUiText(u"没有填写服务端点", u"No endpoint set");
  }
  if (!IsAllowedTranslateEndpoint(ChatCompletionsUrl(endpoint))) {
    return PickUiText(
        u"端点要是 https:// 网址，或本机的 http://localhost",
        u"The endpoint must be https://, or http://localhost on this Mac");
  }
  if (prefs->GetString(prefs::kTranslateOpenAiModel).empty()) {
    return PickUiText(u"没有填写模型", u"No model set");
  }
  return std::u16string();
}

int ShellOpenAITranslateBackend::MaxChars(content::BrowserContext* context) {
  return ReadOpenAITranslateSettings(context).batch_chars;
}

int ShellOpenAITranslateBackend::Concurrency(content::BrowserContext* context) {
  return ReadOpenAITranslateSettings(context).concurrency;
}

// Splits the batch into cached texts, filled in at once, and misses, which travel as a single job.
// The job's callback is wrapped so that its answer, indexed by miss, is put back in the caller's
// order.
void ShellOpenAITranslateBackend::Translate(content::BrowserContext* context,
                                            const url::Origin& origin,
                                            const std::string& source_language,
                                            const std::string& target_language,
                                            std::vector<std::string> texts,
                                            ShellTranslateDone done) {
  auto job = std::make_unique<Job>();
  job->settings = ReadOpenAITranslateSettings(context);
  job->url_loader_factory = context->GetDefaultStoragePartition()
                                ->GetURLLoaderFactoryForBrowserProcess();
  job->source = source_language;
  job->target = target_language;

  ShellTranslateResult batch;
  batch.texts.resize(texts.size());
  std::vector<size_t> misses;
  for (size_t i = 0; i < texts.size(); ++i) {
    auto hit = cache_.Get(OpenAITranslateCacheKey(job->settings, job->source,
                                                  job->target, texts[i]));
    if (hit != cache_.end()) {
      batch.texts[i] = hit->second;
    } else {
      misses.push_back(i);
    }
  }
  if (misses.empty()) {
    // Posted rather than run directly, so a fully cached answer reaches the caller after this call
    // has returned.
    base::SequencedTaskRunner::GetCurrentDefault()->PostTask(
        FROM_HERE, base::BindOnce(std::move(done), std::move(batch)));
    return;
  }
  job->texts.reserve(misses.size());
  for (size_t miss : misses) {
    // Moving is fine here: the cache lookups are over and `texts` is not read again.
    job->texts.push_back(std::move(texts[miss]));
  }
  // Taken now because `misses` is moved into the callback below, while the setup error still needs
  // the count.
  const size_t miss_count = misses.size();
  job->done = base::BindOnce(&MergeCachedTranslations, std::move(batch),
                             std::move(misses), std::move(done));

  std::u16string hint = SetupHint(context);
  if (!hint.empty()) {
    FinishJob(std::move(job), NullResult(miss_count, std::move(hint)));
    return;
  }
  // The key is fetched only once there is something to send and the settings are complete. The
  // weak pointer turns the callback into a no-op if the backend is destroyed first.
  GetTranslateApiKey(
      ProfilePrefs(context),
      base::BindOnce(&ShellOpenAITranslateBackend::Enqueue,
                     weak_factory_.GetWeakPtr(), std::move(job)));
}

// Entry to the queue for new jobs. Retries and split halves skip it, since the key they carry has
// already been through this check.
void ShellOpenAITranslateBackend::Enqueue(std::unique_ptr<Job> job,
                                          std::string key) {
  if (!IsUsableTranslateKey(key)) {
    // The key itself is never logged.
    LOG(WARNING) << "halvex: the translation service key holds a line break "
                    "or NUL; requests go without it";
    key.clear();
  }
  job->key = std::move(key);
  waiting_.push_back(std::move(job));
  Dispatch();
}

// Starts waiting jobs, front first, while slots are free. It must be called whenever a job is
// queued or a slot is freed. The limit comes from the front job's own settings: with a concurrency
// of 2, one request running and three jobs waiting, one job is sent.
void ShellOpenAITranslateBackend::Dispatch() {
  while (!waiting_.empty() &&
         running_count_ < waiting_.front()->settings.concurrency) {
    std::unique_ptr<Job> job = std::move(waiting_.front());
    waiting_.pop_front();
    Send(std::move(job));
  }
}

void ShellOpenAITranslateBackend::Send(std::unique_ptr<Job> job) {
  const std::string body = BuildOpenAITranslateBody(
      job->settings.model, job->source, job->target, job->texts);
  auto request = std::make_unique<network::ResourceRequest>();
  request->url = job->settings.endpoint;
  request->method = "POST";
  // Keeps the profile's cookies and other stored credentials out of the request; the only
  // credential sent is the configured key.
  request->credentials_mode = network::mojom::CredentialsMode::kOmit;
  // A redirect is answered as it is; its target is never contacted.
  request->redirect_mode = network::mojom::RedirectMode::kManual;
  if (!job->key.empty()) {
    request->headers.SetHeader(net::HttpRequestHeaders::kAuthorization,
                               "Bearer " + job->key);
  }
  job->loader =
      network::SimpleURLLoader::Create(std::move(request), kTrafficAnnotation);
  job->loader->AttachStringForUpload(body, "application/json");
  job->loader->SetTimeoutDuration(kRequestTimeout);
  // Without this an HTTP error status would count as a failed load and its body would be dropped.
  job->loader->SetAllowHttpErrorResults(true);

  // Raised before the request starts, so ClassifyOpenAIReply sees 1 for the first reply.
  ++job->attempt;
  ++running_count_;
  VLOG(1) << "halvex: openai request " << job->texts.size() << " texts, "
          << body.size() << " bytes, attempt " << job->attempt;
  // running_ must own the job before the download starts, because the job owns the loader. The raw
  // pointer then serves the callback to find the job in that list.
  Job* raw = job.get();
  running_.push_back(std::move(job));
  raw->loader->DownloadToString(
      raw->url_loader_factory.get(),
      base::BindOnce(&ShellOpenAITranslateBackend::OnResponse,
                     weak_factory_.GetWeakPtr(), raw),
      kMaxReplyBytes);
}

void ShellOpenAITranslateBackend::OnResponse(
    Job* raw,
    std::unique_ptr<std::string> body) {
  --running_count_;
  auto found = std::find_if(
      running_.begin(), running_.end(),
      [raw](const std::unique_ptr<Job>& job) { return job.get() == raw; });
  if (found == running_.end()) {
    return;
  }
  // Ownership is taken before the erase, which would otherwise destroy the job. It also has to
  // precede Dispatch, whose sends add to running_ and may invalidate the iterator.
  std::unique_ptr<Job> job = std::move(*found);
  running_.erase(found);
  // The freed slot goes to a waiting job before this reply is handled.
  Dispatch();

  const network::URLResponseHead* head = job->loader->ResponseInfo();
  // The head belongs to the loader, so the status and network error are copied out before the
  // loader is released.
  const int status = head ? head->status : 0;
  const int net_error = job->loader->NetError();
  job->loader.reset();
  VLOG(1) << "halvex: openai response status " << status << " net " << net_error
          << " bytes " << (body ? body->size() : 0);

  const OpenAIReplyOutcome outcome =
      ClassifyOpenAIReply(status, net_error, job->attempt);
  switch (outcome.kind) {
    case OpenAIReplyOutcome::Kind::kRetry:
      RetryLater(std::move(job), outcome.delay);
      return;
    case OpenAIReplyOutcome::Kind::kFail:
      FailJob(std::move(job), outcome.error);
      return;
    case OpenAIReplyOutcome::Kind::kRead:
      break;
  }
  const size_t count = job->texts.size();
  OpenAIReplyTranslations reply =
      ReadOpenAIReplyTranslations(body.get(), count);
  // Only a complete reply is cached and delivered. A partial one is dropped, including the
  // translations it did contain, and its texts are sent again in smaller jobs.
  if (reply.found == count) {
    for (size_t j = 0; j < count; ++j) {
      cache_.Put(OpenAITranslateCacheKey(job->settings, job->source,
                                         job->target, job->texts[j]),
                 *reply.slots[j]);
    }
    ShellTranslateResult result;
    result.texts = std::move(reply.slots);
    FinishJob(std::move(job), std::move(result));
    return;
  }
  VLOG(1) << "halvex: openai reply had " << reply.found << " of " << count
          << " texts" << (count > 1 ? "; splitting" : "; left as is");
  // Smaller requests are easier for a model to answer completely. Halving ends at a single text,
  // which is then left untranslated without an error, so one stubborn text doesn't fail the rest
  // of the batch.
  if (count >= 2) {
    SplitAndResend(std::move(job));
  } else {
    FinishJob(std::move(job), NullResult(count, std::u16string()));
  }
}

void ShellOpenAITranslateBackend::RetryLater(std::unique_ptr<Job> job,
                                             base::TimeDelta delay) {
  // The job holds no slot while it waits.
  auto post = [this, &job, delay] {
    base::SequencedTaskRunner::GetCurrentDefault()->PostDelayedTask(
        FROM_HERE,
        base::BindOnce(&ShellOpenAITranslateBackend::Requeue,
                       weak_factory_.GetWeakPtr(), std::move(job)),
        delay);
  };
  // The lambda holds `job` by reference, so it has to run before this method returns.
  post();
}

// Goes to the front, ahead of jobs that have not been tried yet, but still waits for a free slot
// like the others.
void ShellOpenAITranslateBackend::Requeue(std::unique_ptr<Job> job) {
  waiting_.push_front(std::move(job));
  Dispatch();
}

void ShellOpenAITranslateBackend::FailJob(std::unique_ptr<Job> job,
                                          std::u16string error) {
  const size_t count = job->texts.size();
  FinishJob(std::move(job), NullResult(count, std::move(error)));
}

void ShellOpenAITranslateBackend::FinishJob(std::unique_ptr<Job> job,
                                            ShellTranslateResult result) {
  // `done` may start new work on this backend; the job is already off
  // every list.
  std::move(job->done).Run(std::move(result));
}

// Replaces a job by two that cover the same texts: five texts become [0, 2) and [2, 5). The
// original callback moves into the shared Split, and the original job is destroyed on return.
void ShellOpenAITranslateBackend::SplitAndResend(std::unique_ptr<Job> job) {
  const size_t count = job->texts.size();
  const size_t half = count / 2;
  auto split = base::MakeRefCounted<Split>();
  split->merged.texts.resize(count);
  split->done = std::move(job->done);
  // The second half is pushed first so that the first half ends up at the front of the queue.
  waiting_.push_front(MakeSplitHalf(*job, split, half, count));
  waiting_.push_front(MakeSplitHalf(*job, split, 0, half));
  Dispatch();
}

// Copies what a request needs for the texts in [first, last). The attempt count is not copied, so
// each half gets its own retries. `first` is bound into the callback as the offset at which the
// half's answer belongs.
std::unique_ptr<ShellOpenAITranslateBackend::Job>
ShellOpenAITranslateBackend::MakeSplitHalf(const Job& job,
                                           scoped_refptr<Split> split,
                                           size_t first,
                                           size_t last) {
  auto half = std::make_unique<Job>();
  half->settings = job.settings;
  half->url_loader_factory = job.url_loader_factory;
  half->key = job.key;
  half->source = job.source;
  half->target = job.target;
  half->texts.assign(job.texts.begin() + first, job.texts.begin() + last);
  half->done =
      base::BindOnce(&ShellOpenAITranslateBackend::MergeSplitHalf,
                     weak_factory_.GetWeakPtr(), std::move(split), first);
  return half;
}

// Collects one half's answer and runs the original callback when the second arrives; they may come
// in either order. A half that was split again reports here too, through its own Split, so nested
// splits resolve from the inside out.
void ShellOpenAITranslateBackend::MergeSplitHalf(scoped_refptr<Split> split,
                                                 size_t offset,
                                                 ShellTranslateResult result) {
  // The first error is kept. Texts from the other half are still filled in beside it.
  if (!result.error.empty() && split->merged.error.empty()) {
    split->merged.error = std::move(result.error);
  }
  for (size_t i = 0; i < result.texts.size(); ++i) {
    if (offset + i < split->merged.texts.size()) {
      // A half that starts at offset 2 puts its texts[1] in merged slot 3.
      split->merged.texts[offset + i] = std::move(result.texts[i]);
    }
  }
  if (--split->pending == 0) {
    std::move(split->done).Run(std::move(split->merged));
  }
}

}  // namespace halvex
