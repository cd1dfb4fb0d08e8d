// Chat-completions replies for tests and benchmarks of the translation
// backend: reply bodies of the service's shape, and loopback-server
// handlers that translate each text of a request by a rule or a table.
#ifndef HALVEX_BROWSER_WINDOW_TEST_CHAT_COMPLETIONS_SERVER_H_
#define HALVEX_BROWSER_WINDOW_TEST_CHAT_COMPLETIONS_SERVER_H_

#include <functional>
#include <map>
#include <optional>
#include <string>

#include "net/test/loopback_http_server.h"

namespace halvex::test {

// A reply body whose first choice's message content is `content`.
std::string ChatCompletionsReply(const std::string& content);

// The translation of one text, or none to leave it out of the reply.
using ChatTranslation =
    std::function<std::optional<std::string>(const std::string& text)>;

// Answers every request with the texts of its user message translated by
// `translate`, after `delay_ms` of real time; a request that is not of the
// chat-completions shape gets a 400.
net::test::LoopbackHttpServer::Handler ChatCompletionsHandler(
    ChatTranslation translate,
    int delay_ms = 0);

// `prefix` + text for every text.
ChatTranslation PrefixTranslation(const std::string& prefix);
// The table's entry for a text; a text it lacks is left out.
ChatTranslation TableTranslation(std::map<std::string, std::string> table);

}  // namespace halvex::test

#endif  // HALVEX_BROWSER_WINDOW_TEST_CHAT_COMPLETIONS_SERVER_H_
