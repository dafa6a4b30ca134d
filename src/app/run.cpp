#include "app/run.h"

#include <cstdio>

namespace app {

int Main(int argc, char** argv) {
  std::puts("KALDIMO: not assembled yet");
  return 0;
}

}  // namespace app
