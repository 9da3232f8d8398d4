// What components record of the calls they were given stays bounded: the
// recent entries in order, and totals that count every call.
#include <gtest/gtest.h>

#include <string>

#include "platform/animation.h"
#include "platform/audio.h"
#include "support/world_fixture.h"

namespace gloam::testing {
namespace {

// More than three times what a log keeps, so old entries have to make way many times over.
constexpr int kCalls = int(RecentLog<int>::kKept) * 3 + 7;

class RecordersTest : public WorldTest {};

TEST_F(RecordersTest, AClipPlayedEveryFrameKeepsItsRecentRequestsAndCountsAll) {
    auto& clips = Make("Ghost").Add<ClipPlayer>();
    clips.AddClip("Glide", 0.0f);
    clips.AddClip("Vanish", 0.0f);
    // Alternating names make neighbouring entries differ, and the parity of the last index tells
    // which name is newest: with 10 calls the last index is 9, giving Vanish.
    for (int i = 0; i < kCalls; ++i) clips.Play(i % 2 ? "Vanish" : "Glide");
    const auto kept = clips.PlayRequests();
    ASSERT_EQ(kept.size(), RecentLog<int>::kKept);
    // The total goes on counting after entries have been dropped from the log.
    EXPECT_EQ(clips.PlayRequestCount(), uint64_t(kCalls));
    EXPECT_EQ(kept.back(), (kCalls - 1) % 2 ? "Vanish" : "Glide");  // newest last
    EXPECT_NE(kept.front(), kept[1]);                               // still in order
}

TEST_F(RecordersTest, TriggersSetEveryFrameAreCountedByName) {
    auto& text = Make("Text").Add<Animator>();
    for (int i = 0; i < kCalls; ++i) text.SetTrigger(i % 3 ? "Book" : "Cheie");
    text.SetTrigger("Last");
    EXPECT_EQ(text.Triggers().size(), RecentLog<int>::kKept);
    EXPECT_EQ(text.Triggers().back(), "Last");
    // Cheie is set at indices 0, 3, 6 and so on, which is a third of the calls rounded up: 10
    // calls would give 12 / 3 = 4, leaving 6 for Book. Counting only the kept entries would fall
    // short.
    EXPECT_EQ(text.TriggerCount("Cheie"), (kCalls + 2) / 3);
    EXPECT_EQ(text.TriggerCount("Book"), kCalls - (kCalls + 2) / 3);
    EXPECT_EQ(text.TriggerCount("Last"), 1);
}

TEST_F(RecordersTest, ASoundStartedEveryFrameKeepsItsRecentEventsAndCountsEachKind) {
    auto& source = Make("Ghost").Add<SoundSource>();
    Ref<SoundClip> whisper(&world().assets().Clip("whisper"));
    Frame();
    for (int i = 0; i < kCalls; ++i) {
        source.PlayOneShot(whisper, 0.1f);
        Frame();
    }
    // A single event of another kind goes in last, so one log is shown to hold both kinds in
    // order: the newest is the volume change, the oldest still a one-shot.
    source.SetVolume(0.5f);
    const auto kept = source.Events();
    ASSERT_EQ(kept.size(), RecentLog<int>::kKept);
    EXPECT_EQ(kept.back().kind, SoundEvent::SetVolume);
    EXPECT_EQ(kept.front().kind, SoundEvent::OneShot);
    EXPECT_EQ(source.CountOf(SoundEvent::OneShot), kCalls);
    EXPECT_EQ(source.CountOf(SoundEvent::SetVolume), 1);
    // One-shots are not counted as plays.
    EXPECT_EQ(source.CountOf(SoundEvent::Play), 0);
}

}  // namespace
}  // namespace gloam::testing
