#pragma once
// The runtime's 32-bit result codes (HResult) of system error numbers: 0x80070000 | the
// Windows error number the failure stands for. Disk full is 0x80070070 (or 0x80070027 for a
// quota), access denied 0x80070005, out of memory 0x8007000E, a sharing violation 0x80070020.
// System numbers that would read as one of those codes get the code of their own meaning, so
// a real I/O error is never taken for "disk full" or "access denied".

#include <cstdint>

namespace System::IO {

std::int32_t HResultFromErrno(int error);

}  // namespace System::IO
