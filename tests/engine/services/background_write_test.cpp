// The game closed while a background write is in flight: the world waits
// for it, so the file is whole (or, when the write fails, not there at all).
#include <chrono>
#include <filesystem>
#include <memory>
#include <thread>

#include "engine/scene/reader.h"
#include "platform/files.h"
#include "support/world_fixture.h"

namespace gloam::testing {
namespace {

TEST(BackgroundWrite, ClosingTheWorldFinishesTheWriteInFlight) {
    TempDir dir;
    const std::string path = dir.path() + "/shot.raw";
    const std::vector<uint8_t> data(8 << 20, 0x5a);  // long enough to still be running
    {
        WorldOptions o;
        o.dataDir = dir.path();
        o.echoLog = false;
        World world(o);
        World::Running running(world);
        auto file = std::make_shared<NewFile>();  // made at once, as captures' are
        ASSERT_TRUE(file->Create(path, FileAccess::Shared));
        RunInBackground([&data, file] {
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            if (file->Write(Bytes(data))) file->Publish();
        });
    }  // the window closed: the world ends here
    std::string text;
    ASSERT_TRUE(ReadTextFile(path, text));
    EXPECT_EQ(text.size(), data.size()) << "the write completed whole";
}

}  // namespace
}  // namespace gloam::testing
