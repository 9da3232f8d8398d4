// The cap on simultaneous one-shots of one clip on one source, with no sound card.
#include "platform/audio.h"
#include "support/world_fixture.h"

namespace gloam::testing {
namespace {

// Starts its clip once every frame, as the ghosts do while a scare runs.
class EveryFrameSound : public Script {
public:
    // Neither reference is owned, and both must be set before a frame runs. An unset clip stops
    // OnFrame at the call.
    Ref<SoundSource> source;
    Ref<SoundClip> clip;
    void OnFrame() override { source->PlayOneShot(clip, 0.2f); }
};

class VoiceCapTest : public WorldTest {
protected:
    // Builds a clip of a known length without a sound file: at 1000 samples a second, 0.1 s is 100
    // samples. Asking for a name again refills the same asset.
    SoundClip& ClipOf(const std::string& name, float seconds) {
        SoundClip& c = world().assets().Clip(name);
        c.sampleRate = 1000;
        c.samples.assign(size_t(seconds * 1000), 100);
        return c;
    }
    SoundSource& SourceOn(const std::string& name) { return Make(name).Add<SoundSource>(); }
    static constexpr float kDt = 1.0f / 60.0f;
};

// Voices are listed oldest first, so the front entry tells which start survived the cap.
std::vector<double> StartTimes(const SoundSource& s) {
    std::vector<double> t;
    for (const Voice& v : s.Voices()) t.push_back(v.started);
    return t;
}

TEST_F(VoiceCapTest, SoundStartedEveryFrameKeepsAtMostFourVoices) {
    struct Case {
        bool steal;
        int firstKeptFrame;  // the frame whose voice is oldest after 30 frames
    };
    // Thirty requests 1/60 s apart span half a second, so no one-second voice ends by itself.
    // Skipping keeps the voices of frames 1 to 4; stealing keeps those of frames 27 to 30.
    for (Case c : {Case{false, 1}, Case{true, 27}}) {
        SCOPED_TRACE(c.steal ? "steal the oldest" : "skip the new one");
        SoundClip& whisper = ClipOf("whisper", 1.0f);
        SoundSource& src = SourceOn("Ghost");
        src.stealOldest = c.steal;
        auto& s = Make("Scare").Add<EveryFrameSound>();
        s.source = src;
        s.clip = whisper;
        // Read before the first frame, so the voice of frame n starts n steps later: 27 steps are
        // 0.45 s.
        double t0 = world().realTime();
        Frames(30, kDt);
        // The script still asks every frame; the mix holds four voices.
        EXPECT_EQ(src.CountOf(SoundEvent::OneShot), 30);
        ASSERT_EQ(src.Voices().size(), size_t(SoundSource::kVoicesPerClip));
        // A request over the cap counts whether it was skipped or took an old voice's place: 30 -
        // 4 = 26.
        EXPECT_EQ(src.CappedCount(), 26);
        EXPECT_NEAR(StartTimes(src).front() - t0, c.firstKeptFrame * kDt, 1e-6);
        // Both objects go, and a frame passes, so the second case starts with a fresh source and
        // no script still playing on the old one.
        Destroy(&s.Object());
        Destroy(&src.Object());
        Frame(kDt);
    }
}

TEST_F(VoiceCapTest, SkippedSoundStartsAgainOnceAVoiceHasEnded) {
    SoundClip& knock = ClipOf("knock", 0.1f);
    SoundSource& src = SourceOn("Door");
    Frame(kDt);
    // Six requests in one frame fill the four places.
    for (int i = 0; i < 6; ++i) src.PlayOneShot(knock, 1.0f);
    EXPECT_EQ(src.VoicesOf(knock), 4);
    Frames(7, kDt);  // 0.117 s: the first four have ended
    EXPECT_EQ(src.VoicesOf(knock), 4) << "voices are only counted when a new one asks";
    src.PlayOneShot(knock, 1.0f);
    // The new request first clears the four ended voices and then adds its own, leaving one
    // instead of being refused.
    EXPECT_EQ(src.VoicesOf(knock), 1);
}

TEST_F(VoiceCapTest, CapCountsOneClipOnOneSource) {
    SoundClip& a = ClipOf("a", 1.0f);
    SoundClip& b = ClipOf("b", 1.0f);
    SoundSource& left = SourceOn("Left");
    SoundSource& right = SourceOn("Right");
    Frame(kDt);
    // The cap belongs to a pair of source and clip. Six requests for each of three pairs leave
    // four voices apiece, so the left source holds eight in total.
    for (int i = 0; i < 6; ++i) {
        left.PlayOneShot(a, 1.0f);
        left.PlayOneShot(b, 1.0f);
        right.PlayOneShot(a, 1.0f);
    }
    EXPECT_EQ(left.VoicesOf(a), 4);
    EXPECT_EQ(left.VoicesOf(b), 4);
    EXPECT_EQ(right.VoicesOf(a), 4);
    EXPECT_EQ(right.VoicesOf(b), 0);
}

TEST_F(VoiceCapTest, HiddenOrStoppedSourceDropsItsVoices) {
    // Five seconds is far longer than the test runs, so voices can only vanish by being dropped.
    SoundClip& a = ClipOf("a", 5.0f);
    SoundSource& src = SourceOn("Ghost");
    Frame(kDt);
    for (int i = 0; i < 3; ++i) src.PlayOneShot(a, 1.0f);
    src.Object().SetActive(false);
    EXPECT_TRUE(src.Voices().empty());
    src.Object().SetActive(true);
    // Fresh voices are started so that Stop has something to clear.
    for (int i = 0; i < 3; ++i) src.PlayOneShot(a, 1.0f);
    src.Stop();
    EXPECT_TRUE(src.Voices().empty());
}

TEST_F(VoiceCapTest, UnsetClipStopsTheHandlerWithOneWarning) {
    SoundSource& src = SourceOn("Ghost");
    auto& s = Make("Scare").Add<EveryFrameSound>();
    s.source = src;
    Frames(3, kDt);
    EXPECT_TRUE(src.Voices().empty());
    // Three frames give the script three chances to fail, yet one warning is expected, so a
    // per-frame fault does not flood the log.
    EXPECT_EQ(Warnings("is not set"), 1);
}

}  // namespace
}  // namespace gloam::testing
