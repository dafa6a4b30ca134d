#pragma once
// The program's number type. The reference build uses the x87 80-bit
// extended real; table files encode it explicitly (files/real80).

namespace platform {

using Real = long double;

}  // namespace platform
