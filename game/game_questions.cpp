// The three questions of each year and the status line the player can call
// up at any of them.
#include <algorithm>
#include <limits>
#include <optional>

#include "game/compose_text.h"
#include "game/game.h"
#include "game/typed_number.h"
#include "platform/cp1252_literal.h"

namespace zb {
namespace {

constexpr uint8_t kGreen = 2;
constexpr uint8_t kWhite = 15;
// ShowStatus speaks this figure and the next as fixed text, so a new value has to be carried into
// its hints by hand.
constexpr int32_t kAcresPerPerson = 10;
constexpr int32_t kAcresPerAlmude = 2;

constexpr std::string_view kBluffHear = "Por favor, Senhor Barão! Não estou aqui para ouvir blefes."_cp;
constexpr std::string_view kBluffListen =
    "Por favor, Senhor Barão! Não estou aqui para escutar blefes."_cp;
constexpr std::string_view kYouOnlyHave = "Senhor Barão, mas vossa mercê tem apenas "_cp;

}  // namespace

// Asks until the answer parses as a number and returns it with its sign; the callers check the
// range and call again. An empty answer or a question mark shows the status first, any other
// unreadable text only beeps.
int32_t Game::AskNumber(std::string_view prompt) {
  for (;;) {
    io_.WriteSpoken(prompt);
    // The trimmed answer is a view into this string, which must outlive it.
    const std::string typed = io_.ReadLineSpoken();
    const std::string_view answer = TrimAnswer(typed);
    if (answer.empty() || answer == "?") {
      ShowStatus(answer == "?");
      io_.Beep();
      continue;
    }
    if (const std::optional<int32_t> number = ParseTypedNumber(answer)) return *number;
    io_.Beep();
  }
}

void Game::ShowStatus(bool withHints) {
  io_.SetTextColour(kGreen);
  if (withHints) {
    io_.WriteLineSpoken("Cada pessoa planta 10 alqueires."_cp);
    io_.WriteLineSpoken("Um almude semeia 2 alqueires."_cp);
    io_.WriteLineSpoken("Cada pessoa come 20 almudes."_cp);
  }
  io_.WriteLineSpoken(ComposeText("Agora: "_cp, state_.population, " de população, "_cp,
                                  state_.acres, " alqueires, "_cp, state_.stock,
                                  " almudes."_cp));
  io_.SetTextColour(kWhite);
}

// Draws a land price of 9 to 25 and settles the trade before the food question, so the later
// limits and the status line use the new land and store.
void Game::AskTrade() {
  io_.WritePlainLine("");
  io_.WriteLineSpoken("Senhor Barão:"_cp);
  state_.landPrice = static_cast<int32_t>(random_.NextRandom(17)) + 9;
  io_.WriteLineSpoken(ComposeText("A terra está sendo comercializada a "_cp, state_.landPrice,
                                  " almudes por alqueire."_cp));
  state_.acresBought = AskPurchase();
  // The sale is offered only when nothing was bought, so at most one of the two amounts is
  // nonzero.
  state_.acresSold = state_.acresBought == 0 ? AskSale() : 0;
  // A purchase never costs more than the store holds; a sale is taken in 64
  // bits and kept in range.
  const int64_t acresGained = int64_t{state_.acresBought} - state_.acresSold;
  // A sale makes the gain negative and the store grows: at price 10, selling 100 turns 1000
  // alqueires and 2800 almudes into 900 and 3800.
  state_.acres = static_cast<int32_t>(state_.acres + acresGained);
  state_.stock = static_cast<int32_t>(std::clamp<int64_t>(
      state_.stock - acresGained * state_.landPrice, 0, std::numeric_limits<int32_t>::max()));
}

int32_t Game::AskPurchase() {
  for (;;) {
    const int32_t acres = AskNumber("Quantos alqueires vossa mercê quer comprar? "_cp);
    if (acres < 0) {
      io_.WriteLineSpoken(kBluffListen);
    } else if (int64_t{state_.landPrice} * acres > state_.stock) {
      // Rounded down to whole alqueires: 2800 almudes at price 17 buy 164 for 2788, as 165 would
      // cost 2805.
      io_.WriteLineSpoken(ComposeText("Vossa mercê pode comprar no máximo "_cp,
                                      state_.stock / state_.landPrice, " alqueires."_cp));
    } else {
      return acres;
    }
  }
}

int32_t Game::AskSale() {
  for (;;) {
    const int32_t acres = AskNumber("Quantos alqueires vossa mercê quer vender? "_cp);
    if (acres < 0) {
      io_.WriteLineSpoken(kBluffHear);
    } else if (acres > state_.acres) {
      io_.WriteLineSpoken(ComposeText(kYouOnlyHave, state_.acres, " alqueires."_cp));
    } else {
      return acres;
    }
  }
}

// Returns false for 0, on which RunGame ends the game in revolution. Too little food is accepted:
// 1000 almudes feed 50 people, and ComputeYear counts the others as deaths. With an empty store
// only 0 gets past the checks.
bool Game::AskFood() {
  for (;;) {
    const int32_t food = AskNumber("Quantos almudes reservo para alimentar o povo: "_cp);
    state_.foodGiven = food;
    if (food < 0) {
      io_.WriteLineSpoken(kBluffHear);
    } else if (food == 0) {
      return false;
    } else if (food > state_.stock) {
      io_.WriteLineSpoken(ComposeText(kYouOnlyHave, state_.stock, " almudes estocadas."_cp));
    } else {
      state_.stock -= food;
      return true;
    }
  }
}

void Game::AskSowing() {
  if (state_.stock <= 1) {
    // ComputeYear reads this field, so last year's sowing must not remain when the question is
    // skipped.
    state_.acresSown = 0;
    io_.WriteSpoken("Senhor Barão, vossa mercê não tem mais grãos para semear!!!"_cp);
    return;
  }
  // One almude sows two alqueires, and one almude must stay in store.
  const int64_t seedLimit = (int64_t{state_.stock} - 1) * kAcresPerAlmude;
  for (;;) {
    const int32_t acres = AskNumber("Quantos alqueires vossa mercê deseja semear? "_cp);
    state_.acresSown = acres;
    if (acres < 0) {
      io_.WriteLineSpoken(kBluffHear);
    } else if (acres > state_.acres) {
      io_.WriteLineSpoken(ComposeText(kYouOnlyHave, state_.acres, " alqueires."_cp));
    } else if (int64_t{acres} > int64_t{state_.population} * kAcresPerPerson) {
      io_.WriteLineSpoken(ComposeText(kYouOnlyHave, state_.population, " pessoas."_cp));
    } else if (acres > seedLimit) {
      io_.WriteLineSpoken(ComposeText(kYouOnlyHave, state_.stock, " almudes estocadas."_cp));
      io_.WriteLineSpoken(ComposeText("Vossa mercê pode semear apenas "_cp, seedLimit,
                                      " alqueires."_cp));
    } else {
      break;
    }
  }
  // An odd alqueire costs nothing: 7 take 3 almudes. A store of 800 allows 1598, which take 799
  // and leave 1.
  state_.stock -= state_.acresSown / kAcresPerAlmude;
}

}  // namespace zb
