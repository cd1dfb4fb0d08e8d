/*
 * Stores the address and traffic annotation given at construction; the remaining settings start
 * from their defaults in the class.
 */
#include "components/download/public/common/download_url_parameters.h"

namespace download {

DownloadUrlParameters::DownloadUrlParameters(
    const GURL& url,
    const net::NetworkTrafficAnnotationTag& annotation)
    : url_(url), traffic_annotation_(annotation) {}

DownloadUrlParameters::~DownloadUrlParameters() = default;

}  // namespace download
