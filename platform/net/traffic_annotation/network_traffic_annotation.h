// Every request the browser sends names what it is for: a unique id and a
// description, kept with the request for review.
#ifndef NET_TRAFFIC_ANNOTATION_NETWORK_TRAFFIC_ANNOTATION_H_
#define NET_TRAFFIC_ANNOTATION_NETWORK_TRAFFIC_ANNOTATION_H_

#include <string_view>

namespace net {

struct NetworkTrafficAnnotationTag {
  std::string_view unique_id;
  std::string_view description;
};

constexpr NetworkTrafficAnnotationTag DefineNetworkTrafficAnnotation(
    std::string_view unique_id,
    std::string_view description) {
  return NetworkTrafficAnnotationTag{unique_id, description};
}

}  // namespace net

#endif  // NET_TRAFFIC_ANNOTATION_NETWORK_TRAFFIC_ANNOTATION_H_
