/*
 * Prepares the camera and the menu on entry, then waits for one of two buttons to choose the play.
 * A click handler starts the camera's zoom and switches state, and Dispose hides the menu and
 * drops the subscriptions by the tokens kept from Initialize.
 */
#include "game/alternative/states/game_menu_state.h"

#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/alternative/level/camera_follower.h"
#include "game/alternative/states/game_play_hide_state.h"
#include "game/alternative/states/game_play_seek_state.h"
#include "game/alternative/ui/game_hud.h"
#include "game/alternative/ui/menu_hud.h"

namespace hideout::alt {

void GameMenuState::Initialize() {
    GameView* view = _gameView.Get();
    if (!view || !_gameConfig) {
        Log::Error("GameMenuState: the game view or the configuration is missing; no menu is shown");
        return;
    }
    if (CameraFollower* camera = view->cameraFollower.Get()) {
        camera->ResetToDefaultPosition();
        camera->ZoomTo(_gameConfig->GetValue(GameParam::CameraMenuZoom), 0.0f);
    }
    // The in-play display stays hidden here until BaseGamePlayState::Initialize shows it again.
    if (GameHud* hud = view->gameHud.Get()) hud->Hide();
    MenuHud* menu = view->menuHud.Get();
    if (!menu) return;
    menu->Show();
    // The handlers capture this state by raw pointer, so they must be unsubscribed before it goes;
    // the tokens are kept for that.
    if (Button* hide = menu->btnHide.Get()) hideToken_ = hide->onClick.Subscribe([this] { OnBtnHideClicked(); });
    if (Button* seek = menu->btnSeek.Get()) seekToken_ = seek->onClick.Subscribe([this] { OnBtnSeekClicked(); });
    if (Text* name = menu->txtLevelName.Get()) {
        const Scene* level = World::Current().GetSceneAt(1);
        // Without a second scene the label is blanked, so it does not keep an earlier level's
        // name.
        name->text = level ? level->name : std::string();
    }
}

void GameMenuState::OnBtnHideClicked() {
    auto manager = _gameStateManager.lock();
    // Checked before the zoom, so the camera does not move off when no play can follow.
    if (!manager || !_gameConfig) return;
    if (GameView* view = _gameView.Get())
        if (CameraFollower* camera = view->cameraFollower.Get())
            camera->ZoomTo(_gameConfig->GetValue(GameParam::CameraGameZoom), 1.0f);
    manager->SwitchToState<GamePlayHideState>();
}

void GameMenuState::OnBtnSeekClicked() {
    auto manager = _gameStateManager.lock();
    if (!manager || !_gameConfig) return;
    // This is the view for the start delay; GamePlaySeekState zooms on to the game view when the
    // player takes control.
    if (GameView* view = _gameView.Get())
        if (CameraFollower* camera = view->cameraFollower.Get())
            camera->ZoomTo(_gameConfig->GetValue(GameParam::CameraSeekZoom), 1.0f);
    manager->SwitchToState<GamePlaySeekState>();
}

void GameMenuState::Dispose() {
    MenuHud* menu = _gameView ? _gameView->menuHud.Get() : nullptr;
    if (!menu) return;
    menu->Hide();
    if (Button* hide = menu->btnHide.Get()) hide->onClick.Unsubscribe(hideToken_);
    if (Button* seek = menu->btnSeek.Get()) seek->onClick.Unsubscribe(seekToken_);
    hideToken_ = seekToken_ = 0;
}

}  // namespace hideout::alt
