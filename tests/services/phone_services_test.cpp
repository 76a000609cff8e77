#include <gtest/gtest.h>

#include "engine/services/services.h"
#include "support/test_world.h"
#include "services_test_util.h"

namespace hideout::test {
namespace {

class PhoneServicesTest : public TestWorld {};

TEST_F(PhoneServicesTest, AToastIsRaisedAndStaysForTwoSeconds) {
    auto& phone = Services::Get(W()).Phone();
    std::vector<std::string> shown;
    phone.toastShown.Subscribe([&](const std::string& t) { shown.push_back(t); });
    phone.ShowToast("Rewarded video is not ready");
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(phone.CurrentToast(), "Rewarded video is not ready");
    StepSeconds(1.9);
    EXPECT_EQ(phone.CurrentToast(), "Rewarded video is not ready");
    StepSeconds(0.2);
    EXPECT_EQ(phone.CurrentToast(), "");
}

TEST(PhoneServices, OnlyWebAndStoreAddressesOpen) {
    struct Case {
        const char* url;
        bool ok;
    };
    const Case cases[] = {
        {"https://example.org/privacy", true},
        {"http://example.org", true},
        {"market://details?id=org.example.game", true},
        {"HTTPS://EXAMPLE.ORG", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"https://example.org/a b", false},
        {"https://example.org/$(reboot)\n", false},
        {"-https://x", false},
        {"", false},
        {"https:", false},
        {"ftp://example.org", false},
    };
    for (const Case& c : cases) EXPECT_EQ(PhoneServices::IsOpenableUrl(c.url), c.ok) << c.url;
}

TEST_F(PhoneServicesTest, HeadlessOpeningsAreOnlyLoggedAndRefusalsReported) {
    auto& phone = Services::Get(W()).Phone();
    EXPECT_TRUE(phone.OpenUrl("https://example.org/privacy"));
    EXPECT_EQ(phone.LastOpenedUrl(), "https://example.org/privacy");
    EXPECT_FALSE(phone.OpenUrl("file:///etc/passwd"));
    EXPECT_EQ(phone.LastOpenedUrl(), "https://example.org/privacy");
}

TEST(PhoneServices, TheDeviceIdentifierIsMadeOnceAndKept) {
    TempDir dir;
    std::string first;
    {
        WorldSettings ws;
        ws.dataDir = dir.Path();
        World world(ws);
        first = Services::Get(world).Phone().DeviceIdentifier();
        EXPECT_EQ(first.size(), 32u);
        EXPECT_EQ(Services::Get(world).Phone().DeviceIdentifier(), first);
    }
    WorldSettings ws;
    ws.dataDir = dir.Path();
    World world(ws);
    EXPECT_EQ(Services::Get(world).Phone().DeviceIdentifier(), first);
    TempDir other;
    WorldSettings ws2;
    ws2.dataDir = other.Path();
    World world2(ws2);
    EXPECT_NE(Services::Get(world2).Phone().DeviceIdentifier(), first);
}

TEST_F(PhoneServicesTest, ReachabilityIsConfigurable) {
    auto& phone = Services::Get(W()).Phone();
    EXPECT_TRUE(phone.IsNetworkReachable());
    phone.SetNetworkReachable(false);
    EXPECT_FALSE(phone.IsNetworkReachable());
    phone.SetReachability(NetworkReachability::ViaCarrierData);
    EXPECT_TRUE(phone.IsNetworkReachable());
}

}  // namespace
}  // namespace hideout::test
