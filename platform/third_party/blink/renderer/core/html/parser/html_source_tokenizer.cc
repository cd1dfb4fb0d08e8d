/*
 * Turns source that arrives in pieces into tokens located by offsets. Append and Finish both loop
 * on Next, which picks a scanner by the content model and the character at position_, then moves
 * position_ to the token's end. An unfinished token leaves position_ alone, so the next call scans
 * it again from its first character with more text behind it. AfterStartTag keeps the state that
 * later tokens depend on: model_, raw_tag_ and foreign_depth_. Append may run any number of times,
 * followed by one Finish.
 */
#include "third_party/blink/renderer/core/html/parser/html_source_tokenizer.h"

#include <utility>

namespace blink {

namespace {

bool IsAsciiAlpha(char16_t c) {
  return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

bool IsSpace(char16_t c) {
  return c == u' ' || c == u'\t' || c == u'\n' || c == u'\f' || c == u'\r';
}

char16_t ToLower(char16_t c) {
  return (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c - u'A' + u'a') : c;
}

// Whether `text` at `at` starts with `prefix` (ASCII, case-insensitive).
bool StartsWithAt(std::u16string_view text,
                  size_t at,
                  std::u16string_view prefix) {
  // The length test comes first so that text[at + i] stays in range. Only the text is lowered, so
  // prefix has to be lower case already.
  if (at + prefix.size() > text.size()) {
    return false;
  }
  for (size_t i = 0; i < prefix.size(); ++i) {
    if (ToLower(text[at + i]) != prefix[i]) {
      return false;
    }
  }
  return true;
}

// Whether the text from `at` could still become `prefix` with more input.
bool CouldStartWith(std::u16string_view text,
                    size_t at,
                    std::u16string_view prefix) {
  // `at` must not lie past the end, or the subtraction wraps. For "<!do" have is 4 and the first 4
  // characters of "<!doctype" match, so the answer is yes. A complete prefix gives no, since
  // nothing is left to wait for.
  const size_t have = text.size() - at;
  return have < prefix.size() &&
         StartsWithAt(text.substr(0, text.size()), at, prefix.substr(0, have));
}

HTMLToken MakeToken(HTMLToken::Type type, size_t start, size_t end) {
  HTMLToken token;
  token.type = type;
  token.range = {start, end};
  return token;
}

}  // namespace

HTMLSourceTokenizer::HTMLSourceTokenizer() = default;
HTMLSourceTokenizer::~HTMLSourceTokenizer() = default;

std::vector<HTMLToken> HTMLSourceTokenizer::Append(std::u16string_view chunk) {
  source_ += chunk;
  std::vector<HTMLToken> tokens;
  while (std::optional<HTMLToken> token = Next(/*at_end=*/false)) {
    tokens.push_back(std::move(*token));
  }
  return tokens;
}

std::vector<HTMLToken> HTMLSourceTokenizer::Finish() {
  std::vector<HTMLToken> tokens;
  while (std::optional<HTMLToken> token = Next(/*at_end=*/true)) {
    tokens.push_back(std::move(*token));
  }
  tokens.push_back(
      MakeToken(HTMLToken::Type::kEndOfFile, source_.size(), source_.size()));
  return tokens;
}

std::optional<HTMLToken> HTMLSourceTokenizer::Next(bool at_end) {
  if (position_ >= source_.size()) {
    return std::nullopt;
  }
  std::optional<HTMLToken> token;
  if (model_ == ContentModel::kPlainText) {
    // No end tag closes plain text, so it is held until Finish and comes out as one token.
    if (!at_end) {
      return std::nullopt;
    }
    token = MakeToken(HTMLToken::Type::kCharacter, position_, source_.size());
  } else if (model_ != ContentModel::kData) {
    // Everything up to the matching end tag is one token, so "a<b" in a style element is not
    // scanned for tags.
    std::optional<size_t> end = FindAppropriateEndTag(position_);
    if (!end && !at_end) {
      return std::nullopt;
    }
    const size_t stop = end.value_or(source_.size());
    // The model goes back to kData before the end tag is reached, so that ScanTag handles it like
    // other tags.
    model_ = ContentModel::kData;
    // Without content, as in "<script></script>", the token would be empty and position_ would not
    // move. The end tag is scanned instead; the recursion goes one level deep because model_ is
    // now kData.
    if (stop == position_) {
      return Next(at_end);
    }
    token = MakeToken(HTMLToken::Type::kCharacter, position_, stop);
  } else if (source_[position_] == u'<') {
    token = ScanTag(at_end);
  } else {
    token = ScanText(at_end);
  }
  if (token) {
    position_ = token->range.end;
  }
  return token;
}

std::optional<HTMLToken> HTMLSourceTokenizer::ScanText(bool at_end) {
  size_t end = source_.find(u'<', position_);
  if (end == std::u16string::npos) {
    // The run may go on in the next chunk. Waiting keeps the tokens the same however the source is
    // cut.
    if (!at_end) {
      return std::nullopt;
    }
    end = source_.size();
  }
  return MakeToken(HTMLToken::Type::kCharacter, position_, end);
}

std::optional<size_t> HTMLSourceTokenizer::FindAppropriateEndTag(
    size_t from) const {
  std::u16string prefix = u"</" + raw_tag_;
  for (size_t at = source_.find(u"</", from); at != std::u16string::npos;
       at = source_.find(u"</", at + 1)) {
    if (!StartsWithAt(source_, at, prefix)) {
      continue;
    }
    const size_t after = at + prefix.size();
    if (after >= source_.size()) {
      // "</script" at the end so far: more input decides.
      return std::nullopt;
    }
    const char16_t c = source_[after];
    // In "a</scriptx>b</script >" the first match is followed by "x" and passed over; the second
    // is followed by a space, so its offset is returned.
    if (IsSpace(c) || c == u'/' || c == u'>') {
      return at;
    }
  }
  return std::nullopt;
}

std::optional<HTMLToken> HTMLSourceTokenizer::ScanTag(bool at_end) {
  const std::u16string_view text = source_;
  const size_t size = text.size();
  size_t i = position_ + 1;
  if (i >= size) {
    if (!at_end) {
      return std::nullopt;
    }
    return MakeToken(HTMLToken::Type::kCharacter, position_, size);
  }
  if (text[i] == u'!') {
    return ScanMarkupDeclaration(at_end);
  }
  const bool end_tag = text[i] == u'/';
  if (end_tag) {
    ++i;
    if (i >= size) {
      if (!at_end) {
        return std::nullopt;
      }
      return MakeToken(HTMLToken::Type::kCharacter, position_, size);
    }
    if (text[i] == u'>') {
      // "</>" is dropped by the parser; shown as text.
      return MakeToken(HTMLToken::Type::kCharacter, position_, i + 1);
    }
  }
  // "<?xml x?>" and "</ x>" both run to the first ">", with no regard to quotes.
  if (text[i] == u'?' || (end_tag && !IsAsciiAlpha(text[i]))) {
    const size_t close = text.find(u'>', i);
    if (close == std::u16string_view::npos && !at_end) {
      return std::nullopt;
    }
    const size_t stop = close == std::u16string_view::npos ? size : close + 1;
    return MakeToken(text[i] == u'?' ? HTMLToken::Type::kProcessingInstruction
                                     : HTMLToken::Type::kComment,
                     position_, stop);
  }
  // For "<3" only the "<" is taken, as text, and "3" starts the next token.
  if (!IsAsciiAlpha(text[i])) {
    return MakeToken(HTMLToken::Type::kCharacter, position_, position_ + 1);
  }

  HTMLToken token;
  token.type = end_tag ? HTMLToken::Type::kEndTag : HTMLToken::Type::kStartTag;
  while (i < size && !IsSpace(text[i]) && text[i] != u'/' && text[i] != u'>') {
    token.tag_name += ToLower(text[i]);
    ++i;
  }
  while (true) {
    while (i < size && (IsSpace(text[i]) || text[i] == u'/')) {
      // The last character skipped decides: "<br/>" gives true, "<br/ >" gives false.
      token.self_closing = text[i] == u'/';
      ++i;
    }
    if (i >= size) {
      break;
    }
    if (text[i] == u'>') {
      // The content model and the depth change only once the tag is complete. A tag spread over
      // several Append calls is scanned several times but must count once.
      token.range = {position_, i + 1};
      if (!end_tag) {
        AfterStartTag(token);
      } else if ((token.tag_name == u"svg" || token.tag_name == u"math") &&
                 foreign_depth_ > 0) {
        --foreign_depth_;
      }
      return token;
    }
    token.self_closing = false;
    HTMLToken::Attribute attribute;
    attribute.name.start = i;
    // A leading "=" belongs to the name.
    ++i;
    while (i < size && !IsSpace(text[i]) && text[i] != u'/' &&
           text[i] != u'>' && text[i] != u'=') {
      ++i;
    }
    attribute.name.end = i;
    for (size_t k = attribute.name.start; k < i; ++k) {
      attribute.lower_name += ToLower(text[k]);
    }
    // j looks past white space for "=" while i stays at the name's end. If there is no "=", as in
    // "e >", the space is left for the next pass.
    size_t j = i;
    while (j < size && IsSpace(text[j])) {
      ++j;
    }
    if (j < size && text[j] == u'=') {
      ++j;
      while (j < size && IsSpace(text[j])) {
        ++j;
      }
      if (j >= size) {
        i = j;
        break;
      }
      if (text[j] == u'"' || text[j] == u'\'') {
        // A ">" between the quotes does not end the tag.
        const size_t close = text.find(text[j], j + 1);
        if (close == std::u16string_view::npos) {
          i = size;
          break;
        }
        attribute.value = {j + 1, close};
        i = close + 1;
      } else {
        // A slash belongs to a bare value: "<a href=x/>" has the value "x/" and is not
        // self-closing.
        size_t k = j;
        while (k < size && !IsSpace(text[k]) && text[k] != u'>') {
          ++k;
        }
        attribute.value = {j, k};
        i = k;
      }
    } else {
      // Without "=" the empty value sits exactly at the name's end. For "a=" it starts after the
      // "=", so a caller can tell the two apart.
      attribute.value = {i, i};
    }
    token.attributes.push_back(std::move(attribute));
  }
  // The tag has not ended yet.
  if (!at_end) {
    return std::nullopt;
  }
  // A tag cut off by the end of the source is dropped by the parser; its
  // text is shown as it is.
  return MakeToken(HTMLToken::Type::kCharacter, position_, size);
}

std::optional<HTMLToken> HTMLSourceTokenizer::ScanMarkupDeclaration(
    bool at_end) {
  const std::u16string_view text = source_;
  const size_t size = text.size();
  const size_t start = position_;
  auto until = [&](std::u16string_view terminator, size_t from,
                   HTMLToken::Type type) -> std::optional<HTMLToken> {
    const size_t close = text.find(terminator, from);
    if (close == std::u16string_view::npos) {
      if (!at_end) {
        return std::nullopt;
      }
      return MakeToken(type, start, size);
    }
    return MakeToken(type, start, close + terminator.size());
  };
  if (StartsWithAt(text, start, u"<!--")) {
    const size_t body = start + 4;
    // After "<!--" or "<!---" the next character can still complete one of the short forms below.
    if (body >= size || (body + 1 >= size && text[body] == u'-')) {
      if (!at_end) {
        return std::nullopt;
      }
    }
    // "<!-->" and "<!--->" end at once.
    if (body < size && text[body] == u'>') {
      return MakeToken(HTMLToken::Type::kComment, start, body + 1);
    }
    if (body + 1 < size && text[body] == u'-' && text[body + 1] == u'>') {
      return MakeToken(HTMLToken::Type::kComment, start, body + 2);
    }
    const size_t dash = text.find(u"-->", body);
    const size_t bang = text.find(u"--!>", body);
    if (dash == std::u16string_view::npos &&
        bang == std::u16string_view::npos) {
      if (!at_end) {
        return std::nullopt;
      }
      return MakeToken(HTMLToken::Type::kComment, start, size);
    }
    // npos is the largest size_t, so a terminator that was not found never counts as the earlier
    // one.
    if (bang < dash) {
      return MakeToken(HTMLToken::Type::kComment, start, bang + 4);
    }
    return MakeToken(HTMLToken::Type::kComment, start, dash + 3);
  }
  // After "<!d" either a doctype or a bogus comment can follow. Deciding now would make the tokens
  // depend on where the chunks are cut.
  if (!at_end && (CouldStartWith(text, start, u"<!--") ||
                  CouldStartWith(text, start, u"<!doctype") ||
                  CouldStartWith(text, start, u"<![cdata["))) {
    return std::nullopt;
  }
  if (StartsWithAt(text, start, u"<!doctype")) {
    return until(u">", start, HTMLToken::Type::kDoctype);
  }
  // Only upper-case CDATA inside svg or math opens a section; elsewhere "<![CDATA[y]]>" becomes a
  // comment ending at the first ">". The search starts 9 characters in, past the whole opening.
  if (foreign_depth_ > 0 && StartsWithAt(text, start, u"<![cdata[") &&
      text.substr(start + 2, 7) == u"[CDATA[") {
    return until(u"]]>", start + 9, HTMLToken::Type::kCDATA);
  }
  return until(u">", start, HTMLToken::Type::kComment);
}

void HTMLSourceTokenizer::AfterStartTag(const HTMLToken& token) {
  const std::u16string& name = token.tag_name;
  // Inside svg or math, names such as title or style leave the content model alone; only nested
  // svg and math tags matter, for the depth.
  if (foreign_depth_ > 0) {
    if ((name == u"svg" || name == u"math") && !token.self_closing) {
      ++foreign_depth_;
    }
    return;
  }
  if ((name == u"svg" || name == u"math") && !token.self_closing) {
    ++foreign_depth_;
    return;
  }
  if (name == u"script") {
    model_ = ContentModel::kScriptData;
  } else if (name == u"style" || name == u"xmp" || name == u"iframe" ||
             name == u"noembed" || name == u"noframes") {
    model_ = ContentModel::kRawText;
  } else if (name == u"textarea" || name == u"title") {
    model_ = ContentModel::kRCData;
  } else if (name == u"plaintext") {
    model_ = ContentModel::kPlainText;
    return;
  } else {
    return;
  }
  // FindAppropriateEndTag builds its "</name" from this. The plaintext branch returns earlier
  // because Next never looks for an end tag in that model.
  raw_tag_ = name;
}

}  // namespace blink
