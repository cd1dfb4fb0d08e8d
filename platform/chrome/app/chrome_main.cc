// The framework's entry point.
#include "base/logging.h"

extern "C" __attribute__((visibility("default"))) int ChromeMain(
    int argc,
    const char** argv,
    const char* process_type) {
  LOG(INFO) << "Halvex starting";
  return 0;
}
