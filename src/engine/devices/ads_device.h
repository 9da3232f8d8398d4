#pragma once
// The engine's side of an ads service: the world holds one, installed by the
// game (the local service in src/backend/ads, a phone's ads library later),
// calls it once per frame and tells it when a listener goes away. With none
// installed, scripts reach a service that never has an advertisement ready.

#include "platform/ads.h"

namespace gloam {

class AdsDevice : public AdsService {
public:
    AdsDevice();
    ~AdsDevice() override;
    // Once per frame, at the world's ads step, with the frame's real time.
    virtual void Update(float realDt) = 0;
    // At the end of the frame, after a scene load: whatever the service
    // shows over the game is put back over the new scene.
    virtual void RestoreUi() {}
    // A listener is going away: it receives nothing from now on.
    virtual void Forget(AdsListener& listener) = 0;
};

}  // namespace gloam
