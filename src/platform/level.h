#pragma once
// Scenes by build index.

namespace gloam {

struct SceneInfo {
    int buildIndex = -1;
};

SceneInfo ActiveScene();
// Loads the scene with this build index at the end of the frame.
void LoadScene(int buildIndex);

}  // namespace gloam
