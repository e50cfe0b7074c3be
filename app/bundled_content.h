#pragma once

#include <string>

// The content folder every command that loads content starts from, looked up when the program runs so
// a build can be moved or packed with its content (the browser build finds it at /content):
// FINWHIRL_CONTENT when set, else "content" beside the program, else "content" beside the program's
// folder (a build folder of the checkout), else the checkout this program was built from. Only this
// file knows that path, so a move of the tree rebuilds one file.
class BundledContent {
public:
    static std::string folder();
};
