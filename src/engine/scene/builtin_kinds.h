#pragma once
// Registration of the engine's own component kinds, split by concern.

namespace gloam {

void RegisterBuiltinComponents();
void RegisterAnimationKinds();  // clip players and animators
void RegisterAudioKinds();      // sound sources
void RegisterUiKinds();         // canvases, elements, images, texts, buttons, sliders

}  // namespace gloam
