#pragma once
// A game wired to a recording GameIo, its own generator and a fixed clock,
// with its log in a fresh temporary folder.
#include <string>
#include <vector>

#include "game/game.h"
#include "tests/game/recording_game_io.h"
#include "tests/support/temp_folder.h"

namespace zb::test {

struct GameFixture {
  explicit GameFixture(std::vector<std::string> arguments = {})
      : game(io, random, clock, std::move(arguments), folder.File("tarsimel.log")) {
    ResetGameState(game.state());
  }

  RecordingGameIo io;
  RandomGenerator random;
  FixedClock clock;
  TempFolder folder;
  Game game;
};

}  // namespace zb::test
