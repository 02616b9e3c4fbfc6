// tessaro-tool: the makers' command line. Each command lives in its own source file.
#include <cstdio>
#include <string>

#include "tools/tessaro-tool/Commands.h"

namespace {

// One row of the command table: main matches `name` exactly, and what `run` returns becomes the
// exit code.
struct Command {
    const char* name;
    const char* usage;
    int (*run)(const tool::Arguments&);
};

// Both the lookup and the usage listing walk this table, so a new row makes a command callable and
// listed. The usage texts leave out the program's name because usage() prints it in front.
const Command kCommands[] = {
    {"pack", "pack FILE [--digest] [--out DIR]", tool::runPack},
    {"unpack", "unpack FILE.pack [--out PATH]", tool::runUnpack},
    {"digest", "digest NAME", tool::runDigest},
    {"map-dump", "map-dump FILE", tool::runMapDump},
    {"sim", "sim LAYOUT [--mode 1..4] [--move x1,y1:x2,y2]... [--refill c,c,...] [--seed N]",
     tool::runSim},
    {"level", "level FILE...", tool::runLevel},
    {"playtest",
     "playtest MAP... [--games N] [--seed S] [--player basic|greedy] | playtest --mode 2|3|4 "
     "[--player basic|greedy] "
     "[--think S] [--games N] [--seed S]",
     tool::runPlaytest},
    {"save-dump", "save-dump [--data DIR]", tool::runSaveDump},
    {"render", "render MAP -o PICTURE [--seed S]", tool::runRender},
};

// Returns kBadUse so that main can pass the refusal straight on.
int usage() {
    std::fprintf(stderr, "usage: tessaro-tool COMMAND ...\n");
    for (const Command& command : kCommands) {
        std::fprintf(stderr, "  tessaro-tool %s\n", command.usage);
    }
    return tool::kBadUse;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        return usage();
    }
    const std::string name = argv[1];
    for (const Command& command : kCommands) {
        if (name == command.name) {
            // The command gets only the words after its own name: "tessaro-tool digest NAME" has
            // argc 3, so the range holds just NAME.
            return command.run(tool::Arguments(argv + 2, argv + argc));
        }
    }
    std::fprintf(stderr, "tessaro-tool: unknown command '%s'\n", name.c_str());
    return usage();
}
