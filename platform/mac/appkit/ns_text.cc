/*
 * Lays out, measures and draws text with Pango, and remembers the results. A text is first made
 * valid and cut to a maximum length, then looked up in a cache, and on a miss truncated, clipped
 * or wrapped according to its line break mode. The result carries the string to show, its size and
 * its line count, and the drawing functions pass that on to the current graphics context. Strings
 * are UTF-16 at the edges and UTF-8 towards Pango, so offsets are UTF-16 units in some helpers and
 * bytes in others. The Pango context, the cache and the table of line heights live as long as the
 * process.
 */
#include "mac/appkit/ns_text.h"

#include <pango/pangocairo.h>

#include <cmath>
#include <map>
#include <tuple>
#include <vector>

#include "base/no_destructor.h"
#include "base/strings/utf_string_conversions.h"

namespace mac {

namespace {

// One UTF-16 unit, which is what lets WrapLong recognize it by comparing the last unit of a
// string.
constexpr char16_t kEllipsis[] = u"\u2026";

PangoContext* Context() {
  // Made on first use and never released; each Layout shares it. At 72 dots per inch a point is
  // one unit.
  static PangoContext* context = [] {
    PangoFontMap* map = pango_cairo_font_map_get_default();
    PangoContext* made = pango_font_map_create_context(map);
    pango_cairo_context_set_resolution(made, 72);
    return made;
  }();
  return context;
}

PangoFontDescription* Describe(const NSFont& font) {
  // The caller frees the description. Only the size and weight of the font are used, and these two
  // are also what the cache key holds; reading more of the font here means extending that key.
  PangoFontDescription* description =
      pango_font_description_from_string("DejaVu Sans, WenQuanYi Zen Hei");
  // Sizes below 1 are raised to 1. Pango counts in 1/1024 units, so size 13 is passed as 13312.
  pango_font_description_set_absolute_size(
      description, std::max(1.0, font.pointSize) * PANGO_SCALE);
  // Tested from the heaviest down, so a weight between two thresholds takes the lower one.
  pango_font_description_set_weight(
      description, font.weight >= NSFontWeightSemibold ? PANGO_WEIGHT_BOLD
                   : font.weight >= NSFontWeightMedium ? PANGO_WEIGHT_MEDIUM
                                                       : PANGO_WEIGHT_NORMAL);
  return description;
}

// Valid UTF-16 for showing: NULs and lone surrogates become U+FFFD.
std::u16string Sanitize(const std::u16string& text) {
  // The result has as many units as the input, since each bad unit is replaced by one unit.
  // ShownText relies on this when it cuts at a fixed position after cleaning.
  std::u16string clean;
  clean.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() &&
        text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
      clean.push_back(c);
      // Takes the low half along with the high one, so the next round does not mistake it for a
      // lone surrogate.
      clean.push_back(text[++i]);
    } else if (c == 0 || (c >= 0xD800 && c <= 0xDFFF)) {
      // A high half followed by "a" becomes U+FFFD and "a"; the "a" is handled in its own round.
      clean.push_back(0xFFFD);
    } else {
      clean.push_back(c);
    }
  }
  return clean;
}

// Owns one Pango layout for one font. The text can be replaced and measured again, which Truncate
// does repeatedly.
class Layout {
 public:
  explicit Layout(const NSFont& font) : layout_(pango_layout_new(Context())) {
    PangoFontDescription* description = Describe(font);
    pango_layout_set_font_description(layout_, description);
    // The layout keeps its own copy of the description, so this one can go at once.
    pango_font_description_free(description);
  }
  ~Layout() { g_object_unref(layout_); }

  void SetText(const std::string& utf8) {
    pango_layout_set_text(layout_, utf8.data(), static_cast<int>(utf8.size()));
  }
  void SetWrapWidth(double width) {
    // Breaks between words, and inside a word only when it does not fit on a line by itself.
    // Without a wrap width, only line breaks in the text start new lines.
    pango_layout_set_wrap(layout_, PANGO_WRAP_WORD_CHAR);
    pango_layout_set_width(layout_, static_cast<int>(width * PANGO_SCALE));
  }
  NSSize Size() const {
    PangoRectangle logical;
    // Takes the logical rectangle, which includes line spacing, and not the ink. Size rounds up to
    // whole units, so 10241 Pango units, just over 10, give 11.
    pango_layout_get_extents(layout_, nullptr, &logical);
    return {std::ceil(logical.width / double(PANGO_SCALE)),
            std::ceil(logical.height / double(PANGO_SCALE))};
  }
  int Lines() const { return pango_layout_get_line_count(layout_); }
  PangoLayout* get() { return layout_; }

