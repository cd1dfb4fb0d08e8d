/*
 * Maps metric numbers to fixed spacing values through one shared, stateless provider.
 */
#include "chrome/browser/ui/views/chrome_layout_provider.h"

#include "base/logging.h"

// static
const ChromeLayoutProvider* ChromeLayoutProvider::Get() {
  // Built on the first call and shared from then on; callers do not own it.
  static const ChromeLayoutProvider kProvider;
  return &kProvider;
}

int ChromeLayoutProvider::GetDistanceMetric(int metric) const {
  switch (metric) {
    case DISTANCE_RELATED_LINK_HORIZONTAL:
      return 8;
    case DISTANCE_PAGE_INFO_SEPARATOR_PADDING:
      return 16;
    case DISTANCE_HOVER_BUTTON_ICON_HORIZONTAL:
      return 12;
  }
  LOG(WARNING) << "Unknown distance metric " << metric;
  return 0;
}

gfx::Insets ChromeLayoutProvider::GetInsetsMetric(int metric) const {
  switch (metric) {
    case INSETS_PAGE_INFO_HOVER_BUTTON:
      // Vertical comes first: 8 above and below, 16 left and right.
      return gfx::Insets::VH(8, 16);
  }
  LOG(WARNING) << "Unknown insets metric " << metric;
  return gfx::Insets();
}
