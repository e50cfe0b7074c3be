#include <iostream>

#include "command_line.h"

int main(int argc, char** argv) {
    return CommandLine::run(argc, argv, std::cout, std::cerr, true);
}
