// The view of a page on screen: it holds the keyboard focus or not, can
// copy what it shows, and has a background colour where the page paints
// nothing.
#ifndef CONTENT_PUBLIC_BROWSER_RENDER_WIDGET_HOST_VIEW_H_
#define CONTENT_PUBLIC_BROWSER_RENDER_WIDGET_HOST_VIEW_H_

#include <optional>

#include "base/functional/callback.h"
#include "third_party/skia/include/core/SkBitmap.h"
#include "third_party/skia/include/core/SkColor.h"
#include "ui/gfx/geometry/rect.h"
#include "ui/gfx/geometry/size.h"

namespace content {

class RenderWidgetHostView {
 public:
  virtual ~RenderWidgetHostView() = default;

  virtual bool HasFocus() = 0;
  virtual void Focus() = 0;
  // The view lost the keyboard to another view of the window.
  virtual void Blur() = 0;

  // The colour shown where the page paints nothing; without one set, the
  // page's own (opaque white). A transparent colour lets the window beneath
  // show through.
  virtual void SetBackgroundColor(SkColor color) = 0;
  virtual std::optional<SkColor> GetBackgroundColor() = 0;

  // The view's bounds in its window.
  virtual gfx::Rect GetViewBounds() = 0;
  // The view has a surface that CopyFromSurface can copy.
  virtual bool IsSurfaceAvailableForCopy() = 0;
  // Copies `src_rect` of the surface (in view coordinates) scaled to
  // `output_size`; `callback` runs later on the calling sequence, with an
  // empty bitmap when the copy failed. It may never run.
  virtual void CopyFromSurface(
      const gfx::Rect& src_rect,
      const gfx::Size& output_size,
      base::OnceCallback<void(const SkBitmap&)> callback) = 0;
};

}  // namespace content

#endif  // CONTENT_PUBLIC_BROWSER_RENDER_WIDGET_HOST_VIEW_H_
