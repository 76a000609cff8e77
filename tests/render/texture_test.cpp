// CPU textures: pixels, PNG round trip, missing files.
#include <fstream>

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/render/texture.h"
#include "support/test_world.h"

namespace hideout {
namespace {

// Checks CPU-side textures without a GPU: pixel access, saving and loading PNG files, deferred
// reading, copying, and the one-channel format. Files are written to a temporary directory and
// read back, and failures are judged by the returned value together with the rise in
// Log::ProblemCount().
TEST(Texture, PixelsSurviveAPngRoundTripAndOutOfRangeAccessIsHarmless) {
    test::TempDir dir;
    Texture t(3, 2, Color(0, 0, 0, 1));
    t.SetPixel(2, 1, Color(1.0f, 0.5f, 0.25f, 0.75f));
    t.SetPixel(5, 5, Color(1.0f));  // ignored
    EXPECT_EQ(t.GetPixel(-1, 0), Color(0.0f));
    ASSERT_TRUE(t.SavePng(dir.File("t.png")));
    auto back = Texture::LoadPng(dir.File("t.png"));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->Width(), 3);
    EXPECT_EQ(back->Height(), 2);
    EXPECT_EQ(back->name, "t.png");
    const Color c = back->GetPixel(2, 1);
    EXPECT_NEAR(c.r, 1.0f, 0.003f);
    // Eight bits a channel store 0.5 as 128 / 255 = 0.502, so the tolerance has to allow for half
    // a step, about 0.002.
    EXPECT_NEAR(c.g, 0.5f, 0.003f);
    EXPECT_NEAR(c.b, 0.25f, 0.003f);
    EXPECT_NEAR(c.a, 0.75f, 0.003f);
    EXPECT_EQ(back->GetPixel(0, 0), Color(0, 0, 0, 1));
}

TEST(Texture, MissingOrDamagedFilesGiveNullWithALogLine) {
    test::TempDir dir;
    std::ofstream(dir.File("bad.png")) << "not a png";
    for (const std::string& path : {dir.File("missing.png"), dir.File("bad.png")}) {
        const int problems = Log::ProblemCount();
        EXPECT_EQ(Texture::LoadPng(path), nullptr);
        // Exactly one line per file: the count is taken anew in each round, so a second message
        // for the same failure would break the test.
        EXPECT_EQ(Log::ProblemCount(), problems + 1) << path;
    }
    // A texture without pixels has nothing to write, and saving reports that by returning false.
    EXPECT_FALSE(Texture().SavePng(dir.File("empty.png")));
}

// Headless a PNG's pixels are read when first asked for: the size is there at once, the pixels are
// those of reading at once, and a file damaged in between is reported and drawn white.
TEST(Texture, APngReadLaterHasItsSizeAtOnceAndThePixelsOfOneReadAtOnce) {
    test::TempDir dir;
    Texture t(5, 3, Color(0.2f, 0.4f, 0.6f, 0.8f));
    t.SetPixel(4, 2, Color(1.0f, 0.0f, 0.5f, 1.0f));
    ASSERT_TRUE(t.SavePng(dir.File("t.png")));
    auto now = Texture::LoadPng(dir.File("t.png"), true);
    auto later = Texture::LoadPng(dir.File("t.png"), false);
    ASSERT_TRUE(now && later);
    EXPECT_EQ(later->Width(), 5);
    EXPECT_EQ(later->Height(), 3);
    // Copied while the pixels are still unread, so the copy must carry over where to read them
    // from. Both read the file before it is overwritten below.
    const auto copy = std::make_shared<Texture>(*later);  // a copy reads it too
    EXPECT_EQ(later->Pixels(), now->Pixels());
    EXPECT_EQ(copy->Pixels(), now->Pixels());

    auto damaged = Texture::LoadPng(dir.File("t.png"), false);
    // The size was already taken from the intact file. The temporary stream closes at the end of
    // this statement, so the damage is on disk before GetPixel triggers the read.
    std::ofstream(dir.File("t.png"), std::ios::trunc) << "gone";
    const int problems = Log::ProblemCount();
    EXPECT_EQ(damaged->GetPixel(4, 2), Color(1.0f));
    EXPECT_EQ(Log::ProblemCount(), problems + 1);
}

TEST(Texture, ChangesBumpTheRevisionAndCopiesAreIndependent) {
    Texture t(2, 2);
    const uint64_t r = t.Revision();
    // Filling changes pixels, so the revision must rise for a later upload to notice.
    t.Fill(Color(0.5f));
    EXPECT_GT(t.Revision(), r);
    t.gpuHandle = 7;
    Texture copy = t;
    EXPECT_EQ(copy.gpuHandle, 0u) << "a copy uploads its own pixels";
    EXPECT_NE(copy.Id(), t.Id());
    copy.SetPixel(0, 0, Color(1.0f));
    EXPECT_NE(copy.GetPixel(0, 0), t.GetPixel(0, 0));
    // The 7 stood for no real GPU texture, so it is cleared before t is destroyed.
    t.gpuHandle = 0;
}

TEST(Texture, AlphaOnlyPixelsReadAsWhiteAndGrowingKeepsThem) {
    test::TempDir dir;
    Texture t(2, 2, Color(0.0f), TextureFormat::Alpha8);
    EXPECT_EQ(t.Pixels().size(), 4u) << "one byte a pixel";
    t.SetPixel(1, 0, Color(0.2f, 0.3f, 0.4f, 0.5f));
    EXPECT_NEAR(t.GetPixel(1, 0).a, 0.5f, 0.003f);
    EXPECT_EQ(glm::vec3(t.GetPixel(1, 0)), glm::vec3(1.0f)) << "colour is white whatever was set";

    // Rows are added below the old ones, so (1, 0) keeps its value and row 3 is new.
    t.GrowHeight(4);
    ASSERT_EQ(t.Height(), 4);
    EXPECT_NEAR(t.GetPixel(1, 0).a, 0.5f, 0.003f) << "old rows stay where they were";
    EXPECT_EQ(t.GetPixel(1, 3).a, 0.0f) << "new rows are transparent";
    t.GrowHeight(2);
    EXPECT_EQ(t.Height(), 4) << "never shrinks";

    ASSERT_TRUE(t.SavePng(dir.File("a.png")));
    auto back = Texture::LoadPng(dir.File("a.png"));
    ASSERT_TRUE(back);
    // The file holds full colour, so a one-channel texture comes back as RGBA8 with white pixels
    // and the same alpha.
    EXPECT_EQ(back->Format(), TextureFormat::RGBA8);
    EXPECT_NEAR(back->GetPixel(1, 0).a, 0.5f, 0.003f);
    EXPECT_NEAR(back->GetPixel(1, 0).r, 1.0f, 0.003f);
}

}  // namespace
}  // namespace hideout
