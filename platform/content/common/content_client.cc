/*
 * Holds the one ContentClient pointer of the process, which is null until SetContentClient stores
 * one.
 */
#include "content/public/common/content_client.h"

namespace content {

namespace {
ContentClient* g_client = nullptr;
}  // namespace

ContentClient::Schemes::Schemes() = default;
ContentClient::Schemes::~Schemes() = default;
ContentClient::Schemes::Schemes(const Schemes&) = default;
ContentClient::Schemes& ContentClient::Schemes::operator=(const Schemes&) =
    default;

ContentClient::ContentClient() = default;
ContentClient::~ContentClient() = default;

// The pointer is not owned: a client replaced here is not deleted.
void SetContentClient(ContentClient* client) {
  g_client = client;
}

ContentClient* GetContentClient() {
  return g_client;
}

}  // namespace content
