#pragma once
// CameraMoves: the game camera's moves between its views: the start view over a level (placed at
// once for the first level, a 1.5 s move to each next one), the play view behind the character
// the user steers (with the follow component taking over when it arrives), the close-up on the
// seeker during a seek-mode countdown, and letting go of the character when a play ends.
#include <functional>

#include "engine/core/math.h"
#include "engine/core/object.h"

namespace hideout {

class Camera;
class CameraFollowPlayer;
class Character;

class CameraMoves {
public:
    // --- Set in the layout ---
    Ref<Camera> camera;              // carries a CameraFollowPlayer
    float startDistance = 30.0f;     // [units] from the level's centre, start view
    float startAngle = 45.0f;        // [degrees] pitch of the start view
    float playDistance = 20.0f;      // [units] behind the player's character
    float playAngle = 70.0f;         // [degrees] pitch during play
    float startDistanceSeek = 7.0f;  // [units] close-up on the seeker, seek-mode countdown

    // The start view over a level centred on `centre`: where the camera goes.
    vec3 StartPosition(vec3 centre) const;
    quat StartRotation() const;
    // Puts the camera on the start view at once.
    void JumpToStart(vec3 centre);
    // Moves the camera to the start view over `seconds`, then calls `arrived` (at once without a
    // camera).
    void MoveToStart(vec3 centre, float seconds, std::function<void()> arrived);
    // Hide mode: the play view behind `player`, followed from the moment the camera arrives.
    void FollowPlayer(Character& player);
    // Seek mode, during the countdown: the close-up on `seeker`, followed from then on once
    // FollowSeeker lets the follow component take over.
    void CloseUpOnSeeker(Character& seeker);
    // Seek mode, at the countdown's end: from the close-up to the play view behind `seeker`,
    // then `arrived`.
    void FollowSeeker(Character& seeker, std::function<void()> arrived);
    // A play ends: the camera stays where it is.
    void StopFollowing();

private:
    CameraFollowPlayer* Follow() const;
    // Where the play view sits relative to the steered character.
    vec3 PlayOffset() const;
};

}  // namespace hideout
