// Which clip or trigger name each script field's target must offer: the
// names the script classes play and set, by class and field.
#include "engine/scene/validate.h"

namespace gloam {

// Each row holds a script class, one of its fields, a flag and the name the field's target must
// offer. A class has one row per field, so BrickWall takes seven, and no pair of class and field
// occurs twice. The name depends on both: Hand needs "Hit" in BrickWall but "Scene" in
// DoorTeleport. Variants such as ItemFull and ItemFullEye have their own rows, as nothing in the
// table passes from one class to another, so a new variant needs its full set.
const std::vector<NameNeed>& NameNeeds() {
    // Built on the first call and kept until the program ends, so other static initializers can
    // use it whatever order they run in. Keep the spelling of the rows: BookShelfStatue and
    // BookshelfOpen differ in the case of one letter as well as in their ending. In these rows a
    // name always comes with the same flag, true for "Cheie" and false for "Scene".
    static const std::vector<NameNeed> k = {
        // Level flow and menus.
        {"NextLevel", "transition", true, "Stop"},
        {"MENUNEW", "Hand", false, "Hit"},
        {"MENUNEW", "transition", true, "Stop"},
        {"MenuButtons", "Hand", false, "Hit"},
        // Pickups and containers.
        {"TakeKey", "KeyBook", true, "Cheie"},
        {"TakeBook", "KeyBook", true, "Cheie"},
        {"TakeKeyEye", "Keys", true, "Cheie"},
        {"TakeEyeHand", "Key", true, "Cheie"},
        {"ItemFull", "Item", false, "Scene"},
        {"ItemFullEye", "Item", false, "Scene"},
        {"ItemFullEye", "Keys", true, "Cheie"},
        {"ItemEmpty", "Item", false, "Scene"},
        {"Wardrobe", "ghost", false, "Ghost"},
        {"Command", "SomeText", true, "Book"},
        // Doors, carpet, chests.
        {"OpenDoor", "CanvasKey", true, "Cheie"},
        {"OpenDoor", "Door", false, "Scene"},
        {"OpenDoorBack", "CanvasKey", true, "Cheie"},
        {"OpenDoorBack", "Door", false, "Scene"},
        {"OpenDoorEye", "CanvasKey", true, "Cheie"},
        {"OpenDoorEye", "Door", false, "Scene"},
        {"OpenDoorBackEye", "CanvasKey", true, "Cheie"},
        {"OpenDoorBackEye", "Door", false, "Scene"},
        {"Usa", "usa", false, "Scene"},
        {"Usa", "cheie", true, "Cheie"},
        {"Carpet", "CarpetAnim", false, "Scene"},
        {"Chest", "Cufar", false, "AOpen"},
        {"ChestFull", "Cufar", false, "AOpen"},
        // Walls, levers, dogs.
        {"BrickWall", "CanvasText", true, "Book"},
        {"BrickWall", "Brick1", false, "Scene"},
        {"BrickWall", "Brick2", false, "Scene"},
        {"BrickWall", "Brick3", false, "Scene"},
        {"BrickWall", "Brick4", false, "Scene"},
        {"BrickWall", "Brick5", false, "Scene"},
        {"BrickWall", "Hand", false, "Hit"},
        {"WoodWall", "CanvasText", true, "Book"},
        {"WoodWall", "Wood1", false, "Scene"},
        {"WoodWall", "Wood2", false, "Scene"},
        {"WoodWall", "Wood3", false, "Scene"},
        {"WoodWall", "Hand", false, "Hit"},
        {"Lever", "Levers", false, "Scene"},
        {"Lever", "Wardrobe", false, "Scene"},
        {"Lever", "SomeText", true, "Book"},
        {"LeverStatue", "Maner", false, "Scene"},
        {"LeverStatue", "Statue", false, "Scene"},
        {"Dog", "CanvasEyes", true, "Eyes"},
        {"DogHand", "CanvasEyes", true, "Eyes"},
        // Bookshelf portals and unlocks.
        {"BookShelfStatue", "CanvasBook", true, "Book"},
        {"BookShelfStatue", "Statue", false, "Scene"},
        {"BookShelfStatue", "Bookshelf", false, "Scene"},
        {"BookshelfOpen", "Door", false, "Scene"},
        {"BookshelfOpen", "Maner", false, "Scene"},
        {"BookshelfOpen", "CanvasBook", true, "Book"},
        {"Bookshelfanim", "Door", false, "Scene"},
        {"Bookshelfanim", "Maner", false, "Scene"},
        {"LVL5Bookshelf", "Door", false, "Scene"},
        {"LVL5Bookshelf", "Maner", false, "Scene"},
        {"LVL5Bookshelf", "CanvasBook", true, "Book"},
        {"UnlockLevel1", "Maner", false, "Scene"},
        // Teleport doors.
        {"DoorTeleport", "Hand", false, "Scene"},
        {"DoorLVL11", "Hand", false, "Scene"},
        // Ghosts.
        {"GhostAnim", "ghost", false, "Ghost"},
    };
    // Callers share this one vector by reference, and it does not change once built, so references
    // to its rows stay valid.
    return k;
}

}  // namespace gloam
