/*
 * Turns a crashed tab into an error page in two steps. ShowCrashedPage only posts a task, and
 * BuildCrashedPage later checks the tab again, turns the texts into template data and loads the
 * rendered page as a post-commit error page. The tab is held weakly between the steps, while the
 * texts are moved along with the task.
 */
#include "halvex/browser/ui/webui/shell_crashed_page.h"

#include <utility>

#include "base/functional/bind.h"
#include "base/location.h"
#include "base/strings/utf_string_conversions.h"
#include "base/task/sequenced_task_runner.h"
#include "content/public/browser/navigation_controller.h"
#include "content/public/browser/web_contents.h"
#include "halvex/browser/core/halvex_features.h"
#include "halvex/browser/ui/webui/shell_error_pages.h"
#include "halvex/browser/ui/webui/shell_page_data_source.h"

namespace halvex {

namespace {

// Wraps a text as a dictionary with one "msg" entry, the nested form used for the heading, summary
// and reload button.
base::Value::Dict Message(const std::u16string& text) {
  base::Value::Dict message;
  message.Set("msg", base::UTF16ToUTF8(text));
  return message;
}

}  // namespace

CrashedPageTexts::CrashedPageTexts() = default;
CrashedPageTexts::~CrashedPageTexts() = default;
CrashedPageTexts::CrashedPageTexts(CrashedPageTexts&&) = default;
CrashedPageTexts& CrashedPageTexts::operator=(CrashedPageTexts&&) = default;

void ShowCrashedPage(content::WebContents* contents, CrashedPageTexts texts) {
  if (!IsOneWindowEnabled() || !contents) {
    return;
  }
  base::SequencedTaskRunner::GetCurrentDefault()->PostTask(
      FROM_HERE, base::BindOnce(&BuildCrashedPage, contents->GetWeakPtr(),
                                std::move(texts)));
}

base::Value::Dict MakeCrashedPageData(const GURL& last_committed_url,
                                      const CrashedPageTexts& texts) {
  base::Value::Dict data;
  // The tab title is the host alone, without scheme or path. An address without a host, such as
  // about:blank or an empty one, falls back to the sad tab's title.
  data.Set("title", last_committed_url.host().empty()
                        ? base::UTF16ToUTF8(texts.title)
                        : last_committed_url.host());
  data.Set("heading", Message(texts.title));
  data.Set("summary", Message(texts.message));
  base::Value::List suggestions;
  for (const std::u16string& text : texts.sub_messages) {
    // Suggestions carry their text directly under "summary", not in a nested "msg".
    base::Value::Dict suggestion;
    suggestion.Set("summary", base::UTF16ToUTF8(text));
    suggestions.Append(std::move(suggestion));
  }
  data.Set("suggestionsSummaryList", std::move(suggestions));
  data.Set("errorCode", base::UTF16ToUTF8(texts.error_code));
  data.Set("reloadButton", Message(texts.button));
  data.Set("iconClass", "icon-crashed");
  AddPageLook(&data);
  return data;
}

void BuildCrashedPage(base::WeakPtr<content::WebContents> contents,
                      CrashedPageTexts texts) {
  if (!contents || !contents->IsCrashed()) {
    return;
  }
  const GURL url = contents->GetLastCommittedURL();
  const std::string html = RenderErrorPage(MakeCrashedPageData(url, texts));
  // The weak pointer is tested again after rendering, before the tab is used once more.
  if (!contents) {
    return;
  }
  contents->GetController().LoadPostCommitErrorPage(
      contents->GetPrimaryMainFrame(), url, html);
}

}  // namespace halvex
