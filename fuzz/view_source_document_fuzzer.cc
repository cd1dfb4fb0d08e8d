// Raw bytes as a page's source, decoded as UTF-8 and fed to the
// view-source document in chunks the first byte chooses: no crash; the
// lines' text is the source (CR LF and CR as one break); the line count is
// the source's; no chunk holds more than 200 lines.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "base/strings/utf_string_conversions.h"
#include "third_party/blink/renderer/core/html/html_view_source_document.h"
#include "third_party/blink/renderer/core/html/parser/html_view_source_parser.h"
#include "url/gurl.h"

namespace {

std::u16string Normalized(const std::u16string& source) {
  std::u16string text;
  for (size_t i = 0; i < source.size(); ++i) {
    if (source[i] == u'\r') {
      text += u'\n';
      if (i + 1 < source.size() && source[i + 1] == u'\n') {
        ++i;
      }
    } else {
      text += source[i];
    }
  }
  return text;
}

const blink::Element* LineContent(const blink::Element* line) {
  for (const auto& child : line->children()) {
    if (child->IsElement() && static_cast<const blink::Element*>(child.get())
                                  ->HasClass("line-content")) {
      return static_cast<const blink::Element*>(child.get());
    }
  }
  return nullptr;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) {
    return 0;
  }
  const size_t chunk = 1 + data[0] % 97;
  const std::u16string source = base::UTF8ToUTF16(
      std::string_view(reinterpret_cast<const char*>(data) + 1, size - 1));

  blink::HTMLViewSourceDocument document(GURL("https://a.test/p.html#L2-L9"),
                                         blink::RendererPreferences(), nullptr);
  blink::HTMLViewSourceParser parser(&document);
  for (size_t i = 0; i < source.size(); i += chunk) {
    parser.Append(std::u16string_view(source).substr(i, chunk));
  }
  parser.Finish();

  std::u16string joined;
  for (int n = 1; n <= document.line_count(); ++n) {
    const blink::Element* line = document.FindLineElement(n);
    const blink::Element* content = line ? LineContent(line) : nullptr;
    if (!content) {
      std::abort();
    }
    if (n > 1) {
      joined += u'\n';
    }
    joined += content->TextContent();
  }
  const std::u16string expected = Normalized(source);
  if (joined != expected) {
    std::abort();
  }
  size_t breaks = 0;
  for (char16_t c : expected) {
    breaks += c == u'\n';
  }
  if (document.line_count() !=
      static_cast<int>(expected.empty() ? 0 : breaks + 1)) {
    std::abort();
  }
  for (const auto& block : document.source_container()->children()) {
    if (static_cast<const blink::Element*>(block.get())->children().size() >
        200) {
      std::abort();
    }
  }
  return 0;
}
