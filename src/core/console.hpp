#pragma once
#include <istream>
#include <ostream>

// The developer console: one command per line, answers on the output.
//   ": <condition>"  evaluates a condition text once ("   = true" / "   = false")
//   "inv clear"      empties every inventory slot
// Every command runs under GameStateLock::ConsoleCommand, so it never meets a
// game frame working on currentSave. Returns when the input ends or fails
// (a closed or unconnected standard input): the console then stops for good.
void runConsole(std::istream& in, std::ostream& out);

// The console on the process's standard input and output (the console thread's body).
void runConsole();

// Called once the game has ended, before main returns: waits for a command
// under way, then lets no further command run for the rest of the process.
void endConsole();
