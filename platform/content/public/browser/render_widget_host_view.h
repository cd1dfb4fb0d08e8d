// The view of a page on screen: it holds the keyboard focus or not.
#ifndef CONTENT_PUBLIC_BROWSER_RENDER_WIDGET_HOST_VIEW_H_
#define CONTENT_PUBLIC_BROWSER_RENDER_WIDGET_HOST_VIEW_H_

namespace content {

class RenderWidgetHostView {
 public:
  virtual ~RenderWidgetHostView() = default;

  virtual bool HasFocus() = 0;
  virtual void Focus() = 0;
  // The view lost the keyboard to another view of the window.
  virtual void Blur() = 0;
};

}  // namespace content

#endif  // CONTENT_PUBLIC_BROWSER_RENDER_WIDGET_HOST_VIEW_H_
