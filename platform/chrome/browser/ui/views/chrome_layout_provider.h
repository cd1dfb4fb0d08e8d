// The spacing of the browser's dialogs and bubbles as numbered metrics:
// distances between and around controls, and insets inside them.
#ifndef CHROME_BROWSER_UI_VIEWS_CHROME_LAYOUT_PROVIDER_H_
#define CHROME_BROWSER_UI_VIEWS_CHROME_LAYOUT_PROVIDER_H_

#include "ui/gfx/geometry/insets.h"

// Insets inside controls.
enum ChromeInsetsMetric {
  // Around the icon and texts of a hover row of the page information
  // bubble.
  INSETS_PAGE_INFO_HOVER_BUTTON = 13,
};

// Distances between and around controls.
enum ChromeDistanceMetric {
  // Between the links of a row of links.
  DISTANCE_RELATED_LINK_HORIZONTAL = 4140,
  // Left and right of a separator of the page information bubble.
  DISTANCE_PAGE_INFO_SEPARATOR_PADDING = 4154,
  // Between the icon and the texts of a hover row.
  DISTANCE_HOVER_BUTTON_ICON_HORIZONTAL = 4158,
};

class ChromeLayoutProvider {
 public:
  ChromeLayoutProvider(const ChromeLayoutProvider&) = delete;
  ChromeLayoutProvider& operator=(const ChromeLayoutProvider&) = delete;

  // The process's provider.
  static const ChromeLayoutProvider* Get();

  // Unknown metrics are 0 (and logged).
  int GetDistanceMetric(int metric) const;
  gfx::Insets GetInsetsMetric(int metric) const;

 private:
  ChromeLayoutProvider() = default;
};

#endif  // CHROME_BROWSER_UI_VIEWS_CHROME_LAYOUT_PROVIDER_H_
