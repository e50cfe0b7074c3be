#pragma once

#include <filesystem>
#include <optional>
#include <string>

// What `finwhirl run` (and `play`) was asked to do.
struct RunOptions {
    std::string scene;  // scene name or scene file; empty: the launch scene (build index 0)
    std::optional<int> level;  // start at this level number instead, as the game's selects start it
    std::filesystem::path contentDir;
    std::optional<std::filesystem::path> dataDir;  // none: the user's data folder
    float fps = 60.0f;
    std::optional<double> seconds;  // none: until the drivers are done (or 60 s without one)
    std::optional<std::filesystem::path> scriptFile;
    std::optional<std::string> trace;  // a file, or "-" for standard output
    std::optional<double> traceEvery;  // seconds of run between samples of the swimmers' motion
    bool autoplay = false;
    bool watch = false;  // reload the content when a file of it changes (see ContentWatch)
    double tapInterval = 0.12;
    bool botSwipes = true;  // the bot swipes when a swipe hint shows
    bool botPaced = false;  // the bot minds its stamina
    bool quiet = false;
    bool openLinks = false;  // hand store links and web addresses to the desktop opener
    bool sound = false;      // play the sounds on the sound device, following the clock (play without --mute)
    bool window = false;     // play in a window (`play`) rather than headless
    bool fullscreen = false;
    bool keepNoSettings = false;  // an empty settings store in memory (`shot` without --data-dir)
    std::optional<std::filesystem::path> shotFile;  // draw the last frame off-screen to this PNG
    int width = 1280;                               // of the window or the picture
    int height = 720;
    // The process exits after the run: the content library is left for the exit to give back, as
    // taking its documents and models apart costs a headless launch a good share of its run.
    bool processEnds = false;
};
