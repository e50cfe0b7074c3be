#pragma once

// Fixed identifiers of the game that the menus and pop-ups use.
class ids {
public:
    static constexpr const char* PACKAGE_NAME = "com.quillmoth.finwhirl";
    static constexpr const char* GAME_FULLNAME = "Finwhirl";
    static constexpr const char* MORE_APPS_URL = "market://search?q=pub: Quillmoth";
};