 private:
  PangoLayout* layout_;
};

// The text cut to `keep` graphemes with the ellipsis where `mode` puts it.
std::string Cut(const std::string& utf8,
                const std::vector<size_t>& bounds,
                size_t keep,
                NSLineBreakMode mode) {
  // `bounds` holds the byte offset of each grapheme and of the end, so there is one grapheme fewer
  // than entries; `keep` must not exceed that. For "abcdef" and 3 kept, the head mode gives
  // "…def", the middle mode "ab…f" and the tail mode "abc…". Keeping 0 gives the ellipsis alone.
  const std::string ellipsis = base::UTF16ToUTF8(kEllipsis);
  const size_t count = bounds.size() - 1;
  switch (mode) {
    case NSLineBreakByTruncatingHead:
      return ellipsis + utf8.substr(bounds[count - keep]);
    case NSLineBreakByTruncatingMiddle: {
      // An odd grapheme goes to the front half.
      const size_t head = (keep + 1) / 2;
      const size_t tail = keep - head;
      return utf8.substr(0, bounds[head]) + ellipsis +
             utf8.substr(bounds[count - tail]);
    }
    // Tail truncation. Clipping does not get this far, because it calls Truncate with width 0,
    // which returns before cutting.
    default:
      return utf8.substr(0, bounds[keep]) + ellipsis;
  }
}

TextLayout Truncate(const std::string& utf8,
                    const NSFont& font,
                    double width,
                    NSLineBreakMode mode) {
  Layout layout(font);
  layout.SetText(utf8);
  TextLayout result;
  result.size = layout.Size();
  result.lines = 1;
  // A width of 0 or less means no limit.
  if (width <= 0 || result.size.width <= width) {
    result.shown = base::UTF8ToUTF16(utf8);
    return result;
  }
  const std::vector<size_t> bounds = GraphemeBoundaries(utf8);
  const size_t count = bounds.size() - 1;
  // The most graphemes that fit with the ellipsis.
  size_t low = 0, high = count;
  // Binary search, relying on the text getting wider as more graphemes are kept. With 10 graphemes
  // of which 4 fit, it tries 5, 2, 3 and 4.
  while (low < high) {
    // Rounded up so that the range always shrinks: with low 3 and high 4, rounding down would try
    // 3 forever.
    const size_t mid = (low + high + 1) / 2;
    layout.SetText(Cut(utf8, bounds, mid, mode));
    if (layout.Size().width <= width) {
      low = mid;
    } else {
      high = mid - 1;
    }
  }
  const std::string cut = Cut(utf8, bounds, low, mode);
  // The layout still holds the last text tried, which may be one that was too wide.
  layout.SetText(cut);
  result.shown = base::UTF8ToUTF16(cut);
  // When not even one grapheme fits, the ellipsis is shown anyway, so the width reported is held
  // to the one asked for.
  result.size = {std::min(layout.Size().width, std::ceil(width)),
                 layout.Size().height};
  return result;
}

TextLayout Wrap(const std::string& utf8,
                const NSFont& font,
                double width,
                int max_lines) {
  Layout layout(font);
  layout.SetText(utf8);
  if (width > 0) {
    layout.SetWrapWidth(width);
  }
  TextLayout result;
  // A limit of 0 or less means as many lines as needed.
  if (max_lines > 0 && layout.Lines() > max_lines) {
    // To Pango a negative height is a number of lines, not a distance, and it takes effect only
    // with an ellipsize mode set.
    pango_layout_set_height(layout.get(), -max_lines);
    pango_layout_set_ellipsize(layout.get(), PANGO_ELLIPSIZE_END);
    // The shown text: the lines kept, the last one cut with the ellipsis.
    PangoLayoutLine* last =
        pango_layout_get_line_readonly(layout.get(), max_lines - 1);
    // start_index is a byte offset into the UTF-8 text. Pango ellipsizes its lines without giving
    // back the shortened string, so the last line, together with everything after it, is cut once
    // more by Truncate.
    const std::string kept = utf8.substr(0, last ? last->start_index : 0);
    const std::string rest = utf8.substr(last ? last->start_index : 0);
    TextLayout tail = Truncate(rest, font, width, NSLineBreakByTruncatingTail);
    result.shown = base::UTF8ToUTF16(kept) + tail.shown;
    result.lines = max_lines;
  } else {
    result.shown = base::UTF8ToUTF16(utf8);
    result.lines = layout.Lines();
  }
  // Measured after the line limit is applied, so the height covers only the lines kept.
  result.size = layout.Size();
  if (width > 0) {
    result.size.width = std::min(result.size.width, std::ceil(width));
  }
  return result;
}

