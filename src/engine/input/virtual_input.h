#pragma once
// The named virtual axes and buttons behind the platform's virtual input
// layer. The store owns every axis and button it created; a name maps to
// the one registered last.

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/handle_space.h"
#include "platform/input.h"

namespace gloam {

class InputState;

class VirtualInputStore {
public:
    // The world's handle table, which the axes and buttons made here join.
    detail::HandleSpace* home = nullptr;

    Ref<VirtualAxis> CreateAxis(std::string name);
    void RegisterAxis(VirtualAxis& axis);
    void RemoveAxis(VirtualAxis& axis);
    VirtualAxis* FindAxis(std::string_view name) const;

    Ref<VirtualButton> CreateButton(std::string name);
    void RegisterButton(VirtualButton& button);
    void RemoveButton(VirtualButton& button);
    VirtualButton* FindButton(std::string_view name) const;

    // With the keyboard's share, as the character controller reads them.
    float AxisValue(std::string_view name, const InputState& keys) const;
    bool ButtonHeld(std::string_view name, const InputState& keys) const;
    bool ButtonPressed(std::string_view name, const InputState& keys) const;

    // Clears the buttons' one-frame edges.
    void EndFrame();

private:
    std::vector<std::unique_ptr<VirtualAxis>> axes_;
    std::vector<std::unique_ptr<VirtualButton>> buttons_;
    std::map<std::string, VirtualAxis*, std::less<>> axisByName_;
    std::map<std::string, VirtualButton*, std::less<>> buttonByName_;
};

}  // namespace gloam
