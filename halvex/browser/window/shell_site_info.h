// The records of the site information panel: sections of rows with their
// icons, controls, buttons, links and child rows. The page request card
// and the notice rows are carried by the same records.
#ifndef HALVEX_BROWSER_WINDOW_SHELL_SITE_INFO_H_
#define HALVEX_BROWSER_WINDOW_SHELL_SITE_INFO_H_

#include <cstdint>
#include <string>
#include <vector>

namespace halvex {

struct ShellSiteInfoButton {
  std::u16string label;
  // Sent with the row's id when pressed.
  int32_t action = 0;
  // Drawn accent-filled; wins over |outline|.
  bool primary = false;
  // Drawn with a thin border; neither flag draws a light tint.
  bool outline = false;

  friend bool operator==(const ShellSiteInfoButton&,
                         const ShellSiteInfoButton&) = default;
};

// How a row is drawn and what its control is.
enum ShellSiteInfoRowKind : int32_t {
  kSiteInfoRowPlain = 0,
  kSiteInfoRowSwitch = 1,
  kSiteInfoRowCheckbox = 2,
  kSiteInfoRowLink = 3,
  kSiteInfoRowDevice = 4,
  kSiteInfoRowRequest = 5,
  kSiteInfoRowReload = 6,
  kSiteInfoRowDanger = 7,
  kSiteInfoRowChoice = 8,
};

struct ShellSiteInfoRow {
  ShellSiteInfoRow();
  ShellSiteInfoRow(const ShellSiteInfoRow&);
  ShellSiteInfoRow& operator=(const ShellSiteInfoRow&);
  ShellSiteInfoRow(ShellSiteInfoRow&&) noexcept;
  ShellSiteInfoRow& operator=(ShellSiteInfoRow&&) noexcept;
  ~ShellSiteInfoRow();

  std::string id;
  int32_t kind = kSiteInfoRowPlain;
  // 0 or a number above 30 draws no icon.
  int32_t icon = 0;
  std::u16string title;
  // May hold several lines separated by "\n".
  std::u16string detail;
  // An extra line in the accent colour (not in request rows).
  std::u16string hint;
  // Request rows: a spinner with this text when not empty.
  std::u16string busy_text;
  // Request rows: icon tint 0 yellow, 1 green, 2 grey.
  int32_t request_tone = 0;
  // The switch's or checkbox's state.
  bool on = false;
  bool enabled = true;
  // Sent when the control changes (with the new state) or the row is
  // clicked (with 0); 0 = clicking does nothing.
  int32_t action = 0;
  // Choice rows.
  std::vector<std::u16string> options;
  int32_t selected = -1;
  std::vector<ShellSiteInfoButton> buttons;
  std::vector<ShellSiteInfoButton> links;
  std::vector<ShellSiteInfoRow> children;

  friend bool operator==(const ShellSiteInfoRow&,
                         const ShellSiteInfoRow&) = default;
};

struct ShellSiteInfoSection {
  ShellSiteInfoSection();
  ShellSiteInfoSection(const ShellSiteInfoSection&);
  ShellSiteInfoSection& operator=(const ShellSiteInfoSection&);
  ShellSiteInfoSection(ShellSiteInfoSection&&) noexcept;
  ShellSiteInfoSection& operator=(ShellSiteInfoSection&&) noexcept;
  ~ShellSiteInfoSection();

  // Empty: no heading.
  std::u16string title;
  std::vector<ShellSiteInfoRow> rows;
  // At the right end of the heading; an empty label means none.
  ShellSiteInfoButton button;

  friend bool operator==(const ShellSiteInfoSection&,
                         const ShellSiteInfoSection&) = default;
};

struct ShellSiteInfo {
  ShellSiteInfo();
  ShellSiteInfo(const ShellSiteInfo&);
  ShellSiteInfo& operator=(const ShellSiteInfo&);
  ShellSiteInfo(ShellSiteInfo&&) noexcept;
  ShellSiteInfo& operator=(ShellSiteInfo&&) noexcept;
  ~ShellSiteInfo();

  int32_t tab_id = 0;
  std::u16string title;
  bool danger = false;
  // The browser's own page or a local file: no permissions or data.
  bool internal = false;
  std::u16string close_text;
  // The panel serves a pending request.
  bool request_mode = false;
  std::u16string more_title;
  std::u16string more_detail;
  std::vector<ShellSiteInfoSection> sections;

  friend bool operator==(const ShellSiteInfo&, const ShellSiteInfo&) = default;
};

// The panel's icon for a permission of the platform's numeric content
// settings |type|; 10 (a permission without its own icon) for the others.
int32_t SiteInfoIconForContentSettingsType(int32_t type);

}  // namespace halvex

#endif  // HALVEX_BROWSER_WINDOW_SHELL_SITE_INFO_H_