// Pango's line breaking grows faster than the text; longer texts are laid
// out in pieces of about this many units, broken after a space when there is
// one, and the pieces' lines are added up.
constexpr size_t kPieceUnits = 1024;

// Where a piece of `text` starting at `start` ends.
size_t PieceEnd(const std::u16string& text, size_t start) {
  // The result is always past `start`, which keeps the loop in WrapLong moving. With start 0 and
  // the last space before 1024 at 1020, the piece ends at 1021 and the space stays with it.
  size_t end = std::min(text.size(), start + kPieceUnits);
  if (end == text.size()) {
    return end;
  }
  const size_t space = text.rfind(u' ', end - 1);
  // The search runs back to the beginning of the text, so a space found before `start` belongs to
  // an earlier piece and does not count.
  if (space != std::u16string::npos && space > start) {
    return space + 1;
  }
  // Never between the halves of a surrogate pair.
  if (text[end - 1] >= 0xD800 && text[end - 1] <= 0xDBFF) {
    --end;
  }
  return end;
}

TextLayout WrapLong(const std::u16string& text,
                    const NSFont& font,
                    double width,
                    int max_lines) {
  TextLayout total;
  for (size_t start = 0; start < text.size();) {
    const size_t end = PieceEnd(text, start);
    // The lines still available: with a limit of 5 and 3 used, the next piece gets 2. To Wrap a 0
    // means no limit, but a used-up limit never gets here because the loop ends first.
    const int left = max_lines > 0 ? max_lines - total.lines : 0;
    const TextLayout piece = Wrap(
        base::UTF16ToUTF8(std::u16string_view(text).substr(start, end - start)),
        font, width, left);
    total.shown += piece.shown;
    total.lines += piece.lines;
    // Each piece starts on a new line, so lines and heights add up while the widest piece sets the
    // width.
    total.size.width = std::max(total.size.width, piece.size.width);
    total.size.height += piece.size.height;
    start = end;
    if (max_lines > 0 && total.lines >= max_lines) {
      // If a piece exactly fills the remaining lines, Wrap adds no ellipsis although more text
      // follows, so it is added here. If Wrap did cut, the ellipsis is already there.
      if (start < text.size() && total.shown.back() != kEllipsis[0]) {
        total.shown += kEllipsis;
      }
      break;
    }
  }
  return total;
}

// Texts are shown up to this length, then end with the ellipsis.
constexpr size_t kMaxShownUnits = 16384;

// The text as it is laid out: made valid and cut at the length shown. Only
// the units up to the cut are read.
std::u16string ShownText(const std::u16string& text) {
  if (text.size() <= kMaxShownUnits) {
    return Sanitize(text);
  }
  // One unit past the cut tells whether the last one kept ends a pair.
  std::u16string clean =
      Sanitize(text.substr(0, kMaxShownUnits + 1)).substr(0, kMaxShownUnits);
  // After cleaning, a high half can only stand last when the cut split its pair. Dropping it
  // leaves 16383 units and the ellipsis.
  if (clean.back() >= 0xD800 && clean.back() <= 0xDBFF) {
    clean.pop_back();
  }
  return clean + kEllipsis;
}

