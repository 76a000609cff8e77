// The shop's skin portraits: every shipped skin has a rendered picture where the shop looks.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/render/texture.h"
#include "game/characters/character_templates.h"
#include "game/screens/skin_portraits.h"
#include "support/test_world.h"

namespace hideout {
namespace {

// Side in pixels of the square portraits, required of both the loaded sprite and the PNG file.
constexpr int kPortraitSize = 256;

// One page of the shop. It points at the record list without owning it.
struct Page {
    const std::vector<nlohmann::json>* records;
    const char* folder;
    const char* packagedKind;  // the shop's long packaged name: "<X>_Character_<Kind>_<X>(Clone)"
};

// SkinPortraits keeps its state outside the fixture, so it is cleared on both sides of a test;
// otherwise portraits loaded in one world could be met in the next.
class Portraits : public test::TestWorld {
protected:
    void SetUp() override {
        test::TestWorld::SetUp();
        SkinPortraits::Clear();
    }
    void TearDown() override {
        SkinPortraits::Clear();
        test::TestWorld::TearDown();
    }
};

// True when some pixel differs from the first one (colour or coverage).
bool HasDetail(const Texture& t) {
    // Every pixel is compared with this corner. A channel must differ by more than 1/255, one step
    // of an 8-bit channel, so rounding alone does not count as detail.
    const Color first = t.GetPixel(0, 0);
    for (int y = 0; y < t.Height(); ++y)
        for (int x = 0; x < t.Width(); ++x)
            if (glm::any(glm::greaterThan(glm::abs(t.GetPixel(x, y) - first), Color(1.0f / 255.0f)))) return true;
    return false;
}

bool SamePixels(const Texture& a, const Texture& b) {
    // Pictures of different size are never the same, and checking this first keeps the loops
    // inside both textures.
    if (a.Width() != b.Width() || a.Height() != b.Height()) return false;
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x)
            if (a.GetPixel(x, y) != b.GetPixel(x, y)) return false;
    return true;
}

TEST_F(Portraits, EverySkinOfBothPagesHasItsOwnRenderedPortraitWhereTheShopLoadsIt) {
    const std::vector<Page> pages = {{&HiderSkinRecords(), "AvatarHider/", "Hider"},
                                     {&SeekerSkinRecords(), "AvatarSeeker/", "Seeker"}};
    // Kept across both pages, so a seeker is compared with the hiders as well as with the other
    // seekers.
    std::vector<std::pair<std::string, std::shared_ptr<Texture>>> loaded;
    for (const Page& page : pages) {
        ASSERT_FALSE(page.records->empty()) << page.folder;
        for (const auto& record : *page.records) {
            const std::string id = record.at("id").get<std::string>();
            SCOPED_TRACE(id);
            // The last character of the id fills both places in the packaged name: hider_A gives
            // "AvatarHider/A_Character_Hider_A(Clone)".
            const std::string letter(1, id.back());
            const std::string packaged =
                std::string(page.folder) + letter + "_Character_" + page.packagedKind + "_" + letter + "(Clone)";
            // Starts as true, so a Load that never sets it fails the check below.
            bool placeholder = true;
            const Sprite sprite = SkinPortraits::Load(W(), packaged, id, &placeholder);
            EXPECT_FALSE(placeholder) << "the shop found no portrait for " << packaged;
            EXPECT_EQ(sprite.PixelSize(), vec2(kPortraitSize));

            // The PNG is read directly by its id, apart from the shop's lookup, to get at its
            // pixels.
            auto texture = Texture::LoadPng(W().ContentPath(std::string(page.folder) + id + ".png"));
            ASSERT_TRUE(texture);
            EXPECT_EQ(texture->Width(), kPortraitSize);
            EXPECT_EQ(texture->Height(), kPortraitSize);
            EXPECT_TRUE(HasDetail(*texture)) << "a single flat colour";
            for (const auto& [other, pixels] : loaded)
                EXPECT_FALSE(SamePixels(*texture, *pixels)) << "the same picture as " << other;
            // Moves the texture away, so this has to come after the last use of it. Adding it only
            // now also keeps a picture from being compared with itself.
            loaded.emplace_back(id, std::move(texture));
        }
    }
}

}  // namespace
}  // namespace hideout
