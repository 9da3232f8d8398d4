#pragma once
// Holds what is written to standard error while it lives, so a library's
// own diagnostics can be kept off the terminal when they only repeat what
// the game says in its own words. Not thread-aware: meant for a short call
// made at start-up.

#include <string>

namespace gloam {

class StderrCapture {
public:
    StderrCapture();   // starts capturing (silently does nothing if it cannot)
    ~StderrCapture();  // puts back whatever was not taken
    StderrCapture(const StderrCapture&) = delete;
    StderrCapture& operator=(const StderrCapture&) = delete;

    // Stops capturing and returns what was written; the text is then dropped.
    std::string Take();
    // Stops capturing and writes the held text out to standard error after all.
    void Release();

private:
    void Stop();
    int saved_ = -1;  // the real standard error, while capturing
    int held_ = -1;   // the file that receives it
};

}  // namespace gloam
