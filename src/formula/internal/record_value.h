#pragma once
// The value field of a number or formula record read and written in place.
// Records are packed, so the value sits at offset 2; the x87 load and
// store of an extended real need no alignment, and going through them
// directly spares the replay a copy through a temporary (whose two partial
// stores the processor cannot forward to the 10-byte load that follows).
// Under AddressSanitizer, which checks a long double access as 16 bytes,
// the plain copy of the record's accessors is used, as it is for the 6-byte
// real, whose record form is its own byte codec.
//
// Internal to the formula layer: only its own sources and tests include it
// (the build defines KALDIMO_LAYER_FORMULA for them alone).
#ifndef KALDIMO_LAYER_FORMULA
#error "formula/internal/ is for the formula layer's own sources and tests"
#endif

#include <cstring>

#include "platform/real.h"
#include "platform/variant.h"
#include "sheet/cell_record.h"

#if defined(KALDIMO_REAL48) || defined(__SANITIZE_ADDRESS__)
#define KALDIMO_RECORD_VALUE_COPY 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KALDIMO_RECORD_VALUE_COPY 1
#endif
#endif

namespace formula {

#if !defined(KALDIMO_RECORD_VALUE_COPY) && (defined(__GNUC__) || defined(__clang__))
// An extended real at any address (a GNU attribute, as GCC and Clang have).
typedef platform::Real UnalignedReal __attribute__((aligned(1), may_alias));

inline platform::Real LoadValue(const sheet::CellRecord* rec) {
  return *reinterpret_cast<const UnalignedReal*>(rec->Bytes() + sheet::CellRecord::kValueOffset);
}
inline void StoreValue(sheet::CellRecord* rec, platform::Real v) {
  *reinterpret_cast<UnalignedReal*>(rec->Bytes() + sheet::CellRecord::kValueOffset) = v;
}
// The value at `v` into the record as the ten bytes it is: a copy through
// the integer registers, where a load and a store of an extended real would
// each cost several operations of the floating-point unit (the bytes are
// the same for every value an operation or a conversion yields).
inline void CopyValue(sheet::CellRecord* rec, const platform::Real* v) {
  static_assert(platform::Variant::kValueSize == 10);
  std::memcpy(rec->Bytes() + sheet::CellRecord::kValueOffset, v, platform::Variant::kValueSize);
}
#else
inline platform::Real LoadValue(const sheet::CellRecord* rec) { return rec->Value(); }
inline void StoreValue(sheet::CellRecord* rec, platform::Real v) { rec->SetValue(v); }
inline void CopyValue(sheet::CellRecord* rec, const platform::Real* v) { rec->SetValue(*v); }
#endif

}  // namespace formula
