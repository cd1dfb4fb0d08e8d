// An error an extension ran into: a problem with its manifest, found as it
// was loaded, or one its scripts raised while running, with where it
// happened. The error console keeps them per extension.
#ifndef EXTENSIONS_BROWSER_EXTENSION_ERROR_H_
#define EXTENSIONS_BROWSER_EXTENSION_ERROR_H_

#include <cstddef>
#include <string>
#include <vector>

#include "extensions/common/extension.h"

namespace extensions {

// One frame of a script's stack: the file's URL, the line and column
// (1-based) and the function.
struct StackFrame {
  std::u16string source;
  size_t line_number = 0;
  size_t column_number = 0;
  std::u16string function;
};
using StackTrace = std::vector<StackFrame>;

class ExtensionError {
 public:
  enum class Type {
    kManifestError = 0,
    kRuntimeError = 1,
  };
  // Bits of the kinds of errors an extension's reporting takes.
  static constexpr int kAllTypesMask = (1 << 0) | (1 << 1);

  ExtensionError(const ExtensionError&) = delete;
  ExtensionError& operator=(const ExtensionError&) = delete;
  virtual ~ExtensionError();

  Type type() const { return type_; }
  const ExtensionId& extension_id() const { return extension_id_; }
  const std::u16string& message() const { return message_; }
  // Where it came from: the manifest file, or the script's URL.
  const std::u16string& source() const { return source_; }
  size_t occurrences() const { return occurrences_; }
  void set_occurrences(size_t occurrences) { occurrences_ = occurrences; }

  // Whether `other` is the same error again (kind, extension, message,
  // source and what the kind adds).
  virtual bool IsEqual(const ExtensionError& other) const;

 protected:
  ExtensionError(Type type,
                 const ExtensionId& extension_id,
                 const std::u16string& message,
                 const std::u16string& source);

 private:
  const Type type_;
  const ExtensionId extension_id_;
  const std::u16string message_;
  const std::u16string source_;
  size_t occurrences_ = 1;
};

// A manifest key the extension got wrong.
class ManifestError : public ExtensionError {
 public:
  ManifestError(const ExtensionId& extension_id,
                const std::u16string& message,
                const std::u16string& manifest_key);
  ~ManifestError() override;

  const std::u16string& manifest_key() const { return manifest_key_; }
  bool IsEqual(const ExtensionError& other) const override;

 private:
  const std::u16string manifest_key_;
};

// An error one of the extension's scripts raised, with its stack (first
// frame innermost), which may be empty.
class RuntimeError : public ExtensionError {
 public:
  RuntimeError(const ExtensionId& extension_id,
               const std::u16string& message,
               const std::u16string& source,
               StackTrace stack_trace);
  ~RuntimeError() override;

  const StackTrace& stack_trace() const { return stack_trace_; }
  bool IsEqual(const ExtensionError& other) const override;

 private:
  const StackTrace stack_trace_;
};

}  // namespace extensions

#endif  // EXTENSIONS_BROWSER_EXTENSION_ERROR_H_
