// Clips and animator set-ups read from content folders: the shipped panel, and errors that
// name the file and the place.
#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>

#include "anim_fixture.h"
#include "platform/assets.h"

namespace wstest {
namespace {

namespace fs = std::filesystem;

// Loads animation clips and animator controllers in two ways: by name through the asset lookup,
// which reads the shipped content, and by calling the loaders directly on a folder. A test that
// needs content of its own first calls Files, which writes it to a temporary folder and leaves the
// path in root; the loader then gets root and a bare name. A loader returns null on failure and
// puts the reason in the error string, which the failure cases search. TearDown deletes the folder
// root names, and root stays empty in tests that never call Files.
class ContentFilesTest : public AnimTest {
protected:
    // Runs even when an ASSERT has left the test early, so the folder goes then too. A folder the
    // test has already removed is no error here.
    void TearDown() override {
        if (!root.empty()) fs::remove_all(root);
    }
    // A content folder of its own with the given files.
    void Files(std::initializer_list<std::pair<const char*, const char*>> files) {
        // The process id and the test name keep tests running side by side out of each other's
        // folders. Within one test the path is the same at every call, so a second call adds to or
        // overwrites what the first wrote.
        root = (fs::temp_directory_path() /
                ("ws_anim_" + std::to_string(::getpid()) + "_" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name()))
                   .string();
        for (auto& [rel, text] : files) {
            fs::path p = fs::path(root) / rel;
            // An ofstream makes no folders, so "clips" or "animators" must exist before the file
            // is opened.
            fs::create_directories(p.parent_path());
            // The temporary stream closes at the end of this statement, so the text is written out
            // before a loader opens the file.
            std::ofstream(p) << text;
        }
    }
    std::string root;
};

TEST_F(ContentFilesTest, ThePanelAnimatorRunsOnRealTimeThroughItsFourStates) {
    auto ctl = ws::Assets::Find<ws::AnimatorController>("panel");
    ASSERT_TRUE(ctl);
    EXPECT_EQ(ctl->updateMode, ws::AnimatorUpdateMode::UnscaledTime);
    ASSERT_EQ(ctl->layers.size(), 1u);
    const ws::AnimatorLayer& layer = ctl->layers[0];
    for (const char* s : {"Closed", "Opening", "Open", "Closing"})
        EXPECT_GE(layer.FindState(s), 0) << s;
    ASSERT_TRUE(ctl->FindParameter("isOpen"));
    EXPECT_EQ(ctl->FindParameter("isOpen")->type, ws::AnimatorParameter::Type::Bool);
    EXPECT_GT(layer.states[static_cast<size_t>(layer.FindState("Opening"))].Length(), 0.0f);
    // The same asset on every lookup.
    EXPECT_EQ(ws::Assets::Find<ws::AnimatorController>("panel"), ctl);
}

TEST_F(ContentFilesTest, EveryShippedClipAndAnimatorLoads) {
    // Counted so that folders without a single JSON file cannot pass with nothing checked.
    int files = 0;
    for (const char* folder : {"clips", "animators"}) {
        for (const auto& e : fs::directory_iterator(fs::path(WS_CONTENT_DIR) / folder)) {
            if (e.path().extension() != ".json") continue;
            ++files;
            // The loaders take the bare name: "animators/panel.json" is asked for as "panel".
            std::string name = e.path().stem().string(), error;
            bool ok = std::string(folder) == "clips"
                          ? ws::LoadAnimationClip(WS_CONTENT_DIR, name, &error) != nullptr
                          : ws::LoadAnimatorController(WS_CONTENT_DIR, name, &error) != nullptr;
            EXPECT_TRUE(ok) << error;
        }
    }
    EXPECT_GT(files, 0);
}

TEST_F(ContentFilesTest, ClipFilesGiveTracksWrapAndLength) {
    Files({{"clips/wave.json",
            R"({"wrapMode": "Loop", "tracks": [
                 {"path": "Arm", "property": "rotation", "keys": [[0, [0, 0, 0]], [0.8, [0, 0, 90]]]},
                 {"property": "scale", "keys": [[0, 1], [0.4, [1, 2, 1]]]}]})"}});
    std::string error;
    auto clip = ws::LoadAnimationClip(root, "wave", &error);
    ASSERT_TRUE(clip) << error;
    EXPECT_EQ(clip->name, "wave");
    EXPECT_EQ(clip->wrapMode, ws::WrapMode::Loop);
    EXPECT_FLOAT_EQ(clip->length, 0.8f);  // the last key
    ASSERT_EQ(clip->tracks.size(), 2u);
    EXPECT_EQ(clip->tracks[0].path, "Arm");
    // 0.2 is halfway between the keys at 0 and 0.4. The first key's single 1 stands for every
    // axis, so y goes from 1 to 2 and reads 1.5 while x stays at 1.
    ws::Vector4 s = clip->tracks[1].Evaluate(0.2f);
    EXPECT_FLOAT_EQ(s.x, 1.0f);
    EXPECT_FLOAT_EQ(s.y, 1.5f);
}

TEST_F(ContentFilesTest, ErrorsNameTheFileAndThePlace) {
    // The folder in file picks the loader, and its base name has to be "bad", the name the loop
    // asks for. The expected text may be any part of the message.
    struct Case {
        const char* file;
        const char* text;
        const char* expected;
    };
    // Places count from zero. In the second case the key at 0.2 follows one at 0.5, so the message
    // points at keys[1], and at its [0], the time.
    const Case cases[] = {
        {"clips/bad.json", R"({"tracks": [{"property": "colour", "keys": [[0, 1]]}]})",
         "clips/bad.json: tracks[0].property: expected \"position\""},
        {"clips/bad.json", R"({"tracks": [{"property": "alpha", "keys": [[0.5, 1], [0.2, 0]]}]})",
         "clips/bad.json: tracks[0].keys[1][0]: key times must not go back"},
        {"clips/bad.json", R"({"tracks": [{"property": "position", "keys": [[0, [1, 2]]]}]})",
         "tracks[0].keys[0][1]: expected [x, y, z]"},
        {"clips/bad.json", R"({"lenght": 1})", "clips/bad.json: lenght: unknown key"},
        {"clips/bad.json", R"({"tracks": [)", "clips/bad.json"},
        {"animators/bad.json",
         R"({"layers": [{"states": [{"name": "A"}],
             "transitions": [{"from": "A", "to": "B", "exitTime": 1}]}]})",
         "animators/bad.json: layers[0].transitions[0].to: no state \"B\""},
        {"animators/bad.json",
         R"({"parameters": [{"name": "f", "type": "float"}],
             "layers": [{"states": [{"name": "A"}, {"name": "B"}],
             "transitions": [{"from": "A", "to": "B", "conditions": [{"parameter": "f", "is": true}]}]}]})",
         "layers[0].transitions[0].conditions[0]: \"is\" tests a bool parameter"},
        {"animators/bad.json", R"({"layers": [{"states": [{"name": "A", "motion": "nowhere"}]}]})",
         "animators/bad.json: layers[0].states[0].motion: no AnimationClip named \"nowhere\""},
        {"animators/bad.json",
         R"({"layers": [{"states": [{"name": "A"}, {"name": "B"}],
             "transitions": [{"from": "A", "to": "B"}]}]})",
         "layers[0].transitions[0]: a transition needs a condition or an exit time"},
        {"animators/bad.json", R"({"updateMode": "Realtime", "layers": []})",
         "animators/bad.json: updateMode: expected Normal or UnscaledTime"},
    };
    for (const Case& c : cases) {
        Files({{c.file, c.text}});
        std::string error;
        bool isClip = std::string(c.file).starts_with("clips/");
        bool loaded = isClip ? ws::LoadAnimationClip(root, "bad", &error) != nullptr
                             : ws::LoadAnimatorController(root, "bad", &error) != nullptr;
        EXPECT_FALSE(loaded) << c.text;
        EXPECT_THAT(error, ::testing::HasSubstr(c.expected)) << c.text;
        // Every case uses the same root, so it is emptied here to let the next one start with its
        // own file alone.
        fs::remove_all(root);
    }
}

TEST_F(ContentFilesTest, ProvidersLeaveUnknownAndUnsafeNamesAlone) {
    EXPECT_FALSE(ws::Assets::Find<ws::AnimationClip>("no_such_clip"));
    // Joined to the animators folder, this path would lead back to the shipped panel, which does
    // load as "panel". A null therefore shows that the name itself is turned down, not that a file
    // is lacking.
    EXPECT_FALSE(ws::Assets::Find<ws::AnimatorController>("../animators/panel"));
    // A clip made in code under a name wins over the folder.
    auto own = Slide("PanelOpen", 3.0f);
    ws::Assets::Register(ws::AnimationClip::kAssetKind, "PanelOpen", own);
    EXPECT_EQ(ws::Assets::Find<ws::AnimationClip>("PanelOpen"), own);
}

}  // namespace
}  // namespace wstest
