// One token of HTML source with the source range of the token and of each
// attribute's name and value (offsets into the source, in UTF-16 units).
#ifndef THIRD_PARTY_BLINK_RENDERER_CORE_HTML_PARSER_HTML_TOKEN_H_
#define THIRD_PARTY_BLINK_RENDERER_CORE_HTML_PARSER_HTML_TOKEN_H_

#include <cstddef>
#include <string>
#include <vector>

namespace blink {

struct HTMLToken {
  enum class Type {
    kCharacter,
    kStartTag,
    kEndTag,
    kComment,
    kDoctype,
    // A "<?...>" that HTML reads as a bogus comment.
    kProcessingInstruction,
    kCDATA,
    kEndOfFile,
  };

  struct Range {
    size_t start = 0;
    size_t end = 0;
  };

  struct Attribute {
    Range name;
    // Empty (start == end) for an attribute without a value; the range
    // excludes the quotes.
    Range value;
    std::u16string lower_name;
  };

  Type type = Type::kCharacter;
  Range range;
  // Lower case, for tags.
  std::u16string tag_name;
  std::vector<Attribute> attributes;
  bool self_closing = false;
};

}  // namespace blink

#endif  // THIRD_PARTY_BLINK_RENDERER_CORE_HTML_PARSER_HTML_TOKEN_H_
