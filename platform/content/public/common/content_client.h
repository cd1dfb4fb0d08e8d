// The embedder's hooks into the content layer, shared by every process:
// the embedder sets its client once at process start, before anything asks
// for it; its browser-process and renderer-process halves hang off it.
#ifndef CONTENT_PUBLIC_COMMON_CONTENT_CLIENT_H_
#define CONTENT_PUBLIC_COMMON_CONTENT_CLIENT_H_

#include <string>
#include <vector>

namespace content {

class ContentBrowserClient;
class ContentRendererClient;

class ContentClient {
 public:
  // The embedder's additional URL schemes, one list per kind, each kept in
  // the order the embedder adds them.
  struct Schemes {
    Schemes();
    ~Schemes();
    Schemes(const Schemes&);
    Schemes& operator=(const Schemes&);

    std::vector<std::string> standard_schemes;
    std::vector<std::string> referrer_schemes;
    std::vector<std::string> savable_schemes;
    std::vector<std::string> secure_schemes;
    std::vector<std::string> cors_enabled_schemes;
    std::vector<std::string> local_schemes;
    std::vector<std::string> no_access_schemes;
    std::vector<std::string> csp_bypassing_schemes;
    std::vector<std::string> empty_document_schemes;
    std::vector<std::string> extension_schemes;
  };

  ContentClient();
  ContentClient(const ContentClient&) = delete;
  ContentClient& operator=(const ContentClient&) = delete;
  virtual ~ContentClient();

  // Adds the embedder's schemes to `schemes`.
  virtual void AddAdditionalSchemes(Schemes* schemes) {}

  // The browser-process and renderer-process halves (null in a process
  // that has none); the process's main function sets them.
  ContentBrowserClient* browser() { return browser_; }
  ContentRendererClient* renderer() { return renderer_; }
  void set_browser(ContentBrowserClient* browser) { browser_ = browser; }
  void set_renderer(ContentRendererClient* renderer) { renderer_ = renderer; }

 private:
  ContentBrowserClient* browser_ = nullptr;
  ContentRendererClient* renderer_ = nullptr;
};

// The process's client; null until set.
void SetContentClient(ContentClient* client);
ContentClient* GetContentClient();

}  // namespace content

#endif  // CONTENT_PUBLIC_COMMON_CONTENT_CLIENT_H_
