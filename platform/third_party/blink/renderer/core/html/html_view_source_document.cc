/*
 * Builds the document that shows a page's source as numbered, coloured lines, from text, ranges
 * and tag marks fed in source order. The first such call builds the frame, either chunks of divs
 * or a table, depending on the feature. Finish() must come last, since it writes out pending text
 * and, in the chunk layout, applies the URL's line fragment. current_ is the element that takes
 * the next node; when it equals lines_parent_, no line is open. Clicks on line numbers and changes
 * of the wrap switch arrive as events on the same tree, which Serialize() writes as HTML.
 */
#include "third_party/blink/renderer/core/html/html_view_source_document.h"

#include <utility>

#include "base/functional/bind.h"
#include "base/strings/strcat.h"
#include "base/strings/string_number_conversions.h"
#include "base/strings/string_split.h"
#include "base/strings/utf_string_conversions.h"
#include "third_party/blink/public/common/features.h"
#include "third_party/blink/public/strings/grit/blink_strings.h"
#include "third_party/blink/renderer/platform/wtf/text/string_to_number.h"
#include "ui/base/l10n/l10n_util.h"

namespace blink {

namespace {

// Halvex's stylesheet: the page, the bar, the chunks, the lines and the
// token colours; then the line-wrap switch.
constexpr char kSourceStyle[] =
    R"css(/* Source view: a sticky bar with the back link and the line-wrap switch over numbered lines, in chunks of 200 lines. */
:root {
  color-scheme: light dark;
  --vs-bg: light-dark(#ffffff,#1c1c1e);
  --vs-gut: light-dark(#f5f5f7,#232326);
  --vs-gut-line: light-dark(rgba(0,0,0,.09),rgba(255,255,255,.09));
  --vs-text: light-dark(#1d1d1f,#e6e6e9);
  --vs-num: light-dark(#6e6e76,#9a9aa2);
  --vs-tag: light-dark(#9b2077,#f283c6);
  --vs-an: light-dark(#8a4b00,#e5b062);
  --vs-av: light-dark(#0d5f80,#6fc3e3);
  --vs-cm: light-dark(#5f6672,#959ba6);
  --vs-dt: light-dark(#6a4fb0,#b9a6f2);
  --vs-link: light-dark(#0a64d8,#4aa3ff);
}
body {
  margin: 0;
  background: var(--vs-bg);
  color: var(--vs-text);
}
.vs-bar {
  position: sticky;
  top: 0;
  z-index: 2;
  box-sizing: border-box;
  height: 32px;
  display: flex;
  align-items: center;
  gap: 10px;
  padding: 0 10px 0 12px;
  background: var(--vs-gut);
  border-bottom: 1px solid var(--vs-gut-line);
  font: 12px/1 system-ui,sans-serif;
  user-select: none;
}
.vs-back {
  min-width: 0;
  color: var(--vs-link);
  text-decoration: none;
  overflow: hidden;
}
.vs-back span {
  display: block;
  overflow: hidden;
  text-overflow: ellipsis;
  white-space: nowrap;
}
.vs-back:hover span {
  text-decoration: underline;
}
.vs-wrap-form {
  margin: 0 0 0 auto;
  flex: none;
}
.vs-wrap {
  display: flex;
  align-items: center;
  gap: 8px;
  cursor: pointer;
  color: var(--vs-text);
}
.vs-wrap input {
  appearance: none;
  margin: 0;
  flex: none;
  position: relative;
  cursor: pointer;
}
.vs-wrap input::after {
  content: "";
  position: absolute;
  border-radius: 50%;
}
.vs-source {
  display: block;
  width: max-content;
  min-width: 100%;
  white-space: pre;
  tab-size: 4;
  font: 13px/20px ui-monospace,"SF Mono","Cascadia Mono",Consolas,Menlo,monospace;
}
.vs-source.line-wrap {
  width: auto;
  white-space: pre-wrap;
  overflow-wrap: anywhere;
}
.vs-chunk {
  content-visibility: auto;
  contain-intrinsic-block-size: auto 4000px;
}
.vs-chunk.vs-filling {
  content-visibility: hidden;
}
.vs-line {
  display: block;
  padding-left: 52px;
  min-height: 20px;
  scroll-margin-top: 52px;
}
.vs-source.line-wrap .vs-line {
  position: relative;
}
.vs-line .line-number {
  display: inline-block;
  box-sizing: border-box;
  width: 52px;
  margin-left: -52px;
  padding: 0 10px 0 6px;
  position: sticky;
  left: 0;
  z-index: 1;
  vertical-align: top;
  background: var(--vs-gut);
  box-shadow: inset -1px 0 0 var(--vs-gut-line);
  text-align: right;
  color: var(--vs-num);
  font: 12px/20px ui-monospace,"SF Mono","Cascadia Mono",Consolas,monospace;
  font-variant-numeric: tabular-nums;
  white-space: nowrap;
  user-select: none;
}
.vs-source.line-wrap .line-number {
  position: absolute;
  left: 0;
  top: 0;
  bottom: 0;
  margin-left: 0;
}
.vs-line .line-number::before {
  content: attr(value);
}
.vs-line .line-number {
  cursor: pointer;
}
.vs-line .line-number:hover {
  color: var(--vs-text);
}
.vs-line.hl {
  background: light-dark(#e8f0fd,#26334a);
}
.vs-line.hl .line-number {
  background: light-dark(#d6e4fb,#2f3f5c);
  color: light-dark(#1d1d1f,#f5f5f7);
}
.vs-line .line-content {
  padding: 0 16px 0 14px;
}
.html-tag {
  color: var(--vs-tag);
}
.html-attribute-name {
  color: var(--vs-an);
}
.html-attribute-value {
  color: var(--vs-av);
}
.html-external-link,.html-resource-link {
  color: inherit;
  text-decoration: none;
  background: linear-gradient(color-mix(in srgb,currentColor 40%,transparent),color-mix(in srgb,currentColor 40%,transparent)) 0 calc(100% - 1.5px)/100% 1px no-repeat;
}
.html-external-link:hover,.html-resource-link:hover {
  background-image: linear-gradient(currentColor,currentColor);
}
.html-comment {
  color: var(--vs-cm);
  font-style: italic;
}
.html-doctype,.html-processing-instruction {
  color: var(--vs-dt);
}
)css";

// The knob's travel follows from the sizes: 26px of track less 12px of knob and 1.5px at each end
// leaves the 11px of translateX. Change them together.
constexpr char kSwitchStyle[] =
    R"css(.vs-wrap input { width: 26px; height: 15px; border-radius: 8px; background: rgba(120,120,128,.3); transition: background .15s; }
.vs-wrap input::after { left: 1.5px; top: 1.5px; width: 12px; height: 12px; background: #fff; box-shadow: 0 .5px 1.5px rgba(0,0,0,.35); transition: transform .15s; }
.vs-wrap input:checked { background: AccentColor; }
.vs-wrap input:checked::after { transform: translateX(11px); }
.vs-wrap input:focus-visible { outline: 2px solid AccentColor; outline-offset: 2px; }
)css";

// Must match the 20px line height in kSourceStyle, where a full chunk of 200 lines is given as
// 4000px. Finish() sizes the last chunk with it.
constexpr int kLineHeightPx = 20;

bool IsLineBreak(char16_t c) {
  return c == u'\n' || c == u'\r';
}

// The number of a line-number value or a fragment part, when it is a
// whole number.
bool ParseNumber(std::string_view text, int* number) {
  // The number is written even when parsing fails, so callers must test the result first. They
  // also reject values below 1 themselves.
  bool ok = false;
  *number = ToInt(base::UTF8ToUTF16(text), &ok);
  return ok;
}

}  // namespace

// static
std::string_view HTMLViewSourceDocument::SourceStyleSheet() {
  return kSourceStyle;
}

// static
std::string_view HTMLViewSourceDocument::SwitchStyleSheet() {
  return kSwitchStyle;
}

// The preferences service may be null; a change of the switch is then not stored. Without a
// window, selecting lines highlights them but leaves the URL as it is. The tree is a bare html
// element until BuildFrame() runs.
HTMLViewSourceDocument::HTMLViewSourceDocument(
    const GURL& url,
    const RendererPreferences& prefs,
    mojom::PersistentRendererPrefsService* prefs_service,
    bool has_window)
    : url_(url),
      line_wrap_(prefs.view_source_line_wrap_enabled),
      prefs_service_(prefs_service),
      has_window_(has_window),
      html_(std::make_unique<Element>("html")) {}

HTMLViewSourceDocument::~HTMLViewSourceDocument() = default;

void HTMLViewSourceDocument::BuildFrame() {
  frame_built_ = true;
  // Read once per document: later calls go by halvex_mode_, so one document cannot mix the two
  // layouts.
  halvex_mode_ = base::FeatureList::IsEnabled(features::kHalvexOneWindow);
  Element* head = html_->AppendElement("head");
  Element* body = html_->AppendElement("body");
  if (halvex_mode_) {
    BuildHalvexFrame(head, body);
  } else {
    BuildPlatformFrame(body);
  }
  line_number_ = 0;
}

void HTMLViewSourceDocument::BuildHalvexFrame(Element* head, Element* body) {
  Element* meta = head->AppendElement("meta");
  meta->SetAttribute("name", "color-scheme");
  meta->SetAttribute("content", "light dark");
  head->AppendElement("style")->AppendText(
      base::UTF8ToUTF16(std::string(kSourceStyle) + kSwitchStyle));

  Element* bar = body->AppendElement("div");
  bar->SetAttribute("class", "vs-bar");
  Element* back = bar->AppendElement("a");
  back->SetAttribute("class", "vs-back");
  back->SetAttribute("href", url_.possibly_invalid_spec());
  std::string shown = url_.possibly_invalid_spec();
  // Internal pages read halvex:// as everywhere else in Halvex.
  if (url_.SchemeIs("chrome")) {
    shown.replace(0, 6, "halvex");
  }
  back->AppendElement("span")->AppendText(base::UTF8ToUTF16(shown));

  Element* form = bar->AppendElement("form");
  form->SetAttribute("class", "vs-wrap-form");
  form->SetAttribute("autocomplete", "off");
  Element* label = form->AppendElement("label");
  label->SetAttribute("class", "vs-wrap");
  label->AppendText(l10n_util::GetStringUTF16(IDS_VIEW_SOURCE_LINE_WRAP));
  switch_ = label->AppendElement("input");
  switch_->SetAttribute("type", "checkbox");
  switch_->SetAttribute("role", "switch");
  // The presence of the attribute means on, whatever its value; OnLineWrapChanged() tests it the
  // same way.
  if (line_wrap_) {
    switch_->SetAttribute("checked", "");
  }

  source_container_ = body->AppendElement("div");
  source_container_->SetAttribute(
      "class", line_wrap_ ? "vs-source line-wrap" : "vs-source");
  // Unretained works because this document owns the tree that holds the callbacks, so they are
  // destroyed along with it. The table layout relies on the same.
  switch_->AddEventListener(
      "change", base::BindRepeating(&HTMLViewSourceDocument::OnLineWrapChanged,
                                    base::Unretained(this)));
  // One listener on the container serves every line, as clicks on a line number bubble up to it.
  source_container_->AddEventListener(
      "click", base::BindRepeating(&HTMLViewSourceDocument::OnSourceClicked,
                                   base::Unretained(this)));
  // Needs source_container_, which is set above. Pointing current_ at the new chunk, which is also
  // lines_parent_, marks that no line is open yet.
  StartChunk();
  current_ = current_chunk_;
}

// The plain layout: a table with one row per line, no stylesheet and no click listener. It leaves
// source_container_ unset, which makes FindLineElement() return null and OnLineWrapChanged() fall
// back to the table.
void HTMLViewSourceDocument::BuildPlatformFrame(Element* body) {
  Element* form = body->AppendElement("form");
  form->SetAttribute("autocomplete", "off");
  Element* label = form->AppendElement("label");
  label->AppendText(l10n_util::GetStringUTF16(IDS_VIEW_SOURCE_LINE_WRAP));
  switch_ = label->AppendElement("input");
  switch_->SetAttribute("type", "checkbox");
  if (line_wrap_) {
    switch_->SetAttribute("checked", "");
  }
  Element* table = body->AppendElement("table");
  if (line_wrap_) {
    table->SetAttribute("class", "line-wrap");
  }
  table_ = table;
  switch_->AddEventListener(
      "change", base::BindRepeating(&HTMLViewSourceDocument::OnLineWrapChanged,
                                    base::Unretained(this)));
  lines_parent_ = table->AppendElement("tbody");
  current_ = lines_parent_;
}

// Moves on to a new chunk. The finished one loses "vs-filling", which changes its
// content-visibility from hidden to auto, while the new one stays hidden as it fills. Callers must
// then set current_ themselves, or IsLineOpen() would compare the old position with the new
// parent.
void HTMLViewSourceDocument::StartChunk() {
  if (current_chunk_) {
    current_chunk_->SetAttribute("class", "vs-chunk");
  }
  current_chunk_ = source_container_->AppendElement("div");
  current_chunk_->SetAttribute("class", "vs-chunk vs-filling");
  chunk_lines_ = 0;
  lines_parent_ = current_chunk_;
}

// Holds because FinishLine() puts current_ back to lines_parent_ and StartLine() moves it into the
// line's content cell.
bool HTMLViewSourceDocument::IsLineOpen() const {
  return current_ != lines_parent_;
}

// Beyond kPlainTextAfter characters, the non-empty pieces of a line become bare text without spans
// or links. The count covers pieces already added, so the piece that crosses the limit is still
// marked up. The line then stays plain until StartLine() resets the count.
bool HTMLViewSourceDocument::InPlainTextMode() const {
  return halvex_mode_ && IsLineOpen() && line_chars_ > kPlainTextAfter;
}

// Opens the next line in the current layout and leaves current_ in its content cell, or in a tag
// span inside that cell when a tag is still open.
void HTMLViewSourceDocument::StartLine() {
  const std::string number = base::NumberToString(line_number_ + 1);
  if (halvex_mode_) {
    // Checked when a line is about to start, so a chunk is added when there is a line to put in
    // it, and a source that ends on a full chunk gets no empty one.
    if (chunk_lines_ == kLinesPerChunk) {
      StartChunk();
    }
    ++chunk_lines_;
    line_chars_ = 0;
    Element* line = current_chunk_->AppendElement("div");
    line->SetAttribute("class", "vs-line");
    ++line_number_;
    Element* line_number = line->AppendElement("span");
    line_number->SetAttribute("class", "line-number");
    // The number is an attribute that the stylesheet draws with attr(value), so it is not part of
    // the line's text. OnSourceClicked() reads it back from here.
    line_number->SetAttribute("value", number);
    td_ = line->AppendElement("span");
    td_->SetAttribute("class", "line-content");
  } else {
    Element* row = lines_parent_->AppendElement("tr");
    ++line_number_;
    Element* line_number = row->AppendElement("td");
    line_number->SetAttribute("class", "line-number");
    line_number->SetAttribute("value", number);
    td_ = row->AppendElement("td");
    td_->SetAttribute("class", "line-content");
  }
  current_ = td_;
  // The rest of a tag that spans lines keeps its colour.
  tag_span_ = nullptr;
  if (in_tag_) {
    tag_span_ = current_->AppendElement("span");
    tag_span_->SetAttribute("class", "html-tag");
    current_ = tag_span_;
  }
}

// Writes the collected plain text into the content cell as a single text node, however many pieces
// it came from.
void HTMLViewSourceDocument::FlushPlainText() {
  if (!plain_text_.empty() && td_) {
    td_->AppendText(std::move(plain_text_));
    // A moved-from string has an unspecified value, so it is emptied explicitly before the next
    // line collects into it.
    plain_text_.clear();
  }
}

void HTMLViewSourceDocument::FinishLine() {
  // Must come before the line is left: td_ still points to this line's cell, and the text has to
  // count as content in the check below.
  FlushPlainText();
  // A line that received no node gets a br. For a blank line inside a tag the layouts differ: the
  // chunk layout takes the empty tag span as content, while the table puts the br into that span.
  if (!current_->HasChildren() &&
      (!halvex_mode_ || !td_ || !td_->HasChildren())) {
    current_->AppendElement("br");
  }
  current_ = lines_parent_;
}

// Adds text without line breaks to the open line, inside a link or a classed span if asked for.
// Returns true when it opened such an element, which is then current_ and is left for the caller
// to close. A valid link wins over class_name, which is then ignored.
bool HTMLViewSourceDocument::AddPiece(std::u16string_view piece,
                                      const std::string& class_name,
                                      const GURL& link,
                                      bool external_link) {
  const bool has_link = link.is_valid();
  // Empty pieces skip this path, so a class or link on an empty piece opens its element even in a
  // long line.
  if (!piece.empty() && InPlainTextMode()) {
    plain_text_ += piece;
    last_piece_plain_ = has_link || !class_name.empty();
    return false;
  }
  bool opened = false;
  if (has_link) {
    Element* anchor = current_->AppendElement("a");
    anchor->SetAttribute(
        "class", external_link ? "html-attribute-value html-external-link"
                               : "html-attribute-value html-resource-link");
    anchor->SetAttribute("target", "_blank");
    // The opened page gets neither a referrer nor a handle on this document's window.
    anchor->SetAttribute("rel", "noreferrer noopener");
    anchor->SetAttribute("href", link.spec());
    current_ = anchor;
    opened = true;
  } else if (!class_name.empty()) {
    Element* span = current_->AppendElement("span");
    span->SetAttribute("class", class_name);
    current_ = span;
    opened = true;
  }
  if (!piece.empty()) {
    current_->AppendText(std::u16string(piece));
  }
  return opened;
}

void HTMLViewSourceDocument::AddText(std::u16string_view text,
                                     const std::string& class_name) {
  // Nothing is closed here: with a class name, the span stays open and takes what follows until
  // the line ends.
  AddRangeOrText(text, class_name, GURL(), true, /*close=*/false);
}

void HTMLViewSourceDocument::AddRange(std::u16string_view text,
                                      const std::string& class_name,
                                      const GURL& link,
                                      bool external_link) {
  AddRangeOrText(text, class_name, link, external_link, /*close=*/true);
}

// Splits the text at line breaks and adds one piece per line. Each piece opens its own span or
// link, so a comment over three lines becomes three spans. Empty text still opens a line if none
// is open.
void HTMLViewSourceDocument::AddRangeOrText(std::u16string_view text,
                                            const std::string& class_name,
                                            const GURL& link,
                                            bool external_link,
                                            bool close) {
  if (!frame_built_) {
    BuildFrame();
  }
  bool opened = false;
  size_t start = 0;
  // "\r\n" is one break also when the two come in separate pieces.
  if (after_cr_ && !text.empty() && text[0] == u'\n') {
    start = 1;
  }
  // Empty text keeps the flag, so a "\r" is remembered across it.
  if (!text.empty()) {
    after_cr_ = text.back() == u'\r';
  }
  // The "\r" of the previous call has already ended the line, so a lone "\n" adds nothing.
  if (start == 1 && text.size() == 1) {
    return;
  }
  while (true) {
    size_t end = start;
    while (end < text.size() && !IsLineBreak(text[end])) {
      ++end;
    }
    if (!IsLineOpen()) {
      StartLine();
    }
    last_piece_plain_ = false;
    const std::u16string_view piece = text.substr(start, end - start);
    opened = AddPiece(piece, class_name, link, external_link);
    line_chars_ += static_cast<uint32_t>(piece.size());
    if (end == text.size()) {
      break;
    }
    // "\r\n" is one break.
    start = end + ((text[end] == u'\r' && end + 1 < text.size() &&
                    text[end + 1] == u'\n')
                       ? 2
                       : 1);
    // Also drops out of the piece's span or link, since it resets current_ to lines_parent_. Just
    // the last piece is therefore left to close after the loop.
    FinishLine();
  }
  if (close && opened && IsLineOpen() && !last_piece_plain_) {
    current_ = current_->parent();
  }
}

void HTMLViewSourceDocument::BeginTag() {
  if (!frame_built_) {
    BuildFrame();
  }
  // Set before StartLine(), which opens the tag's span when it sees the flag. The early return
  // below avoids nesting a second one.
  in_tag_ = true;
  if (!IsLineOpen()) {
    StartLine();  // Opens the tag's span.
    return;
  }
  if (!InPlainTextMode()) {
    tag_span_ = current_->AppendElement("span");
    tag_span_->SetAttribute("class", "html-tag");
    current_ = tag_span_;
  }
}

// Clearing in_tag_ stops later lines from starting inside a tag span. current_ moves out when it
// is the tag's own span; a tag begun in plain-text mode has none.
void HTMLViewSourceDocument::EndTag() {
  in_tag_ = false;
  if (tag_span_ && current_ == tag_span_) {
    current_ = tag_span_->parent();
  }
  tag_span_ = nullptr;
}

void HTMLViewSourceDocument::Finish() {
  if (!frame_built_) {
    BuildFrame();
  }
  if (td_) {
    td_->AppendElement("span")->SetAttribute("class", "html-end-of-file");
  }
  FlushPlainText();
  if (td_) {
    current_ = td_;
  }
  if (!halvex_mode_) {
    return;
  }
  // Runs after the last line is in, because a range is checked against the final line count.
  ApplyFragment();
  if (current_chunk_) {
    current_chunk_->SetAttribute("class", "vs-chunk");
    // The last chunk is usually short, so its placeholder height is set from its own lines: 37
    // lines give 740px instead of the stylesheet's 4000px.
    current_chunk_->SetAttribute(
        "style", "contain-intrinsic-block-size: auto " +
                     base::NumberToString(chunk_lines_ * kLineHeightPx) + "px");
  }
}

Element* HTMLViewSourceDocument::FindLineElement(int n) const {
  if (!source_container_ || n <= 0 || n > line_number_) {
    return nullptr;
  }
  Element* chunk = source_container_->FirstElementChild();
  for (int i = 0; chunk && i < (n - 1) / kLinesPerChunk; ++i) {
    chunk = chunk->NextElementSibling();
  }
  Element* line = chunk ? chunk->FirstElementChild() : nullptr;
  for (int i = 0; line && i < (n - 1) % kLinesPerChunk; ++i) {
    line = line->NextElementSibling();
  }
  return line;
}

void HTMLViewSourceDocument::SetLineClasses(int first,
                                            int last,
                                            const char* class_name) {
  // Walks the lines from the first one, chunk by chunk, instead of finding
  // every line from the container again.
  Element* line = FindLineElement(first);
  for (int n = first; line && n <= last; ++n) {
    // Replaces the whole attribute, so class_name must include "vs-line".
    line->SetAttribute("class", class_name);
    Element* next = line->NextElementSibling();
    // The last line of a chunk has no sibling; the walk goes on with the first line of the next
    // chunk.
    if (!next && line->parent()) {
      Element* next_chunk = line->parent()->NextElementSibling();
      next = next_chunk ? next_chunk->FirstElementChild() : nullptr;
    }
    line = next;
  }
}

void HTMLViewSourceDocument::Highlight(int first, int last) {
  // The old range is reset before the new one is marked, as the two may overlap. A first line of 0
  // means that nothing is highlighted.
  if (highlight_first_ != 0) {
    SetLineClasses(highlight_first_, highlight_last_, "vs-line");
  }
  highlight_first_ = first;
  highlight_last_ = last;
  if (first != 0 && last >= first) {
    SetLineClasses(first, last, "vs-line hl");
  }
}

void HTMLViewSourceDocument::SelectLines(int line, bool extend) {
  int first = line;
  int last = line;
  if (extend && anchor_line_ != 0) {
    first = std::min(line, anchor_line_);
    last = std::max(line, anchor_line_);
  } else {
    anchor_line_ = line;
  }
  Highlight(first, last);
  if (!has_window_) {
    return;
  }
  // Uses the form that ApplyFragment() reads: "L4" for one line, "L4-L10" for a range.
  std::string fragment = base::StrCat({"L", base::NumberToString(first)});
  if (last != first) {
    base::StrAppend(&fragment, {"-L", base::NumberToString(last)});
  }
  GURL::Replacements replacements;
  replacements.SetRefStr(fragment);
  url_ = url_.ReplaceComponents(replacements);
  replaced_urls_.push_back(url_);
}

// Highlights the lines named by the URL's fragment. "L5" and "L5-L9" are accepted, while "L5-9",
// "L5-" and "L5-L9-L12" are ignored.
void HTMLViewSourceDocument::ApplyFragment() {
  if (!url_.has_ref()) {
    return;
  }
  const std::string fragment = url_.ref();
  if (fragment.empty() || fragment[0] != 'L') {
    return;
  }
  const std::vector<std::string> parts = base::SplitString(
      fragment, "-", base::KEEP_WHITESPACE, base::SPLIT_WANT_ALL);
  int first = 0;
  int last = 0;
  if (!ParseNumber(std::string_view(parts[0]).substr(1), &first)) {
    return;
  }
  if (parts.size() == 1) {
    last = first;
  } else if (parts.size() == 2 && !parts[1].empty() && parts[1][0] == 'L') {
    if (!ParseNumber(std::string_view(parts[1]).substr(1), &last)) {
      return;
    }
  } else {
    return;
  }
  // A reversed range, or one that runs past the last line, is dropped as a whole and not cut to
  // fit.
  if (first <= 0 || last < first || last > line_number_) {
    return;
  }
  // Makes the linked line the anchor, so a later Shift click extends from it.
  anchor_line_ = first;
  Highlight(first, last);
  scrolled_into_view_ = FindLineElement(first);
}

void HTMLViewSourceDocument::OnLineWrapChanged(Event& event) {
  // The checked attribute must already have its new state when the change event is dispatched.
  const bool on = switch_->GetAttribute("checked") != nullptr;
  Element* watched = source_container_ ? source_container_ : table_;
  // The class is rewritten as a whole, so the chunk layout has to keep "vs-source", on which its
  // styles depend.
  if (watched->HasClass("vs-source")) {
    watched->SetAttribute("class", on ? "vs-source line-wrap" : "vs-source");
  } else {
    watched->SetAttribute("class", on ? "line-wrap" : "");
  }
  if (prefs_service_) {
    prefs_service_->SetViewSourceLineWrapping(on);
  }
}

void HTMLViewSourceDocument::OnSourceClicked(Event& event) {
  if (!event.target || !event.target->HasClass("line-number")) {
    return;
  }
  const std::string* value = event.target->GetAttribute("value");
  int line = 0;
  if (value && ParseNumber(*value, &line) && line > 0) {
    // Shift counts for mouse events alone; any other click event selects the single line.
    SelectLines(line, event.is_mouse_event && event.shift_key);
  }
}

// Before any text, tag or Finish() call this gives just the doctype and an empty html element.
std::string HTMLViewSourceDocument::Serialize() const {
  std::string html = "<!DOCTYPE html>";
  html_->Serialize(&html);
  return html;
}

}  // namespace blink
