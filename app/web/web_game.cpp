/*
 * Builds the game part by part, then runs it one browser frame at a time. start() returns a game
 * only if content, session and window all came up; a failure drops the half-built one. After that
 * frame() adds up the time it takes, which meanFrameMilliseconds() averages and clears, and
 * setHidden() holds both frames and sound.
 */
#include "web_game.h"

#include <emscripten.h>

#include "game_session.h"
#include "game_types.h"
#include "page_probe.h"
#include "platform/audio/audio_system.h"
#include "platform/audio/mixer_output.h"
#include "platform/content/content_error.h"
#include "platform/content/content_library.h"
#include "platform/settings/settings_store.h"
#include "window_play.h"

namespace {

constexpr float kFramesPerSecond = 60.0f;  // the fixed frame of headless runs; the page's frames are measured

}  // namespace

std::unique_ptr<WebGame> WebGame::start(const std::filesystem::path& contentFolder, std::ostream& err) {
    std::unique_ptr<WebGame> game(new WebGame());
    try {
        game->content_ = fw::ContentLibrary::load(contentFolder, gameTypes());
        auto settings = fw::SettingsStore::open(fw::SettingsStore::defaultDataDir() / fw::SettingsStore::kFileName);
        if (const std::string problem = game->mixer_.open(); problem.empty()) {
            game->sound_ = std::make_unique<fw::MixerOutput>(
                game->mixer_, contentFolder, [&err](const std::string& failure) { err << failure << '\n'; });
        } else {
            err << "no sound (" << problem << "), playing without sound\n";
        }
        game->session_ = std::make_unique<GameSession>(*game->content_, std::move(settings), kFramesPerSecond);
        // Null when the mixer did not open. The session gets a bare pointer, and since session_ is
        // declared after sound_ it is destroyed first.
        game->session_->world().audio().setOutput(game->sound_.get());
        game->session_->world().application().launchExternalOpener = true;
        game->window_ = std::make_unique<WindowPlay>(fw::Window::Settings{}, contentFolder);
        if (const auto problem = game->session_->enter("")) {
            err << *problem << '\n';
            return nullptr;
        }
    } catch (const fw::ContentError& error) {
        err << "the content cannot be loaded:\n";
        for (const fw::ContentFault& fault : error.faults()) err << "  " << fault.text() << '\n';
        return nullptr;
    } catch (const std::exception& failure) {
        err << failure.what() << '\n';
        return nullptr;
    }
    return game;
}

// Defined here, where the types the header only forward-declares are complete, as unique_ptr needs
// to delete them.
WebGame::~WebGame() = default;

void WebGame::frame() {
    if (hidden_) return;
    const double start = emscripten_get_now();
    window_->frame(*session_);
    frameMilliseconds_ += emscripten_get_now() - start;
    ++framesTimed_;
}

void WebGame::setHidden(bool hidden) {
    hidden_ = hidden;
    mixer_.setPaused(hidden);
}

const std::string& WebGame::describePage() {
    // Kept in a member so that the returned reference, and the C string main.cpp hands to the
    // page, stay valid until the next call.
    page_ = ::describePage(session_->world(), glm::vec2(window_->window().size()));
    return page_;
}

int WebGame::setting(const std::string& key, int fallback) {
    return session_->world().settings().getInt(key, fallback);
}

double WebGame::meanFrameMilliseconds() {
    // Three frames totalling 12 ms give 4; a second call before another frame gives 0 instead of
    // dividing by zero.
    const double mean = framesTimed_ > 0 ? frameMilliseconds_ / static_cast<double>(framesTimed_) : 0.0;
    frameMilliseconds_ = 0.0;
    framesTimed_ = 0;
    return mean;
}
