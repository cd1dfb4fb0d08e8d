/*
 * Hands the source text to the view-source document piece by piece, in order and with a class for
 * each kind. Append and Finish pass the tokenizer's output through ProcessToken, which sends tags
 * on to ProcessTag and other text to the document as one run. Ranges index tokenizer_.source(),
 * and views cut from it hold only until the next Append, which may move the string. The document
 * is not owned and must live until Finish, whose end-of-file token finishes it too.
 */
#include "third_party/blink/renderer/core/html/parser/html_view_source_parser.h"

#include "base/strings/utf_string_conversions.h"
#include "third_party/blink/renderer/core/html/html_view_source_document.h"

namespace blink {

HTMLViewSourceParser::HTMLViewSourceParser(HTMLViewSourceDocument* document)
    : document_(document) {}

HTMLViewSourceParser::~HTMLViewSourceParser() = default;

void HTMLViewSourceParser::Append(std::u16string_view chunk) {
  for (const HTMLToken& token : tokenizer_.Append(chunk)) {
    ProcessToken(token);
  }
}

void HTMLViewSourceParser::Finish() {
  for (const HTMLToken& token : tokenizer_.Finish()) {
    ProcessToken(token);
  }
}

void HTMLViewSourceParser::ProcessToken(const HTMLToken& token) {
  const std::u16string_view text =
      std::u16string_view(tokenizer_.source())
          .substr(token.range.start, token.range.end - token.range.start);
  switch (token.type) {
    case HTMLToken::Type::kCharacter:
    case HTMLToken::Type::kCDATA:
      document_->AddText(text, "");
      return;
    case HTMLToken::Type::kStartTag:
    case HTMLToken::Type::kEndTag:
      ProcessTag(token);
      return;
    case HTMLToken::Type::kComment:
      document_->AddRange(text, "html-comment");
      return;
    case HTMLToken::Type::kDoctype:
      document_->AddRange(text, "html-doctype");
      return;
    case HTMLToken::Type::kProcessingInstruction:
      document_->AddRange(text, "html-processing-instruction");
      return;
    case HTMLToken::Type::kEndOfFile:
      document_->Finish();
      return;
  }
}

void HTMLViewSourceParser::ProcessTag(const HTMLToken& token) {
  const std::u16string_view source = tokenizer_.source();
  auto piece = [&source](size_t start, size_t end) {
    return source.substr(start, end - start);
  };
  document_->BeginTag();
  // `at` is the first character not handed over yet. A value's range leaves out its quotes, so the
  // closing quote becomes the start of the next plain run.
  size_t at = token.range.start;
  for (const HTMLToken::Attribute& attribute : token.attributes) {
    document_->AddText(piece(at, attribute.name.start), "");
    document_->AddRange(piece(attribute.name.start, attribute.name.end),
                        "html-attribute-name");
    at = attribute.name.end;
    // "a=" does not stop here: its empty value starts after the "=", past the name's end.
    if (attribute.value.start == attribute.name.end &&
        attribute.value.end == attribute.name.end) {
      continue;  // No value.
    }
    document_->AddText(piece(at, attribute.value.start), "");
    const std::u16string_view value =
        piece(attribute.value.start, attribute.value.end);
    const bool is_href = attribute.lower_name == u"href";
    const bool is_src = attribute.lower_name == u"src";
    GURL link;
    if (is_href || is_src) {
      link = document_->url().Resolve(base::UTF16ToUTF8(value));
      // A script address is shown, never made a link of the source page.
      if (link.SchemeIs("javascript")) {
        link = GURL();
      }
    }
    // An href counts as external except on a link element, where it is treated like src.
    document_->AddRange(value, "html-attribute-value", link,
                        /*external_link=*/is_href && token.tag_name != u"link");
    at = attribute.value.end;
  }
  document_->AddText(piece(at, token.range.end), "");
  document_->EndTag();
}

}  // namespace blink
