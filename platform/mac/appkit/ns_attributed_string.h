// Attributed strings as runs of text, each with its font, colour and
// paragraph style (tab stops), as menu item titles use them.
#ifndef MAC_APPKIT_NS_ATTRIBUTED_STRING_H_
#define MAC_APPKIT_NS_ATTRIBUTED_STRING_H_

#include <cstddef>
#include <string>
#include <vector>

#include "mac/appkit/ns_appearance.h"
#include "mac/appkit/ns_graphics.h"

struct NSTextTab {
  NSTextAlignment alignment = NSTextAlignmentLeft;
  double location = 0;
  friend bool operator==(const NSTextTab&, const NSTextTab&) = default;
};

struct NSParagraphStyle {
  std::vector<NSTextTab> tabStops;
  friend bool operator==(const NSParagraphStyle&,
                         const NSParagraphStyle&) = default;
};

struct NSAttributedStringRun {
  std::u16string text;
  NSFont font;
  NSColor color = NSColor::labelColor();
  NSParagraphStyle paragraphStyle;
  friend bool operator==(const NSAttributedStringRun&,
                         const NSAttributedStringRun&) = default;
};

class NSAttributedString {
 public:
  NSAttributedString();
  NSAttributedString(std::u16string text,
                     NSFont font,
                     NSColor color = NSColor::labelColor(),
                     NSParagraphStyle style = NSParagraphStyle{});
  NSAttributedString(const NSAttributedString&);
  NSAttributedString& operator=(const NSAttributedString&);
  ~NSAttributedString();

  void appendAttributedString(const NSAttributedString& other);
  // Sets the colour of the characters [location, location + length),
  // splitting runs at the range's ends; the range is clamped to the text.
  void addColor(const NSColor& color, size_t location, size_t length);

  // The text of all runs.
  std::u16string string() const;
  size_t length() const;
  bool empty() const { return runs_.empty(); }
  const std::vector<NSAttributedStringRun>& runs() const { return runs_; }

  friend bool operator==(const NSAttributedString&,
                         const NSAttributedString&) = default;

 private:
  // Splits the run holding `offset` so that a run starts there.
  void SplitAt(size_t offset);

  std::vector<NSAttributedStringRun> runs_;
};

#endif  // MAC_APPKIT_NS_ATTRIBUTED_STRING_H_
