// Splits HTML source into tokens with their source ranges, fed in chunks
// of any size. It follows the tokenization rules for what view-source
// needs: tags with attributes (quoted, unquoted, bare), comments (with the
// bogus forms), doctypes, and the content models a tree builder switches
// to after a start tag (script data, RAWTEXT, RCDATA, PLAINTEXT), with
// CDATA sections allowed inside svg and math.
#ifndef THIRD_PARTY_BLINK_RENDERER_CORE_HTML_PARSER_HTML_SOURCE_TOKENIZER_H_
#define THIRD_PARTY_BLINK_RENDERER_CORE_HTML_PARSER_HTML_SOURCE_TOKENIZER_H_

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "third_party/blink/renderer/core/html/parser/html_token.h"

namespace blink {

class HTMLSourceTokenizer {
 public:
  HTMLSourceTokenizer();
  ~HTMLSourceTokenizer();

  // Adds source; returns the tokens it completes, in order. A token whose
  // end has not arrived waits for more source.
  std::vector<HTMLToken> Append(std::u16string_view chunk);
  // The end of the source: what is left as tokens, then end of file.
  std::vector<HTMLToken> Finish();

  // Everything appended so far; the tokens' ranges index it.
  const std::u16string& source() const { return source_; }

 private:
  enum class ContentModel { kData, kRCData, kRawText, kScriptData, kPlainText };

  // The token starting at `position_`, when its end is known (or `at_end`).
  std::optional<HTMLToken> Next(bool at_end);
  std::optional<HTMLToken> ScanText(bool at_end);
  std::optional<HTMLToken> ScanTag(bool at_end);
  std::optional<HTMLToken> ScanMarkupDeclaration(bool at_end);
  // Where the element's content ends: the start of "</name" followed by
  // white space, "/" or ">" (case-insensitive), or nothing yet.
  std::optional<size_t> FindAppropriateEndTag(size_t from) const;
  void AfterStartTag(const HTMLToken& token);

  std::u16string source_;
  size_t position_ = 0;
  ContentModel model_ = ContentModel::kData;
  std::u16string raw_tag_;
  int foreign_depth_ = 0;
};

}  // namespace blink

#endif  // THIRD_PARTY_BLINK_RENDERER_CORE_HTML_PARSER_HTML_SOURCE_TOKENIZER_H_
