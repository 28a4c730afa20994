/*
 * Turns an errno value into a result code: the errors named in the switch get a chosen code, the
 * others their low 16 bits under 0x80070000.
 */
#include "Platform/Runtime/IoError.h"

#include <cerrno>

namespace System::IO {

namespace {
std::int32_t Code(std::uint32_t value) { return static_cast<std::int32_t>(value); }
}  // namespace

std::int32_t HResultFromErrno(int error) {
  switch (error) {
    case 0: return Code(0x80070000u);
    case EACCES:
    case EPERM: return Code(0x80070005u);
    case ENOSPC: return Code(0x80070070u);
    case EDQUOT: return Code(0x80070027u);
    case ENOMEM: return Code(0x8007000Eu);
    case EBUSY:
    case ETXTBSY: return Code(0x80070020u);
    // EIO is 5 on Linux, so the default branch would turn it into 0x80070005, the code EACCES
    // gets.
    case EIO: return Code(0x8007045Du);
    case EFAULT: return Code(0x800701E7u);
    case EPIPE: return Code(0x8007006Du);
    case ENOTEMPTY: return Code(0x80070091u);
    case EHOSTDOWN: return Code(0x800704E8u);
    default: return Code(0x80070000u | static_cast<std::uint32_t>(error & 0xFFFF));
  }
}

}  // namespace System::IO