TextLayout LayoutShownText(const std::u16string& clean,
                           const NSTextAttributes& attributes,
                           double width) {
  // Only wrapping is done in pieces; the other modes lay out the whole text as one. `clean` must
  // come from ShownText, as nothing is checked again here.
  if (attributes.lineBreak == NSLineBreakByWordWrapping &&
      clean.size() > kPieceUnits) {
    return WrapLong(clean, attributes.font, width,
                    attributes.maximumNumberOfLines);
  }
  const std::string utf8 = base::UTF16ToUTF8(clean);
  switch (attributes.lineBreak) {
    case NSLineBreakByTruncatingHead:
    case NSLineBreakByTruncatingTail:
    case NSLineBreakByTruncatingMiddle:
      return Truncate(utf8, attributes.font, width, attributes.lineBreak);
    case NSLineBreakByClipping: {
      // Width 0 makes Truncate return the text whole. The width asked for then limits only the
      // size reported, not the string shown.
      TextLayout clipped =
          Truncate(utf8, attributes.font, 0, attributes.lineBreak);
      if (width > 0) {
        clipped.size.width = std::min(clipped.size.width, std::ceil(width));
      }
      return clipped;
    }
    case NSLineBreakByWordWrapping:
      return Wrap(utf8, attributes.font, width,
                  attributes.maximumNumberOfLines);
  }
  // Reached only by a value that none of the cases names.
  return {};
}

// Layouts keyed by the shown text (at most about 32 KB each) and the
// attributes. Cleared when it would hold more entries or text bytes than
// these, so long texts laid out at many widths cannot pin much memory.
constexpr size_t kMaxCachedLayouts = 4096;
// Both the key's text and the shown text count. The longest texts take about 64 KB per entry, so
// some 63 of them fill the 4 MB.
constexpr size_t kMaxCachedBytes = 4 << 20;

// Whatever changes a layout has to be part of the key: the shown text, point size, weight, line
// break mode, line limit and width. Something left out would make two different layouts share an
// entry.
class LayoutCache {
 public:
  using Key = std::tuple<std::u16string, double, double, int, int, double>;

  static LayoutCache& Get() {
    static auto* cache = new LayoutCache();
    return *cache;
  }

  // The pointer is good only until Add next clears the map, so LayoutText copies the layout right
  // away.
  const TextLayout* Find(const Key& key) const {
    auto it = entries_.find(key);
    return it != entries_.end() ? &it->second : nullptr;
  }

  void Add(Key key, const TextLayout& layout) {
    // Counted before the key is moved into the map, which would leave its text empty.
    const size_t bytes =
        (std::get<0>(key).size() + layout.shown.size()) * sizeof(char16_t);
    // Nothing is dropped singly: when the new entry would go over a limit, the map is emptied and
    // starts again with that entry.
    if (entries_.size() >= kMaxCachedLayouts ||
        bytes_ + bytes > kMaxCachedBytes) {
      entries_.clear();
      bytes_ = 0;
    }
    entries_.emplace(std::move(key), layout);
    // Expects a key that is not yet in the map, as after a failed Find; a repeated one would be
    // counted without being stored.
    bytes_ += bytes;
  }

  size_t bytes() const { return bytes_; }

 private:
  std::map<Key, TextLayout> entries_;
  size_t bytes_ = 0;
};

}  // namespace

// Gives byte offsets, starting with 0 and ending with the length. An "e", a combining acute accent
// and an "x" take 1, 2 and 1 bytes and give 0, 3 and 4. Empty text gives the single entry 0. The
// input must be valid UTF-8, because the walk trusts its lead bytes.
std::vector<size_t> GraphemeBoundaries(const std::string& utf8) {
  const glong chars =
      g_utf8_strlen(utf8.data(), static_cast<gssize>(utf8.size()));
  // Pango fills one entry for each character and one more for the position after the last.
  std::vector<PangoLogAttr> attrs(chars + 1);
  pango_get_log_attrs(utf8.data(), static_cast<int>(utf8.size()), -1, nullptr,
                      attrs.data(), static_cast<int>(attrs.size()));
  std::vector<size_t> bounds;
  const char* p = utf8.data();
  for (glong i = 0; i <= chars; ++i) {
    // Both ends are added whatever Pango says, since callers take the number of entries less one
    // as the number of graphemes.
    if (attrs[i].is_cursor_position || i == 0 || i == chars) {
      bounds.push_back(static_cast<size_t>(p - utf8.data()));
    }
    if (i < chars) {
      p = g_utf8_next_char(p);
    }
  }
  return bounds;
}

std::u16string FirstGrapheme(const std::u16string& text) {
  const std::string utf8 = base::UTF16ToUTF8(Sanitize(text));
  const std::vector<size_t> bounds = GraphemeBoundaries(utf8);
  // Fewer than two boundaries means that the text is empty.
  if (bounds.size() < 2) {
    return std::u16string();
  }
  return base::UTF8ToUTF16(utf8.substr(0, bounds[1]));
}

