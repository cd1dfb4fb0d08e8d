/*
 * Keeps a request's headers as a flat list of name and value pairs and turns them into text lines.
 * SetHeader() checks both parts before storing them, so ToLines() can join the pairs without
 * escaping. Lookups scan the list and compare names without case, and a header that is set again
 * keeps its place and its first spelling.
 */
#include "net/http/http_request_headers.h"

#include <algorithm>

#include "base/logging.h"
#include "base/strings/string_util.h"

namespace net {

HttpRequestHeaders::HttpRequestHeaders() = default;
HttpRequestHeaders::HttpRequestHeaders(const HttpRequestHeaders&) = default;
HttpRequestHeaders& HttpRequestHeaders::operator=(const HttpRequestHeaders&) =
    default;
HttpRequestHeaders::~HttpRequestHeaders() = default;

// static
bool HttpRequestHeaders::IsValidHeaderName(std::string_view name) {
  static constexpr std::string_view kSeparators = "()<>@,;:\\\"/[]?={} \t";
  return !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
    const unsigned char u = static_cast<unsigned char>(c);
    // The unsigned range drops controls, space, DEL and bytes from 0x80 up, which a signed char
    // would show as negative numbers.
    return u > 0x20 && u < 0x7f && kSeparators.find(c) == std::string::npos;
  });
}

// static
bool HttpRequestHeaders::IsValidHeaderValue(std::string_view value) {
  // The explicit length of 3 keeps the NUL in the set; built from the literal alone, the view
  // would end before it.
  return value.find_first_of(std::string_view("\r\n\0", 3)) ==
         std::string_view::npos;
}

void HttpRequestHeaders::SetHeader(std::string_view name,
                                   std::string_view value) {
  // The value is never written into the message: it may be a secret.
  CHECK(IsValidHeaderName(name)) << "invalid header name";
  CHECK(IsValidHeaderValue(value)) << "invalid value for header " << name;
  for (auto& header : headers_) {
    if (base::EqualsCaseInsensitiveASCII(header.first, name)) {
      header.second = std::string(value);
      return;
    }
  }
  headers_.emplace_back(std::string(name), std::string(value));
}

bool HttpRequestHeaders::HasHeader(std::string_view name) const {
  return GetHeader(name).has_value();
}

std::optional<std::string> HttpRequestHeaders::GetHeader(
    std::string_view name) const {
  for (const auto& header : headers_) {
    if (base::EqualsCaseInsensitiveASCII(header.first, name)) {
      return header.second;
    }
  }
  return std::nullopt;
}

void HttpRequestHeaders::RemoveHeader(std::string_view name) {
  std::erase_if(headers_, [name](const auto& header) {
    return base::EqualsCaseInsensitiveASCII(header.first, name);
  });
}

std::vector<std::string> HttpRequestHeaders::ToLines() const {
  std::vector<std::string> lines;
  lines.reserve(headers_.size());
  for (const auto& header : headers_) {
    lines.push_back(header.first + ": " + header.second);
  }
  return lines;
}

}  // namespace net
