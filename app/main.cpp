#include "app/Cli.h"

#include <csignal>
#include <iostream>

int main(int argc, char** argv) {
#ifdef SIGXFSZ
    // A write past the file-size limit (ulimit -f) then fails with EFBIG, which the store
    // reports as a full disk while play goes on, instead of the signal ending the game.
    std::signal(SIGXFSZ, SIG_IGN);
#endif
    return app::runCli(argc, argv, std::cin, std::cout, std::cerr);
}
