// The files, load-time strings and policy that one internal page's host
// serves. A page makes its source in its controller's constructor; the
// source lives with the browser context and is served by host and path.
#ifndef CONTENT_PUBLIC_BROWSER_WEB_UI_DATA_SOURCE_H_
#define CONTENT_PUBLIC_BROWSER_WEB_UI_DATA_SOURCE_H_

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "base/functional/callback.h"
#include "base/values.h"
#include "services/network/public/mojom/content_security_policy.mojom.h"
#include "ui/base/webui/resource_path.h"
#include "ui/base/webui/web_ui_util.h"
#include "url/gurl.h"

namespace content {

class BrowserContext;

// What a data source answers for one path.
struct WebUIDataResponse {
  std::string data;
  std::string mime_type;
  std::string content_security_policy;
};

class WebUIDataSource {
 public:
  // Whether the filter takes the request for a path, and the filter itself,
  // which answers the bytes through its callback, or nothing when the
  // request fails.
  using ShouldHandleRequestCallback =
      base::RepeatingCallback<bool(const std::string& path)>;
  using GotDataCallback =
      base::OnceCallback<void(std::optional<std::string> data)>;
  using HandleRequestCallback =
      base::RepeatingCallback<void(const std::string& path, GotDataCallback)>;

  // Makes the source of `source_name` (the host) for the context, in place
  // of an earlier source of that name, and returns it (owned by the
  // context).
  static WebUIDataSource* CreateAndAdd(BrowserContext* browser_context,
                                       const std::string& source_name);
  // The context's source of `source_name`, or null.
  static WebUIDataSource* Get(BrowserContext* browser_context,
                              const std::string& source_name);
  // What the context's sources serve for `url` (host, then path; the query
  // and fragment are ignored); nothing when no source or resource answers.
  static std::optional<WebUIDataResponse> ServeRequest(
      BrowserContext* browser_context,
      const GURL& url);

  explicit WebUIDataSource(const std::string& source_name);
  WebUIDataSource(const WebUIDataSource&) = delete;
  WebUIDataSource& operator=(const WebUIDataSource&) = delete;
  ~WebUIDataSource();

  const std::string& GetSource() const { return source_name_; }

  // Load-time strings, served as the page's strings file.
  void AddString(std::string_view name, const std::u16string& value);
  void AddString(std::string_view name, const std::string& value);
  void AddLocalizedString(std::string_view name, int message_id);
  void AddLocalizedStrings(std::span<const webui::LocalizedString> strings);
  void AddLocalizedStrings(const base::Value::Dict& strings);
  void AddBoolean(std::string_view name, bool value);
  void AddInteger(std::string_view name, int32_t value);
  const base::Value::Dict& GetLocalizedStrings() const {
    return localized_strings_;
  }
  // Serves the strings as "strings.js" and "strings.m.js".
  void UseStringsJs() { use_strings_js_ = true; }

  void AddResourcePath(std::string_view path, int resource_id);
  void AddResourcePaths(std::span<const webui::ResourcePath> paths);
  // Served for the empty path and every path no resource answers.
  void SetDefaultResource(int resource_id) { default_resource_ = resource_id; }
  std::optional<int> default_resource() const { return default_resource_; }
  // The resource id of `path`, or nothing.
  std::optional<int> GetResourceId(const std::string& path) const;
  size_t resource_count() const { return resources_.size(); }

  void OverrideContentSecurityPolicy(network::mojom::CSPDirectiveName name,
                                     const std::string& value);
  // The policy sent with every response, directives in a fixed order.
  std::string GetContentSecurityPolicy() const;

  void SetRequestFilter(ShouldHandleRequestCallback should_handle,
                        HandleRequestCallback handle);
  bool has_request_filter() const { return !should_handle_.is_null(); }
  // The filter gets the request's query too ("path?query"), for sources
  // whose answer depends on it.
  void set_request_filter_sees_query(bool sees_query) {
    filter_sees_query_ = sees_query;
  }
  // The content type of every answer of the filter, in place of the one the
  // path's extension gives (for sources whose paths carry no extension).
  void set_request_filter_mime_type(std::string mime_type) {
    filter_mime_type_ = std::move(mime_type);
  }

  // What this source serves for `path` (no leading "/", no query).
  std::optional<WebUIDataResponse> StartDataRequest(const std::string& path);

 private:
  std::string GetStringsJs(bool as_module) const;

  const std::string source_name_;
  base::Value::Dict localized_strings_;
  bool use_strings_js_ = false;
  std::map<std::string, int> resources_;
  std::optional<int> default_resource_;
  std::map<network::mojom::CSPDirectiveName, std::string> csp_;
  ShouldHandleRequestCallback should_handle_;
  bool filter_sees_query_ = false;
  std::string filter_mime_type_;
  HandleRequestCallback handle_;
};

}  // namespace content

#endif  // CONTENT_PUBLIC_BROWSER_WEB_UI_DATA_SOURCE_H_
