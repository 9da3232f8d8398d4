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
};

// Builds the room into the world; returns the camera object.
GameObject& BuildSampleRoom(World& world, SampleRoomOptions options = {});

}  // namespace gloam
