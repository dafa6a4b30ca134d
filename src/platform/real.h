#pragma once
// The program's number type, chosen at build time: the x87 80-bit extended
// real in the reference build, the 6-byte software real when KALDIMO_REAL48
// is defined (the kaldimo6 program). Table files encode either explicitly.
#ifdef KALDIMO_REAL48
#include "platform/real48.h"
#endif

namespace platform {

#ifdef KALDIMO_REAL48
using Real = Real48;
#else
using Real = long double;
#endif

}  // namespace platform
