// What to download and how: the address, the method and why the request
// is sent. Handed to content::DownloadManager::DownloadUrl.
#ifndef COMPONENTS_DOWNLOAD_PUBLIC_COMMON_DOWNLOAD_URL_PARAMETERS_H_
#define COMPONENTS_DOWNLOAD_PUBLIC_COMMON_DOWNLOAD_URL_PARAMETERS_H_

#include <string>

#include "components/download/public/common/download_source.h"
#include "net/traffic_annotation/network_traffic_annotation.h"
#include "url/gurl.h"

namespace download {

class DownloadUrlParameters {
 public:
  DownloadUrlParameters(const GURL& url,
                        const net::NetworkTrafficAnnotationTag& annotation);
  ~DownloadUrlParameters();

  const GURL& url() const { return url_; }
  const std::string& method() const { return method_; }
  const net::NetworkTrafficAnnotationTag& traffic_annotation() const {
    return traffic_annotation_;
  }
  DownloadSource download_source() const { return download_source_; }
  void set_download_source(DownloadSource source) { download_source_ = source; }
  // A transient download is kept for the page's own use, never listed.
  bool is_transient() const { return transient_; }
  void set_transient(bool transient) { transient_ = transient; }

 private:
  GURL url_;
  std::string method_ = "GET";
  net::NetworkTrafficAnnotationTag traffic_annotation_;
  DownloadSource download_source_ = DownloadSource::UNKNOWN;
  bool transient_ = false;
};

}  // namespace download

#endif  // COMPONENTS_DOWNLOAD_PUBLIC_COMMON_DOWNLOAD_URL_PARAMETERS_H_
