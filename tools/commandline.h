// The command line read by CLI11, which throws what it finds wrong: the one
// place where a tool built without exceptions catches anything. The options
// are declared where the tool's own code is (compiled with exceptions too,
// since CLI11's templates throw), and only read here.
#pragma once

namespace CLI {
class App;
}

constexpr int COMMAND_LINE_READ = -1;

// Reads argv into app's options: COMMAND_LINE_READ, or the status to end
// with once CLI11 wrote the help, the version (0) or what is wrong (2).
int readCommandLine(CLI::App& app, int argc, char** argv);
