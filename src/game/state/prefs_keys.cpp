#include "game/state/prefs_keys.h"

namespace gloam::game::prefs {
namespace {

// Each key's kind is told to the store before it opens, so that a value of
// the other kind in the file is reported instead of read as never written.
template <class T>
bool Declare(const Key<T>& key) {
    Prefs::DeclareKind(key.name, std::is_same_v<T, int> ? Prefs::Kind::Int : Prefs::Kind::Float);
    return true;
}

[[maybe_unused]] const bool kDeclared = Declare(kLevel) && Declare(kHand) && Declare(kSide) &&
                                        Declare(kUpDown) && Declare(kMusicVolume) &&
                                        Declare(kSecret);

}  // namespace
}  // namespace gloam::game::prefs
