// The room checks of the line writer, live in the test builds: a piece that
// writes past the room it claims, a line given more pieces than its room
// holds, and a reservation past the writer's bound stop the program instead
// of writing past the reserved room.
#include <gtest/gtest.h>

#include <cstring>

#include "report/forms.h"
#include "string_sink.h"

namespace quorbel::testing {
namespace {

// A piece that claims one byte of room and writes two.
struct Overlong {};

template <typename Line>
constexpr void TextOf(Line& line, Overlong) {
  line.Piece(1, [](char* out) {
    std::memcpy(out, "ab", 2);
    return out + 2;
  });
}

// The checks below skip where they are off: the build option must reach
// the line writer, or they would skip in every build.
TEST(OutputLine, RoomChecksAreLiveWhereTheBuildAsksForThem) {
  EXPECT_EQ(kRoomChecks, QUORBEL_ROOM_CHECKS_ASKED != 0);
}

TEST(OutputLineDeathTest, PiecePastItsRoomStops) {
  if (!kRoomChecks) GTEST_SKIP() << "the room checks are off in this build";
  StringSink sink;
  Output output(sink);
  EXPECT_DEATH(WriteLine(output, "<b>", Overlong{}, "</b>"), "room");
}

TEST(OutputLineDeathTest, OnePieceMoreThanTheRoomStopsWhateverItsText) {
  if (!kRoomChecks) GTEST_SKIP() << "the room checks are off in this build";
  StringSink sink;
  Output output(sink);
  // Two short numbers, each claiming the full room of a hexadecimal word.
  EXPECT_DEATH(
      {
        Output::Line<kTextRoom<Hex>> line(output);
        Put(line, Hex{1}, Hex{2});
      },
      "claim more than the room");
  // A literal of one byte past the room.
  EXPECT_DEATH(
      {
        Output::Line<kTextRoom<Hex>> line(output);
        Put(line, Hex{1}, " ");
      },
      "claim more than the room");
}

TEST(OutputLineDeathTest, ReservationPastTheBoundStops) {
  if (!kRoomChecks) GTEST_SKIP() << "the room checks are off in this build";
  StringSink sink;
  Output output(sink);
  EXPECT_DEATH(output.Reserve(Output::kMaxReserve + 1), "kMaxReserve");
}

}  // namespace
}  // namespace quorbel::testing
