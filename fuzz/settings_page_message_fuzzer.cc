// Feeds raw bytes through the settings module's message decoders, as a
// message from the settings page or a push to it: the first byte picks the
// parameters, the rest is the message. A message that decodes must encode
// to bytes that decode again and encode to the same bytes.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "halvex/browser/ui/webui/settings/settings.mojom.h"
#include "mojo/public/cpp/bindings/lib/generated_support.h"
#include "mojo/public/cpp/bindings/message.h"

namespace {

namespace mojom = halvex::settings::mojom;

// Decodes the bytes as Params, encodes the result, decodes that and encodes it again. The two
// encodings are compared with each other and never with the input, so input that decodes but is
// laid out differently from the encoder's output still passes.
template <typename Params>
void RoundTrip(const uint8_t* data, size_t size) {
  mojo::Message message(std::vector<uint8_t>(data, data + size), {});
  Params params;
  std::string error;
  // Most random input ends here, which is a normal outcome. The header test comes first, so
  // DecodeBody runs only on a message whose header is valid.
  if (!message.HasValidHeader() ||
      !mojo::internal::DecodeBody(message, &params, &error)) {
    return;
  }
  // Ordinal, flags and request id come from the input message in both encodings, so a difference
  // in bytes can only come from the params.
  mojo::Message encoded = mojo::internal::EncodeBody(
      message.ordinal(), message.flags(), message.request_id(), params);
  const std::vector<uint8_t> first = encoded.bytes();
  // A fresh object, so a field lost in the encoding cannot be hidden by a value left from the
  // first decode.
  Params again;
  if (!mojo::internal::DecodeBody(encoded, &again, &error)) {
    __builtin_trap();
  }
  mojo::Message reencoded = mojo::internal::EncodeBody(
      message.ordinal(), message.flags(), message.request_id(), again);
  if (reencoded.bytes() != first) {
    __builtin_trap();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The selector byte must exist before data[0] is read, and size - 1 would wrap around at zero.
  // One byte alone gives an empty body.
  if (size < 1) {
    return 0;
  }
  const uint8_t* body = data + 1;
  const size_t body_size = size - 1;
  // The remainder picks the type: 23 gives 3, so SetOpenAITranslate.
  switch (data[0] % 10) {
    case 0:
      RoundTrip<mojom::internal::Page_OnGeneralChanged_Params>(body, body_size);
      break;
    case 1:
      RoundTrip<mojom::internal::Page_OnSpacesChanged_Params>(body, body_size);
      break;
    case 2:
      RoundTrip<mojom::internal::PageHandler_SetLanguages_Params>(body,
                                                                  body_size);
      break;
    case 3:
      RoundTrip<mojom::internal::PageHandler_SetOpenAITranslate_Params>(
          body, body_size);
      break;
    case 4:
      RoundTrip<mojom::internal::PageHandler_SetToggle_Params>(body, body_size);
      break;
    case 5:
      RoundTrip<mojom::internal::PageHandler_EditSiteSearch_Params>(body,
                                                                    body_size);
      break;
    case 6:
      RoundTrip<mojom::internal::PageHandler_SetWindowFrame_Params>(body,
                                                                    body_size);
      break;
    case 7:
      RoundTrip<mojom::internal::Page_OnAdvancedChanged_Params>(body,
                                                                body_size);
      break;
    case 8:
      RoundTrip<mojom::internal::Page_OnTranslateChanged_Params>(body,
                                                                 body_size);
      break;
    // Only remainder 9 arrives here, for example from byte 19. A new case needs a larger modulus
    // too.
    default:
      RoundTrip<mojom::internal::PageHandler_GetGeneral_ResponseParams>(
          body, body_size);
      break;
  }
  return 0;
}
