// The header lines of a request, in the order they were first set.
#ifndef NET_HTTP_HTTP_REQUEST_HEADERS_H_
#define NET_HTTP_HTTP_REQUEST_HEADERS_H_

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace net {

class HttpRequestHeaders {
 public:
  static constexpr char kAuthorization[] = "Authorization";
  static constexpr char kContentType[] = "Content-Type";

  HttpRequestHeaders();
  HttpRequestHeaders(const HttpRequestHeaders&);
  HttpRequestHeaders& operator=(const HttpRequestHeaders&);
  ~HttpRequestHeaders();

  // Replaces a header of the same name (compared without case). The name
  // must be a token and the value must hold no CR, LF or NUL: anything else
  // would split or cut the request's header block, so it is a failed check.
  void SetHeader(std::string_view name, std::string_view value);
  bool HasHeader(std::string_view name) const;
  std::optional<std::string> GetHeader(std::string_view name) const;
  void RemoveHeader(std::string_view name);
  bool IsEmpty() const { return headers_.empty(); }

  // "Name: value" per header.
  std::vector<std::string> ToLines() const;

  static bool IsValidHeaderName(std::string_view name);
  static bool IsValidHeaderValue(std::string_view value);

 private:
  std::vector<std::pair<std::string, std::string>> headers_;
};

}  // namespace net

#endif  // NET_HTTP_HTTP_REQUEST_HEADERS_H_
