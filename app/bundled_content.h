#pragma once

// The content folder of the source tree this program was built from: the default of every command
// that loads content. Only its own file knows the path, so a move of the tree rebuilds one file.
class BundledContent {
public:
    static const char* folder();
};
