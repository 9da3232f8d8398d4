#pragma once
// Game time. The time scale multiplies it: at 0 no physics step runs, waits
// and animations stand still and the frame duration reads 0.

namespace gloam {

// Scaled duration of the current frame, in seconds.
float FrameDuration();
// Unscaled duration of the current frame, in seconds.
float RealFrameDuration();
float TimeScale();
void SetTimeScale(float scale);
// Game time since the engine started, in seconds.
double GameTime();
// Number of frames run so far.
long FrameCount();
// Fixed physics step, in seconds of game time.
constexpr float kPhysicsStep = 0.02f;

}  // namespace gloam
