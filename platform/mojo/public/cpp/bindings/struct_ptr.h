// Records of page interfaces are held by owning pointers; a null pointer
// is a missing record (allowed only where the field is nullable).
#ifndef MOJO_PUBLIC_CPP_BINDINGS_STRUCT_PTR_H_
#define MOJO_PUBLIC_CPP_BINDINGS_STRUCT_PTR_H_

#include <memory>

namespace mojo {

template <typename S>
using StructPtr = std::unique_ptr<S>;

}  // namespace mojo

#endif  // MOJO_PUBLIC_CPP_BINDINGS_STRUCT_PTR_H_
