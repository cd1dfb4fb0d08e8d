/*
 * Serves the content of internal pages from named data sources that belong to a browser context. A
 * page registers a source with CreateAndAdd and fills it with strings, resource paths and policy
 * changes. ServeRequest then picks the source by the host of the address and passes it the path.
 * The source tries its request filter first, then the generated strings script, then the
 * registered resources and last the default resource. A request without an answer gives nullopt.
 */
#include "content/public/browser/web_ui_data_source.h"

#include <memory>
#include <utility>

#include "base/functional/bind.h"
#include "base/json/json_writer.h"
#include "base/strings/string_util.h"
#include "base/strings/utf_string_conversions.h"
#include "base/supports_user_data.h"
#include "content/public/browser/browser_context.h"
#include "ui/base/l10n/l10n_util.h"
#include "ui/base/resource/resource_bundle.h"

namespace content {

namespace {

// Holds its own address, which makes the key unique in the process without any registry.
const void* const kDataSourcesKey = &kDataSourcesKey;

// The data sources of one browser context, by name.
struct DataSources : public base::SupportsUserData::Data {
  std::map<std::string, std::unique_ptr<WebUIDataSource>> sources;
};

// Returns null if the context has no sources yet and create is false, so lookups leave the context
// unchanged.
DataSources* GetDataSources(BrowserContext* context, bool create) {
  auto* sources =
      static_cast<DataSources*>(context->GetUserData(kDataSourcesKey));
  if (!sources && create) {
    auto owned = std::make_unique<DataSources>();
    // The raw pointer is taken before ownership moves to the context.
    sources = owned.get();
    context->SetUserData(kDataSourcesKey, std::move(owned));
  }
  return sources;
}

std::string GetMimeType(const std::string& path) {
  static constexpr struct {
    const char* extension;
    const char* mime_type;
  } kTypes[] = {
      {".html", "text/html"},        {".css", "text/css"},
      {".js", "text/javascript"},    {".mjs", "text/javascript"},
      {".json", "application/json"}, {".svg", "image/svg+xml"},
      {".png", "image/png"},         {".pdf", "application/pdf"},
  };
  for (const auto& type : kTypes) {
    // The dot is part of the comparison, so ".mjs" is not caught by ".js". Paths without a listed
    // extension, the empty path included, count as HTML.
    if (base::EndsWith(path, type.extension)) {
      return type.mime_type;
    }
  }
  return "text/html";
}

}  // namespace

// static
WebUIDataSource* WebUIDataSource::CreateAndAdd(BrowserContext* browser_context,
                                               const std::string& source_name) {
  auto source = std::make_unique<WebUIDataSource>(source_name);
  WebUIDataSource* raw = source.get();
  // A source already stored under this name is destroyed here, and pointers to it become invalid.
  // The returned pointer is not owned by the caller.
  GetDataSources(browser_context, /*create=*/true)->sources[source_name] =
      std::move(source);
  return raw;
}

// static
WebUIDataSource* WebUIDataSource::Get(BrowserContext* browser_context,
                                      const std::string& source_name) {
  DataSources* sources = GetDataSources(browser_context, /*create=*/false);
  if (!sources) {
    return nullptr;
  }
  auto it = sources->sources.find(source_name);
  return it == sources->sources.end() ? nullptr : it->second.get();
}

// static
std::optional<WebUIDataResponse> WebUIDataSource::ServeRequest(
    BrowserContext* browser_context,
    const GURL& url) {
  if (!url.is_valid() || !url.has_host()) {
    return std::nullopt;
  }
  WebUIDataSource* source = Get(browser_context, url.host());
  if (!source) {
    return std::nullopt;
  }
  std::string path(url.path_piece());
  // Resource paths are registered without the leading slash: "/a/b.js" becomes "a/b.js", and "/"
  // becomes the empty path.
  if (!path.empty() && path.front() == '/') {
    path.erase(0, 1);
  }
  if (source->filter_sees_query_ && url.has_query()) {
    path += "?" + url.query();
  }
  return source->StartDataRequest(path);
}

WebUIDataSource::WebUIDataSource(const std::string& source_name)
    : source_name_(source_name) {
  // Internal pages run only their own scripts and embed nothing.
  csp_[network::mojom::CSPDirectiveName::kScriptSrc] =
      "script-src chrome://resources 'self';";
  csp_[network::mojom::CSPDirectiveName::kObjectSrc] = "object-src 'none';";
  csp_[network::mojom::CSPDirectiveName::kChildSrc] = "child-src 'none';";
  csp_[network::mojom::CSPDirectiveName::kFrameAncestors] =
      "frame-ancestors 'none';";
}

WebUIDataSource::~WebUIDataSource() = default;

void WebUIDataSource::AddString(std::string_view name,
                                const std::u16string& value) {
  // Values hold strings as UTF-8, hence the conversion. Setting a name again replaces its earlier
  // value, whichever method added it.
  localized_strings_.Set(name, base::UTF16ToUTF8(value));
}

void WebUIDataSource::AddString(std::string_view name,
                                const std::string& value) {
  localized_strings_.Set(name, value);
}

void WebUIDataSource::AddLocalizedString(std::string_view name,
                                         int message_id) {
  localized_strings_.Set(
      name, base::UTF16ToUTF8(l10n_util::GetStringUTF16(message_id)));
}

void WebUIDataSource::AddLocalizedStrings(
    std::span<const webui::LocalizedString> strings) {
  for (const auto& string : strings) {
    AddLocalizedString(string.name, string.id);
  }
}

void WebUIDataSource::AddLocalizedStrings(const base::Value::Dict& strings) {
  for (const auto [name, value] : strings) {
    // The dictionary is const and its values cannot be copied implicitly, so each is cloned.
    localized_strings_.Set(name, value.Clone());
  }
}

void WebUIDataSource::AddBoolean(std::string_view name, bool value) {
  localized_strings_.Set(name, value);
}

void WebUIDataSource::AddInteger(std::string_view name, int32_t value) {
  localized_strings_.Set(name, value);
}

void WebUIDataSource::AddResourcePath(std::string_view path, int resource_id) {
  resources_[std::string(path)] = resource_id;
}

void WebUIDataSource::AddResourcePaths(
    std::span<const webui::ResourcePath> paths) {
  for (const auto& path : paths) {
    AddResourcePath(path.path, path.id);
  }
}

std::optional<int> WebUIDataSource::GetResourceId(
    const std::string& path) const {
  auto it = resources_.find(path);
  if (it == resources_.end()) {
    return std::nullopt;
  }
  return it->second;
}

void WebUIDataSource::OverrideContentSecurityPolicy(
    network::mojom::CSPDirectiveName name,
    const std::string& value) {
  // Replaces the whole directive, and an empty value removes it from the policy. Other values need
  // their closing semicolon.
  csp_[name] = value;
}

std::string WebUIDataSource::GetContentSecurityPolicy() const {
  std::string policy;
  for (const auto& [name, value] : csp_) {
    policy += value;
  }
  return policy;
}

// The two callbacks belong together: the second runs for the paths that the first accepts.
void WebUIDataSource::SetRequestFilter(
    ShouldHandleRequestCallback should_handle,
    HandleRequestCallback handle) {
  should_handle_ = std::move(should_handle);
  handle_ = std::move(handle);
}

std::string WebUIDataSource::GetStringsJs(bool as_module) const {
  // Falls back to an empty object if the strings cannot be written, so the script stays valid.
  std::string json = base::WriteJson(localized_strings_).value_or("{}");
  // The module form imports loadTimeData itself; the plain form expects the page to have defined
  // it already.
  if (as_module) {
    return "import {loadTimeData} from "
           "'//resources/js/load_time_data.js';\nloadTimeData.data = " +
           json + ";\n";
  }
  return "loadTimeData.data = " + json + ";\n";
}

std::optional<WebUIDataResponse> WebUIDataSource::StartDataRequest(
    const std::string& path) {
  WebUIDataResponse response;
  response.content_security_policy = GetContentSecurityPolicy();
  response.mime_type = GetMimeType(path);

  // The filter comes first, so it can take over any path, even one with a registered resource.
  // Once it accepts a path, a missing answer ends the request without trying the resources.
  if (should_handle_ && should_handle_.Run(path)) {
    std::optional<std::string> answer;
    handle_.Run(path, base::BindOnce(
                          [](std::optional<std::string>* out,
                             std::optional<std::string> data) {
                            *out = std::move(data);
                          },
                          &answer));
    if (!answer) {
      return std::nullopt;
    }
    response.data = std::move(*answer);
    if (!filter_mime_type_.empty()) {
      response.mime_type = filter_mime_type_;
    }
    return response;
  }
  // Checked before the resources, so with this switch on, a resource registered under either name
  // is not reached.
  if (use_strings_js_ && (path == "strings.js" || path == "strings.m.js")) {
    response.mime_type = "text/javascript";
    response.data = GetStringsJs(path == "strings.m.js");
    return response;
  }
  std::optional<int> id = GetResourceId(path);
  if (!id) {
    id = default_resource_;
    if (id) {
      // The default is a page, so the type guessed from the path no longer fits: an unregistered
      // "x.js" is answered as HTML.
      response.mime_type = "text/html";
    }
  }
  // A registered id missing from the bundle fails here; the default is tried only for unregistered
  // paths.
  if (!id || !ui::ResourceBundle::HasDataResource(*id)) {
    return std::nullopt;
  }
  response.data = std::string(ui::ResourceBundle::GetRawDataResource(*id));
  return response;
}

}  // namespace content
