#include "halvex/browser/ui/webui/shell_crashed_page.h"

#include <utility>

#include "base/functional/bind.h"
#include "base/json/json_writer.h"
#include "base/location.h"
#include "base/strings/string_util.h"
#include "base/strings/utf_string_conversions.h"
#include "base/task/sequenced_task_runner.h"
#include "halvex/browser/core/halvex_features.h"
#include "halvex/browser/ui/webui/shell_page_data_source.h"
#include "halvex/browser/ui/webui/shell_page_look.h"
#include "halvex/grit/halvex_resources.h"
#include "ui/base/resource/resource_bundle.h"

namespace halvex {

namespace {

void ShowInContents(base::WeakPtr<content::WebContents> contents,
                    ShellCrashedPageTexts texts) {
  if (!contents) {
    return;
  }
  // A later crash replaces the page of an earlier one.
  contents->RemoveUserData(ShellCrashedPage::UserDataKey());
  ShellCrashedPage::CreateForWebContents(contents.get(), std::move(texts));
}

std::string BuildHtml(const ShellCrashedPageTexts& texts) {
  base::Value::Dict data;
  AddPageLook(&data);
  data.Set("title", base::UTF16ToUTF8(texts.title));
  data.Set("message", base::UTF16ToUTF8(texts.message));
  base::Value::List sub_messages;
  for (const std::u16string& text : texts.sub_messages) {
    sub_messages.Append(base::UTF16ToUTF8(text));
  }
  data.Set("subMessages", std::move(sub_messages));
  data.Set("errorCode", base::UTF16ToUTF8(texts.error_code));
  data.Set("buttonTitle", base::UTF16ToUTF8(texts.button_title));
  std::string json = base::WriteJson(data).value_or("{}");
  EnsureShellResources();
  std::string html(
      ui::ResourceBundle::GetRawDataResource(IDR_HALVEX_CRASHED_INDEX_HTML));
  // The front end reads its data from loadTimeData; it is set first.
  return "<script>var loadTimeData = {data: " + json + "};</script>\n" + html;
}

}  // namespace

ShellCrashedPageTexts::ShellCrashedPageTexts() = default;
ShellCrashedPageTexts::~ShellCrashedPageTexts() = default;
ShellCrashedPageTexts::ShellCrashedPageTexts(ShellCrashedPageTexts&&) = default;
ShellCrashedPageTexts& ShellCrashedPageTexts::operator=(
    ShellCrashedPageTexts&&) = default;

void ShowCrashedPage(content::WebContents* contents,
                     ShellCrashedPageTexts texts) {
  if (!IsOneWindowEnabled() || !contents) {
    return;
  }
  base::SequencedTaskRunner::GetCurrentDefault()->PostTask(
      FROM_HERE, base::BindOnce(&ShowInContents, contents->GetWeakPtr(),
                                std::move(texts)));
}

ShellCrashedPage::ShellCrashedPage(content::WebContents* contents,
                                   ShellCrashedPageTexts texts)
    : content::WebContentsUserData<ShellCrashedPage>(*contents),
      texts_(std::move(texts)),
      html_(BuildHtml(texts_)) {}

ShellCrashedPage::~ShellCrashedPage() = default;

WEB_CONTENTS_USER_DATA_KEY_IMPL(ShellCrashedPage);

}  // namespace halvex
