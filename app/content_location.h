#pragma once

#include <filesystem>

// Where the game finds its content when no --content is given, looked up when it starts rather than
// fixed when it is built, so a build can be moved or packed with its content: FINWHIRL_CONTENT when
// set, else "content" beside the program, else "content" beside the program's folder (a build folder
// in the checkout). A missing folder is reported by whoever reads it.
std::filesystem::path defaultContentFolder();
