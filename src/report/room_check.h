// The room checks of the line writer: live in builds that define
// QUORBEL_ROOM_CHECKS (the test builds), compiled away elsewhere. A failed
// check names itself on the error stream and stops the program before the
// line is kept, so that nothing past the reserved room reaches the report.
#pragma once

#include <cstdio>
#include <cstdlib>

#ifndef QUORBEL_ROOM_CHECKS
#define QUORBEL_ROOM_CHECKS 0
#endif

namespace quorbel {

inline constexpr bool kRoomChecks = QUORBEL_ROOM_CHECKS != 0;

// Stops the program unless `holds`; `what` says which check failed.
inline void CheckRoom(bool holds, const char* what) {
  if (holds) return;
  std::fprintf(stderr, "Room check failed: %s\n", what);
  std::abort();
}

}  // namespace quorbel
