// Every class-wide value the scripts register is put back by the one reset
// that tests and the replays use, the joystick's centre among them.
#include "game/state/shared_flags.h"

#include <cxxabi.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/registry.h"

namespace gloam::testing {
namespace {

// The game's own scripts, not those the tests register.
bool IsGameClass(const ClassInfo& c) {
    int status = 0;
    char* name = abi::__cxa_demangle(c.type.name(), nullptr, nullptr, &status);
    bool game = status == 0 && std::string(name).rfind("gloam::game::", 0) == 0;
    std::free(name);
    return game;
}

// Marks every registered value as a run would leave it; the names of those
// that were not at their start.
std::string ValuesNotAtTheirStart(bool mark) {
    std::string dirty;
    for (const auto& c : Registry::Get().Classes())
        for (const SharedInfo& s : c->shared) {
            if (!s.address || !IsGameClass(*c)) continue;
            bool clean = true;
            switch (s.kind) {
                case FieldKind::Bool:
                    clean &= !*static_cast<bool*>(s.address);
                    if (mark) *static_cast<bool*>(s.address) = true;
                    break;
                case FieldKind::Int:
                    clean &= *static_cast<int32_t*>(s.address) == 0;
                    if (mark) *static_cast<int32_t*>(s.address) = 3;
                    break;
                case FieldKind::Float:
                    clean &= *static_cast<float*>(s.address) == 0;
                    if (mark) *static_cast<float*>(s.address) = 2;
                    break;
                case FieldKind::Vec2:
                    clean &= *static_cast<Vec2*>(s.address) == Vec2{};
                    if (mark) *static_cast<Vec2*>(s.address) = {1, 2};
                    break;
                case FieldKind::Vec3:
                    clean &= *static_cast<Vec3*>(s.address) == Vec3{};
                    if (mark) *static_cast<Vec3*>(s.address) = {1, 2, 3};
                    break;
                default:
                    ADD_FAILURE() << c->name << "." << s.name << ": a kind the reset test lacks";
            }
            if (!clean) dirty += " " + c->name + "." + s.name;
        }
    return dirty;
}

TEST(SharedFlags, TheResetPutsBackEveryRegisteredValue) {
    game::ResetSharedFlags();
    ASSERT_EQ(ValuesNotAtTheirStart(true), "");
    ASSERT_NE(ValuesNotAtTheirStart(false), "");
    EXPECT_EQ(game::JoystickShared::m_StartPos, (Vec3{1, 2, 3}));
    game::ResetSharedFlags();
    EXPECT_EQ(ValuesNotAtTheirStart(false), "");
    EXPECT_EQ(game::JoystickShared::m_StartPos, Vec3{});
}

}  // namespace
}  // namespace gloam::testing