TextLayout LayoutTextUncached(const std::u16string& text,
                              const NSTextAttributes& attributes,
                              double width) {
  // Takes the same steps as LayoutText but neither reads nor fills the cache.
  return LayoutShownText(ShownText(text), attributes, width);
}

TextLayout LayoutText(const std::u16string& text,
                      const NSTextAttributes& attributes,
                      double width) {
  LayoutCache& cache = LayoutCache::Get();
  // Keyed by the text after the cut, so long texts that differ only well beyond it share one
  // entry.
  LayoutCache::Key key{ShownText(text),
                       attributes.font.pointSize,
                       attributes.font.weight,
                       static_cast<int>(attributes.lineBreak),
                       attributes.maximumNumberOfLines,
                       width};
  if (const TextLayout* found = cache.Find(key)) {
    return *found;
  }
  // The text now lives in the key, so the layout has to be made before the key is moved into the
  // cache.
  TextLayout layout = LayoutShownText(std::get<0>(key), attributes, width);
  cache.Add(std::move(key), layout);
  return layout;
}

size_t TextLayoutCacheBytesForTesting() {
  return LayoutCache::Get().bytes();
}

NSSize SizeOfText(const std::u16string& text, const NSFont& font) {
  NSTextAttributes attributes;
  attributes.font = font;
  // Clipping with width 0 measures the text on its own, with neither wrapping nor truncation.
  attributes.lineBreak = NSLineBreakByClipping;
  return LayoutText(text, attributes, 0).size;
}

void DrawTextInRect(const std::u16string& text,
                    const NSTextAttributes& attributes,
                    NSRect rect) {
  // Only the width of the rect affects the layout; its height plays no part in how many lines are
  // made.
  const TextLayout layout = LayoutText(text, attributes, rect.size.width);
  NSGraphicsContext::currentContext()->DrawText(layout.shown, attributes, rect,
                                                layout.lines);
}

void DrawTextAtPoint(const std::u16string& text,
                     const NSTextAttributes& attributes,
                     NSPoint point) {
  // A changed copy is used for the layout, so the text is not wrapped or truncated whatever mode
  // the caller set. The caller's own attributes still go to the drawing call, with a rect of the
  // measured size.
  NSTextAttributes one_line = attributes;
  one_line.lineBreak = NSLineBreakByClipping;
  const TextLayout layout = LayoutText(text, one_line, 0);
  NSGraphicsContext::currentContext()->DrawText(
      layout.shown, attributes, {point, layout.size}, layout.lines);
}

double DefaultLineHeightForFont(const NSFont& font) {
  // One entry per distinct font, searched in order and never removed.
  static base::NoDestructor<std::vector<std::pair<NSFont, double>>> heights;
  for (const auto& [known, height] : *heights) {
    if (known == font) {
      return height;
    }
  }
  // The logical height of one line: ascent, descent and the line gap of
  // the face that shows Latin text.
  Layout layout(font);
  layout.SetText("X");
  PangoRectangle logical;
  pango_layout_get_extents(layout.get(), nullptr, &logical);
  // Not rounded, unlike Layout::Size: a height of 15.5 stays 15.5 here.
  const double height = logical.height / double(PANGO_SCALE);
  heights->emplace_back(font, height);
  return height;
}

std::string FontFamilyForText(const std::u16string& text, const NSFont& font) {
  const std::string utf8 = base::UTF16ToUTF8(Sanitize(text));
  Layout layout(font);
  layout.SetText(utf8);
  PangoLayoutLine* line = pango_layout_get_line_readonly(layout.get(), 0);
  // Empty text has a line but no runs, and gives an empty name.
  if (!line || !line->runs) {
    return std::string();
  }
  // Only the first run of the first line is looked at, so for mixed text the answer is the family
  // chosen for its beginning.
  auto* run = static_cast<PangoLayoutRun*>(line->runs->data);
  PangoFontDescription* description =
      pango_font_describe(run->item->analysis.font);
  // Copied into the string before the description that owns the name is freed.
  std::string family = pango_font_description_get_family(description);
  pango_font_description_free(description);
  return family;
}

}  // namespace mac
