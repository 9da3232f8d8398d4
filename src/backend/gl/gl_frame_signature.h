#pragma once
// A fingerprint of what a frame would show: equal fingerprints, the same
// picture, so a window can keep the picture it has instead of drawing it again.

#include <cstdint>
#include <cstring>
#include <string>

namespace gloam {
class World;
}

namespace gloam::gl {

class Fingerprint {
public:
    template <class T>
    void Add(const T& value) {
        unsigned char bytes[sizeof(T)];
        std::memcpy(bytes, &value, sizeof(T));
        for (unsigned char b : bytes) h_ = (h_ ^ b) * 1099511628211ull;
    }
    void Add(const std::string& s) {
        Add(s.size());
        for (unsigned char b : s) h_ = (h_ ^ b) * 1099511628211ull;
    }
    uint64_t Value() const { return h_; }

private:
    uint64_t h_ = 1469598103934665603ull;
};

// The on-screen elements' looks, in their drawing order.
void AddUi(Fingerprint& f, World& world);

}  // namespace gloam::gl
