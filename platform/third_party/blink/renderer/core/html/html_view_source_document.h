// The document the renderer builds when a page is shown as source: one
// numbered line per source line, the page's tokens wrapped in elements
// whose classes colour them. With HalvexOneWindow on, Halvex's layout: a
// sticky bar with the back link and a line-wrap switch, lines in chunks of
// 200, long lines as plain text past 5000 characters, and line numbers
// that highlight a line or range and write it into the address; else the
// platform's table.
#ifndef THIRD_PARTY_BLINK_RENDERER_CORE_HTML_HTML_VIEW_SOURCE_DOCUMENT_H_
#define THIRD_PARTY_BLINK_RENDERER_CORE_HTML_HTML_VIEW_SOURCE_DOCUMENT_H_

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "third_party/blink/public/common/renderer_preferences.h"
#include "third_party/blink/renderer/core/dom/node.h"
#include "url/gurl.h"

namespace blink {

class HTMLViewSourceDocument {
 public:
  static constexpr int kLinesPerChunk = 200;
  static constexpr uint32_t kPlainTextAfter = 5000;

  // `url` is the address of the page shown as source. `prefs_service`
  // stores a changed line-wrap state and may be null; `has_window` says
  // whether the document is shown in a frame (it then navigates).
  HTMLViewSourceDocument(const GURL& url,
                         const RendererPreferences& prefs,
                         mojom::PersistentRendererPrefsService* prefs_service,
                         bool has_window = true);
  HTMLViewSourceDocument(const HTMLViewSourceDocument&) = delete;
  HTMLViewSourceDocument& operator=(const HTMLViewSourceDocument&) = delete;
  ~HTMLViewSourceDocument();

  // Token intake, in source order. A piece of text goes to the current
  // line (split into source lines at "\n", "\r" and "\r\n"); a range's
  // span (or link) is closed after it. A tag's text lies between BeginTag
  // and EndTag, which colour it as a tag.
  void AddText(std::u16string_view text, const std::string& class_name);
  void AddRange(std::u16string_view text,
                const std::string& class_name,
                const GURL& link = GURL(),
                bool external_link = true);
  void BeginTag();
  void EndTag();
  // The end of the source: the end-of-file marker, the address fragment
  // (Halvex's layout), and the last chunk's size.
  void Finish();

  // The root `html` element.
  Element* documentElement() const { return html_.get(); }
  bool halvex_mode() const { return halvex_mode_; }
  const GURL& url() const { return url_; }
  int line_count() const { return line_number_; }
  int highlight_first() const { return highlight_first_; }
  int highlight_last() const { return highlight_last_; }
  Element* source_container() const { return source_container_; }
  Element* line_wrap_switch() const { return switch_; }

  // Line `n`'s element, or null.
  Element* FindLineElement(int n) const;
  // A click on the line number of `line` (Shift held: `extend`).
  void SelectLines(int line, bool extend);

  // What the document did to its frame: addresses it replaced the history
  // entry with (same-document), and the element last scrolled into view.
  const std::vector<GURL>& replaced_urls() const { return replaced_urls_; }
  const Element* scrolled_into_view() const { return scrolled_into_view_; }

  // The document as HTML.
  std::string Serialize() const;

  // The two texts of Halvex's stylesheet.
  static std::string_view SourceStyleSheet();
  static std::string_view SwitchStyleSheet();

 private:
  void BuildFrame();
  void BuildHalvexFrame(Element* head, Element* body);
  void BuildPlatformFrame(Element* body);
  void StartChunk();
  void StartLine();
  void FinishLine();
  void FlushPlainText();
  bool IsLineOpen() const;
  bool InPlainTextMode() const;
  // Writes one piece; returns whether it opened an element for it.
  void AddRangeOrText(std::u16string_view text,
                      const std::string& class_name,
                      const GURL& link,
                      bool external_link,
                      bool close);
  void SetLineClasses(int first, int last, const char* class_name);
  bool AddPiece(std::u16string_view piece,
                const std::string& class_name,
                const GURL& link,
                bool external_link);
  void Highlight(int first, int last);
  void ApplyFragment();
  void OnLineWrapChanged(Event& event);
  void OnSourceClicked(Event& event);

  GURL url_;
  const bool line_wrap_;
  mojom::PersistentRendererPrefsService* const prefs_service_;
  const bool has_window_;

  std::unique_ptr<Element> html_;
  bool frame_built_ = false;
  bool halvex_mode_ = false;
  Element* switch_ = nullptr;
  // The platform's: the line counter, the line's content cell, the element
  // new content goes into, and the element new lines go into.
  int line_number_ = 0;
  Element* td_ = nullptr;
  Element* current_ = nullptr;
  Element* lines_parent_ = nullptr;
  Element* table_ = nullptr;
  bool in_tag_ = false;
  // The last text written ended with "\r".
  bool after_cr_ = false;
  Element* tag_span_ = nullptr;

  // Halvex's.
  Element* source_container_ = nullptr;
  Element* current_chunk_ = nullptr;
  int32_t chunk_lines_ = 0;
  uint32_t line_chars_ = 0;
  std::u16string plain_text_;
  bool last_piece_plain_ = false;
  int32_t highlight_first_ = 0;
  int32_t highlight_last_ = 0;
  int32_t anchor_line_ = 0;

  std::vector<GURL> replaced_urls_;
  const Element* scrolled_into_view_ = nullptr;
};

}  // namespace blink

#endif  // THIRD_PARTY_BLINK_RENDERER_CORE_HTML_HTML_VIEW_SOURCE_DOCUMENT_H_
