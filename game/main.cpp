// valdorim: the spoken land-management game. "R" or "r" as the first game
// argument seeds the dice from the clock; "--terminal" draws in the terminal.
#include "game/application.h"
#include "platform/termination_signals.h"

int main(int argc, char** argv) {
  // Before anything else: a signal during a slow start ends the program.
  zb::InstallTerminationHandling();
  const zb::CommandLine commandLine = zb::CommandLine::Parse(argc, argv);
  zb::Application application(zb::CreateDefaultPlatform(commandLine.preferTerminal),
                              zb::Paths::FromEnvironment(), commandLine.gameArguments);
  return application.Run();
}
