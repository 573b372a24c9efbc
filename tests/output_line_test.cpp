// The checks of the line writer in builds with assertions live: a piece that
// writes past the room it claims, and a reservation past the writer's
// bound, stop the program instead of writing past the reserved room.
#include <gtest/gtest.h>

#include <cstring>

#include "report/forms.h"
#include "string_sink.h"

namespace quorbel::testing {
namespace {

// A piece that claims one byte of room and writes three.
struct Overlong {};

template <typename Line>
constexpr void TextOf(Line& line, Overlong) {
  line.Piece(1, [](char* out) {
    std::memcpy(out, "abc", 3);
    return out + 3;
  });
}

#ifdef NDEBUG
constexpr bool kAssertionsLive = false;
#else
constexpr bool kAssertionsLive = true;
#endif

TEST(OutputLineDeathTest, PiecePastItsRoomStops) {
  if (!kAssertionsLive) GTEST_SKIP() << "assertions are off in this build";
  StringSink sink;
  Output output(sink);
  EXPECT_DEATH(WriteLine(output, "<b>", Overlong{}, "</b>"), "room");
}

TEST(OutputLineDeathTest, ReservationPastTheBoundStops) {
  if (!kAssertionsLive) GTEST_SKIP() << "assertions are off in this build";
  StringSink sink;
  Output output(sink);
  EXPECT_DEATH(output.Reserve(Output::kMaxReserve + 1), "kMaxReserve");
}

}  // namespace
}  // namespace quorbel::testing
