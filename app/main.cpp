/*
 * Hands the arguments and standard streams to runCli, returning its result.
 */
#include "app/Cli.h"

#include <iostream>

int main(int argc, char** argv) {
    return app::runCli(argc, argv, std::cin, std::cout, std::cerr);
}
