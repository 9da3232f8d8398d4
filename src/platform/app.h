#pragma once
// Application services.

#include <string_view>

namespace gloam {

// Asks the application to quit at the end of the frame.
void Quit();
// Opens an http or https link in the user's browser; anything else is
// refused with a warning. Never goes through a shell.
bool OpenLink(std::string_view url);

}  // namespace gloam
