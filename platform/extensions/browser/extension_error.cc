/*
 * Describes errors of extensions and decides when two are the same. The base class compares type,
 * extension, message and source; each subclass runs that comparison first and then adds its own
 * detail, the manifest key or the place in the script.
 */
#include "extensions/browser/extension_error.h"

namespace extensions {

ExtensionError::ExtensionError(Type type,
                               const ExtensionId& extension_id,
                               const std::u16string& message,
                               const std::u16string& source)
    : type_(type),
      extension_id_(extension_id),
      message_(message),
      source_(source) {}

ExtensionError::~ExtensionError() = default;

bool ExtensionError::IsEqual(const ExtensionError& other) const {
  return type_ == other.type_ && extension_id_ == other.extension_id_ &&
         message_ == other.message_ && source_ == other.source_;
}

// The source is the same for all manifest errors, so they differ by extension, message and key.
ManifestError::ManifestError(const ExtensionId& extension_id,
                             const std::u16string& message,
                             const std::u16string& manifest_key)
    : ExtensionError(Type::kManifestError,
                     extension_id,
                     message,
                     u"manifest.json"),
      manifest_key_(manifest_key) {}

ManifestError::~ManifestError() = default;

bool ManifestError::IsEqual(const ExtensionError& other) const {
  // The base comparison must come first: it returns false for another type, so the cast is reached
  // only when `other` is a manifest error too.
  return ExtensionError::IsEqual(other) &&
         static_cast<const ManifestError&>(other).manifest_key_ ==
             manifest_key_;
}

RuntimeError::RuntimeError(const ExtensionId& extension_id,
                           const std::u16string& message,
                           const std::u16string& source,
                           StackTrace stack_trace)
    : ExtensionError(Type::kRuntimeError, extension_id, message, source),
      stack_trace_(std::move(stack_trace)) {}

RuntimeError::~RuntimeError() = default;

bool RuntimeError::IsEqual(const ExtensionError& other) const {
  if (!ExtensionError::IsEqual(other)) {
    return false;
  }
  const StackTrace& theirs =
      static_cast<const RuntimeError&>(other).stack_trace_;
  // Guards the [0] reads below. Two errors without a trace are equal; one with and one without are
  // not.
  if (theirs.empty() || stack_trace_.empty()) {
    return theirs.empty() == stack_trace_.empty();
  }
  // The same error raised at the same place.
  return theirs[0].source == stack_trace_[0].source &&
         theirs[0].line_number == stack_trace_[0].line_number &&
         theirs[0].column_number == stack_trace_[0].column_number;
}

}  // namespace extensions
