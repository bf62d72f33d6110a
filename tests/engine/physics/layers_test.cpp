// The layer table and its file.
#include "platform/layers.h"

#include <gtest/gtest.h>

namespace ws::test {
namespace {

// Checks the layer table that the game file fills and that the static Layers calls read. One test
// loads the file and looks up names, numbers, a mask and layer pairs. The other loads it as a
// known state, then feeds in broken texts and checks that each is refused with a telling message
// while the loaded table stays in force.
TEST(Layers, TheGameFileNamesItsLayers) {
    std::string error;
    ASSERT_TRUE(Layers::Load(WS_CONTENT_DIR "/layers.json", &error)) << error;
    struct Case {
        const char* name;
        int layer;
    };
    for (const Case& c : {Case{"Default", 0}, Case{"TransparentFX", 1}, Case{"Ignore Raycast", 2},
                          Case{"Water", 4}, Case{"UI", 5}, Case{"Bird", 8}, Case{"Dog", 9},
                          Case{"Player", 10}, Case{"Ground", 11}, Case{"Weapon", 12}}) {
        EXPECT_EQ(Layers::NameToLayer(c.name), c.layer) << c.name;
        EXPECT_EQ(Layers::LayerToName(c.layer), c.name);
    }
    EXPECT_EQ(Layers::NameToLayer("Nothing"), -1);
    EXPECT_EQ(Layers::NameToLayer(""), -1);  // unnamed layers are not found by the empty name
    EXPECT_EQ(Layers::LayerToName(3), "");
    EXPECT_EQ(Layers::LayerToName(32), "");
    // A name the table lacks adds no bit, so the mask is 256 + 512 = 768.
    EXPECT_EQ(Layers::GetMask({"Bird", "Dog", "Nothing"}).value, (1u << 8) | (1u << 9));
    // Birds pass through birds; everything else meets everything.
    EXPECT_FALSE(Layers::Meet(8, 8));
    EXPECT_TRUE(Layers::Meet(8, 9));
    EXPECT_TRUE(Layers::Meet(0, 0));
    // Layer 40 lies outside the table of 32, and such a number still meets everything.
    EXPECT_TRUE(Layers::Meet(8, 40));
}

TEST(Layers, ABadFileIsRejectedWithItsPlaceAndChangesNothing) {
    ASSERT_TRUE(Layers::Load(WS_CONTENT_DIR "/layers.json"));
    std::string names31;
    // Builds "L0" to "L30", one name short of a full table: alone it is too few, with "x" it is
    // exactly 32, with "a" and "b" it is 33.
    for (int i = 0; i < 31; ++i)
        names31 += std::string(i ? "," : "") + "\"L" + std::to_string(i) + "\"";
    struct Case {
        std::string json;
        const char* expected;
    };
    const Case cases[] = {
        {"{\"layers\": [" + names31 + "]}", "test.json:1:"},
        {"{\"layers\": [" + names31 + ",\"a\",\"b\"]}", "found more"},
        {"{\"names\": []}", "expected the key \"layers\""},
        {"{\n  \"layers\": [\"Default\", \"Open", "test.json:2:"},
        {"{\"layers\": [" + names31 + ",\"x\"]} trailing", "expected the end"},
        {"{\"layers\": [" + names31 + ",\"x\"], \"ignore\": [[\"x\", \"y\"]]}",
         "expected a layer name, got \"y\""},
        {"{\"layers\": [" + names31 + ",\"x\"], \"pairs\": []}", "expected the key \"ignore\""},
        {"{\"layers\": [" + names31 + ",\"x\"], \"ignore\": [[\"x\"]]}", "expected ','"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(Layers::Parse(c.json, "test.json", &error)) << c.json;
        EXPECT_NE(error.find(c.expected), std::string::npos) << error;
        // Had a failed parse replaced the names, layer 8 would be "L8" and this lookup would give
        // -1. Some cases fail only after all 32 names were read, so nothing may be stored before
        // the whole text is accepted.
        EXPECT_EQ(Layers::NameToLayer("Bird"), 8);
        EXPECT_FALSE(Layers::Meet(8, 8)) << "the game's own pairs stay";
    }
    std::string error;
    EXPECT_FALSE(Layers::Load("/nonexistent/layers.json", &error));
    EXPECT_NE(error.find("/nonexistent/layers.json"), std::string::npos);
}

}  // namespace
}  // namespace ws::test
