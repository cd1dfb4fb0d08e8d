/*
 * Plays the chat-completions service for a loopback server. A handler unpacks two layers of JSON,
 * the request body and the JSON text inside its second message, passes each text to a translation
 * function and packs the results in the same two layers. Each text travels with an integer that is
 * copied into the reply.
 */
#include "halvex/browser/window/test/chat_completions_server.h"

#include <utility>

#include "base/json/json_reader.h"
#include "base/json/json_writer.h"
#include "base/values.h"

namespace halvex::test {

std::string ChatCompletionsReply(const std::string& content) {
  std::string body;
  base::JSONWriter::Write(
      base::Value::Dict().Set(
          "choices",
          base::Value::List().Append(base::Value::Dict().Set(
              "message", base::Value::Dict().Set("content", content)))),
      &body);
  return body;
}

net::test::LoopbackHttpServer::Handler ChatCompletionsHandler(
    ChatTranslation translate,
    int delay_ms) {
  return [translate = std::move(translate),
          delay_ms](const net::test::LoopbackHttpServer::Request& request) {
    net::test::LoopbackHttpServer::Resource resource;
    resource.content_type = "application/json";
    resource.delay_ms = delay_ms;
    std::optional<base::Value::Dict> body =
        base::JSONReader::ReadDict(request.body);
    // Points into body, as content does below, so body has to outlive both.
    const base::Value::List* messages =
        body ? body->FindList("messages") : nullptr;
    const std::string* content =
        messages && messages->size() == 2 && (*messages)[1].is_dict()
            ? (*messages)[1].GetDict().FindString("content")
            : nullptr;
    std::optional<base::Value::Dict> user =
        content ? base::JSONReader::ReadDict(*content) : std::nullopt;
    const base::Value::List* texts = user ? user->FindList("t") : nullptr;
    if (!texts) {
      resource.status = 400;
      return resource;
    }
    base::Value::List out;
    for (const base::Value& entry : *texts) {
      // Each entry must be a list of an integer and a string, since these getters CHECK the type.
      std::optional<std::string> translated =
          translate(entry.GetList()[1].GetString());
      // With a table that knows only "a", [[1,"a"],[2,"b"]] is answered by [[1,"x"]]; the integer
      // shows which text is missing.
      if (translated) {
        out.Append(base::Value::List()
                       .Append(entry.GetList()[0].GetInt())
                       .Append(std::move(*translated)));
      }
    }
    std::string reply;
    base::JSONWriter::Write(base::Value::Dict().Set("t", std::move(out)),
                            &reply);
    resource.body = ChatCompletionsReply(reply);
    return resource;
  };
}

ChatTranslation PrefixTranslation(const std::string& prefix) {
  return [prefix](const std::string& text) {
    return std::optional<std::string>(prefix + text);
  };
}

ChatTranslation TableTranslation(std::map<std::string, std::string> table) {
  return [table = std::move(table)](const std::string& text) {
    auto found = table.find(text);
    return found == table.end() ? std::nullopt
                                : std::optional<std::string>(found->second);
  };
}

}  // namespace halvex::test
