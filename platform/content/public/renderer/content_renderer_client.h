// The embedder's hooks into the content layer's renderer process.
#ifndef CONTENT_PUBLIC_RENDERER_CONTENT_RENDERER_CLIENT_H_
#define CONTENT_PUBLIC_RENDERER_CONTENT_RENDERER_CLIENT_H_

namespace content {

class ContentRendererClient {
 public:
  virtual ~ContentRendererClient() = default;

  // The renderer's main thread started; runs before any page loads.
  virtual void RenderThreadStarted() {}
};

}  // namespace content

#endif  // CONTENT_PUBLIC_RENDERER_CONTENT_RENDERER_CLIENT_H_
