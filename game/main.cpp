// valdorim: the spoken land-management game. "R" or "r" as the first game
// argument seeds the dice from the clock; "--terminal" draws in the terminal.
#include "game/application.h"
#include "platform/configuration.h"
#include "platform/layout.h"
#include "platform/termination_signals.h"

int main(int argc, char** argv) {
  // Before anything else: a signal during a slow start ends the program.
  zb::InstallTerminationHandling();
  const zb::CommandLine commandLine = zb::CommandLine::Parse(argc, argv);
  // The program never runs with part of its files: a missing or damaged
  // data folder, window module or MBROLA library stops it here.
  const std::optional<zb::Layout> layout = zb::LayoutForMain("valdorim", true, true);
  if (!layout) return zb::kMissingFilesExitCode;
  zb::Application application(
      zb::CreateDefaultPlatform(commandLine.preferTerminal, layout->windowModule),
      zb::Configuration::FromEnvironment(*layout, zb::Paths::FromEnvironment(*layout)), *layout,
      commandLine.gameArguments);
  return application.Run();
}
