#ifndef COMPONENTS_KEYED_SERVICE_CORE_SERVICE_ACCESS_TYPE_H_
#define COMPONENTS_KEYED_SERVICE_CORE_SERVICE_ACCESS_TYPE_H_

// Whether a caller acts on the user's explicit request (and may then reach a
// service an off-the-record profile would not implicitly use).
enum class ServiceAccessType {
  EXPLICIT_ACCESS,
  IMPLICIT_ACCESS,
};

#endif  // COMPONENTS_KEYED_SERVICE_CORE_SERVICE_ACCESS_TYPE_H_
