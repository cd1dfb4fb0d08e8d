// Feeds the view-source document from HTML source: tokens with their
// source ranges become the document's lines, coloured by token kind.
#ifndef THIRD_PARTY_BLINK_RENDERER_CORE_HTML_PARSER_HTML_VIEW_SOURCE_PARSER_H_
#define THIRD_PARTY_BLINK_RENDERER_CORE_HTML_PARSER_HTML_VIEW_SOURCE_PARSER_H_

#include <string_view>

#include "third_party/blink/renderer/core/html/parser/html_source_tokenizer.h"

namespace blink {

class HTMLViewSourceDocument;

class HTMLViewSourceParser {
 public:
  explicit HTMLViewSourceParser(HTMLViewSourceDocument* document);
  ~HTMLViewSourceParser();

  // Source in chunks of any size, then the end.
  void Append(std::u16string_view chunk);
  void Finish();

 private:
  void ProcessToken(const HTMLToken& token);
  void ProcessTag(const HTMLToken& token);

  HTMLViewSourceDocument* const document_;
  HTMLSourceTokenizer tokenizer_;
};

}  // namespace blink

#endif  // THIRD_PARTY_BLINK_RENDERER_CORE_HTML_PARSER_HTML_VIEW_SOURCE_PARSER_H_
