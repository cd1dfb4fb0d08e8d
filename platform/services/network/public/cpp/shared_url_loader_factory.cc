#include "services/network/public/cpp/shared_url_loader_factory.h"

namespace network {

SharedURLLoaderFactory::SharedURLLoaderFactory() = default;
SharedURLLoaderFactory::~SharedURLLoaderFactory() = default;

}  // namespace network
