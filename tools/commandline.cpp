// CLI11's parse, its errors turned into a status.
#include "tools/commandline.h"

#include <CLI/CLI.hpp>

namespace {
constexpr int EXIT_USAGE = 2;
}

int readCommandLine(CLI::App& app, int argc, char** argv) {
    try {
        app.parse(argc, argv);
    } catch (const CLI::Error& e) {
        return app.exit(e) == 0 ? 0 : EXIT_USAGE;
    }
    return COMMAND_LINE_READ;
}
