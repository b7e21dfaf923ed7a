// Writes the manual page heartbox.6 from the program's option table.
//   make_manpage OUT_FILE
#include <cstdio>
#include <fstream>

#include "app/options.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_manpage OUT_FILE\n");
        return 2;
    }
    std::ofstream out(argv[1], std::ios::binary);
    out << app::manPage(HB_VERSION);
    if (!out) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
