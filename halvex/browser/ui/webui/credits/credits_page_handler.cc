/*
 * Turns the platform's built-in credits page into records for the web page. LoadAndParseCredits
 * copies the resource and hands it to ParseCreditsHtml, which walks the text by fixed marker
 * strings through FindTextBetween and cleans each field with UnescapeHtml. CreditsPageHandler runs
 * that work in the thread pool, and Reply converts the result with ToRecords back on the calling
 * sequence. The parsing functions share no state, so several calls can run at once.
 */
#include "halvex/browser/ui/webui/credits/credits_page_handler.h"

#include <utility>

#include "base/functional/bind.h"
#include "base/location.h"
#include "base/strings/string_util.h"
#include "base/task/thread_pool.h"
#include "chrome/grit/credits_resources.h"
#include "halvex/browser/ui/webui/shell_page_data_source.h"
#include "ui/base/resource/resource_bundle.h"

namespace halvex {

namespace {

constexpr std::string_view kBlockStart = "<div class=\"product\">";
constexpr std::string_view kTitleStart = "<span class=\"title\">";
constexpr std::string_view kTitleEnd = "</span>";
constexpr std::string_view kLinkStart = "<a href=\"";
constexpr std::string_view kLinkEnd = "\"";
constexpr std::string_view kLicenceStart = "<pre>";
constexpr std::string_view kLicenceEnd = "</pre>";

}  // namespace

std::vector<Credit> LoadAndParseCredits() {
  std::string html(
      ui::ResourceBundle::GetRawDataResource(IDR_ABOUT_CREDITS_HTML));
  html += "</body>\n</html>\n";
  return ParseCreditsHtml(html);
}

// Cuts the page into blocks that end where the next start marker begins, so a broken block cannot
// take its fields from its neighbour. The views found point into `html`; UnescapeHtml copies them,
// so the credits may outlive it.
std::vector<Credit> ParseCreditsHtml(std::string_view html) {
  std::vector<Credit> credits;
  size_t block = html.find(kBlockStart);
  while (block != std::string_view::npos) {
    const size_t next = html.find(kBlockStart, block + kBlockStart.size());
    const size_t limit = next == std::string_view::npos ? html.size() : next;
    size_t pos = block;
    const std::optional<std::string_view> title =
        FindTextBetween(html, &pos, limit, kTitleStart, kTitleEnd);
    // The link is searched with a position of its own, so finding one does not move the licence
    // search. With `<pre>` before the link, both are still found.
    size_t link_pos = pos;
    const std::optional<std::string_view> homepage =
        FindTextBetween(html, &link_pos, limit, kLinkStart, kLinkEnd);
    const std::optional<std::string_view> license =
        FindTextBetween(html, &pos, limit, kLicenceStart, kLicenceEnd);
    if (title && license) {
      credits.push_back({UnescapeHtml(*title),
                         homepage ? UnescapeHtml(*homepage) : std::string(),
                         UnescapeHtml(*license)});
    }
    block = next;
  }
  return credits;
}

// For "x[ab]y" with brackets as markers and a limit of 6, `begin` is 1, `content` 2 and `stop` 4;
// the result is "ab" and `*pos` becomes 5.
std::optional<std::string_view> FindTextBetween(std::string_view text,
                                                size_t* pos,
                                                size_t limit,
                                                std::string_view start,
                                                std::string_view end) {
  const size_t begin = text.find(start, *pos);
  if (begin == std::string_view::npos || begin >= limit) {
    return std::nullopt;
  }
  const size_t content = begin + start.size();
  const size_t stop = text.find(end, content);
  if (stop == std::string_view::npos || stop > limit) {
    return std::nullopt;
  }
  *pos = stop + end.size();
  return text.substr(content, stop - content);
}

std::string UnescapeHtml(std::string_view text) {
  std::string out(text);
  // "&amp;" has to come last. "&amp;lt;" then ends as "&lt;"; were "&amp;" replaced first, the
  // "&lt;" pass would turn that into "<" and undo two levels.
  static constexpr std::pair<std::string_view, std::string_view> kEntities[] = {
      {"&lt;", "<"},   {"&gt;", ">"},  {"&quot;", "\""},
      {"&#x27;", "'"}, {"&#39;", "'"}, {"&amp;", "&"}};
  for (const auto& [entity, character] : kEntities) {
    base::ReplaceSubstringsAfterOffset(&out, 0, entity, character);
  }
  return out;
}

CreditsPageHandler::CreditsPageHandler(
    mojo::PendingReceiver<credits::mojom::PageHandler> receiver)
    : receiver_(this, std::move(receiver)) {}
CreditsPageHandler::~CreditsPageHandler() = default;

// The reply is bound to a weak pointer, so if the handler is destroyed first, the parse may still
// finish but `callback` is destroyed without being run.
void CreditsPageHandler::GetCredits(GetCreditsCallback callback) {
  base::ThreadPool::PostTaskAndReplyWithResult(
      FROM_HERE, {base::TaskPriority::USER_VISIBLE},
      base::BindOnce(&LoadAndParseCredits),
      base::BindOnce(&CreditsPageHandler::Reply, weak_factory_.GetWeakPtr(),
                     std::move(callback)));
}

void CreditsPageHandler::Reply(GetCreditsCallback callback,
                               std::vector<Credit> credits) {
  std::move(callback).Run(ToRecords(credits));
}

// static
std::vector<credits::mojom::CreditPtr> CreditsPageHandler::ToRecords(
    const std::vector<Credit>& credits) {
  // A credits file that is not UTF-8 keeps its entries, with U+FFFD for
  // what cannot be read.
  std::vector<credits::mojom::CreditPtr> records;
  // Each credit gives one record at the same index, so the page's order is kept.
  records.reserve(credits.size());
  for (const Credit& credit : credits) {
    credits::mojom::CreditPtr record = credits::mojom::Credit::New();
    record->title = ToValidUTF8(credit.title);
    record->homepage = ToValidUTF8(credit.homepage);
    record->license = ToValidUTF8(credit.license);
    records.push_back(std::move(record));
  }
  return records;
}

}  // namespace halvex
