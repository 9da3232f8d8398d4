#pragma once
// A small built-in level built in code: a cellar room with brick, wood,
// plaster and stone, flickering lamps, a door, a chest and props, a camera
// with its flashlight, and a title over it. The game shows it when no scene
// files can be loaded; the renderer's benchmark and tests draw it.

namespace gloam {
class GameObject;
class World;

struct SampleRoomOptions {
    bool title = true;  // the on-screen title and hint
    int props = 24;     // crates and barrels along the walls
    const char* hint = "No scene files were found; this is the built-in room.";
};

// Builds the room into the world; returns the camera object.
GameObject& BuildSampleRoom(World& world, SampleRoomOptions options = {});

// Loads the scene the game starts in. When it cannot be loaded the built-in
// room stands in, so the window never opens onto nothing, and the problems
// the load met are shown over it. False when the room stands in.
bool LoadStartScene(World& world, int buildIndex);

}  // namespace gloam
