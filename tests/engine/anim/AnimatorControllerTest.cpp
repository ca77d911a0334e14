/*
 * Checks how controller JSON is turned into a controller, or refused with a message that says
 * where and what is wrong. A table of bad texts goes through ParseText. Further tests look up
 * states by name and hash, ask an animator for names it does not have, and load files from a
 * temporary asset root to see the caching and the logged errors. The tests with an animator use
 * AnimTest, while the parsing tests need no engine.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/anim/AnimatorController.h"
#include "tests/engine/anim/AnimFixture.h"
#include "tests/support/TempDir.h"

namespace {

using test::AnimTest;

// Wraps layer 0's states and transitions (and the parameters) into a whole controller.
std::string Controller(const std::string& states, const std::string& transitions = "[]",
                       const std::string& parameters = R"([{"name":"go","type":"trigger"},
                                                           {"name":"flag","type":"bool"},
                                                           {"name":"speed","type":"float"}])") {
    // The arguments are spliced in as raw JSON, so each must be a complete array. The default
    // parameters offer one trigger, one bool and one float for the condition cases to name. The
    // layer is called "Base Layer" because the parser refuses another name for the first layer.
    return R"({"parameters":)" + parameters + R"(,"layers":[{"name":"Base Layer","states":)" + states +
           R"(,"transitions":)" + transitions + "}]}";
}

// Two valid states, so that in the cases built on them the fault lies in the transitions or the
// parameters.
const std::string kTwoStates = R"([{"name":"A","length":1},{"name":"B","length":1}])";

struct BadFile {
    // Becomes the last part of the test's name, so it must be unique in the table and hold only
    // what gtest allows there: letters, digits and, at best, no underscore.
    const char* label;
    std::string text;
    // A part of the expected error, not the whole text, so a case can pin just the place and the
    // fault it is about.
    const char* message;
};

class BadControllerTest : public ::testing::TestWithParam<BadFile> {};

TEST_P(BadControllerTest, IsRefusedWithWhereAndWhat) {
    const BadFile& c = GetParam();
    std::string error;
    // A refusal shows in two ways: the result is null and the reason is left in error.
    EXPECT_EQ(eng::AnimatorController::ParseText(c.text, "Anim/Bad", error), nullptr);
    EXPECT_NE(error.find(c.message), std::string::npos) << "error was: " << error;
}

// Keep one fault per case, or a different check may answer first with another message. That is why
// the transition to the missing state "C" has an exit time and the one from "X" has a condition:
// without them they would also be refused for having neither. Some cases sit right on a limit. A
// length of 0 is refused because it must be above 0, and a second key at 0.5 is refused because
// equal times do not rise strictly. 1e400 is valid JSON but larger than a double can hold, which
// ends near 1.8e308.
INSTANTIATE_TEST_SUITE_P(
    Files, BadControllerTest,
    ::testing::Values(
        BadFile{"NotJson", "{\"layers\": [", "not valid JSON"},
        BadFile{"NumberPastDouble", Controller(R"([{"name":"In","length":1e400}])"), "number overflow"},
        BadFile{"NotAnObject", "[1, 2]", "expected an object, got array"},
        BadFile{"NoLayers", R"({"parameters": []})", "field \"layers\" is missing"},
        BadFile{"EmptyLayers", R"({"layers": []})", "field \"layers\" is empty"},
        BadFile{"UnknownTopField", R"({"layer": []})", "unknown field \"layer\""},
        BadFile{"BaseLayerRenamed", R"({"layers":[{"name":"Main","states":[{"name":"A","length":1}]}]})",
                "layer 0: the first layer must be named \"Base Layer\""},
        BadFile{"NoStates", R"({"layers":[{"states":[]}]})",
                "layer \"Base Layer\": field \"states\" is empty"},
        BadFile{"ZeroLength", Controller(R"([{"name":"In","length":0}])"),
                "layer \"Base Layer\", state \"In\": \"length\" must be above 0 seconds, got 0"},
        BadFile{"LengthAsText", Controller(R"([{"name":"In","length":"1"}])"),
                "state \"In\": field \"length\": expected a number, got string"},
        BadFile{"MisspeltField", Controller(R"([{"name":"In","lenght":1}])"),
                "state \"In\": unknown field \"lenght\""},
        BadFile{"NegativeSpeed", Controller(R"([{"name":"In","length":1,"speed":-1}])"),
                "state \"In\": \"speed\" cannot be negative"},
        BadFile{"DuplicateState", Controller(R"([{"name":"A","length":1},{"name":"A","length":2}])"),
                "state \"A\": defined twice"},
        BadFile{"ReservedName", Controller(R"([{"name":"Any State","length":1}])"), "is a reserved name"},
        BadFile{"DefaultMissing",
                R"({"layers":[{"defaultState":"Idle","states":[{"name":"A","length":1}]}]})",
                "default state \"Idle\" is not a state"},
        BadFile{"TransitionToNowhere", Controller(kTwoStates, R"([{"from":"A","to":"C","exitTime":1}])"),
                "transition 0 (A -> C): destination state \"C\" is not a state"},
        BadFile{"TransitionFromNowhere",
                Controller(kTwoStates, R"([{"from":"X","to":"B","conditions":[{"trigger":"go"}]}])"),
                "source state \"X\" is not a state"},
        BadFile{"UndecidableTransition", Controller(kTwoStates, R"([{"from":"A","to":"B"}])"),
                "(A -> B): has neither conditions nor an exit time"},
        BadFile{"AnyStateExitTime", Controller(kTwoStates, R"([{"from":"Any State","to":"B","exitTime":1}])"),
                "an \"Any State\" transition cannot have an exit time"},
        BadFile{"UndefinedParameter",
                Controller(kTwoStates, R"([{"from":"A","to":"B","conditions":[{"trigger":"tri_Hide"}]}])"),
                "condition 0: parameter \"tri_Hide\" is not defined"},
        BadFile{"WrongParameterKind",
                Controller(kTwoStates, R"([{"from":"A","to":"B","conditions":[{"bool":"go"}]}])"),
                "parameter \"go\" is a trigger, not a bool"},
        BadFile{"FloatEquality",
                Controller(kTwoStates,
                           R"([{"from":"A","to":"B","conditions":[{"float":"speed","op":"==","value":1}]}])"),
                "\"op\" must be \">\" or \"<\""},
        BadFile{"UnknownParameterType", Controller(kTwoStates, "[]", R"([{"name":"p","type":"string"}])"),
                "parameter \"p\": field \"type\" must be"},
        BadFile{"TriggerDefault",
                Controller(kTwoStates, "[]", R"([{"name":"t","type":"trigger","default":true}])"),
                "a trigger has no \"default\""},
        BadFile{"BoolDefaultAsNumber",
                Controller(kTwoStates, "[]", R"([{"name":"b","type":"bool","default":1}])"),
                "field \"default\": expected true or false"},
        BadFile{"DuplicateParameter",
                Controller(kTwoStates, "[]", R"([{"name":"p","type":"int"},{"name":"p","type":"bool"}])"),
                "parameter \"p\": defined twice"},
        BadFile{"KeysNotRising", Controller(R"([{"name":"In","length":1,"curves":[{"property":"localScale.x",
                               "keys":[[0,1],[0.5,2],[0.5,3]]}]}])"),
                "state \"In\", curve 0, key 2: times must rise strictly"},
        BadFile{"KeyOutsideTheState",
                Controller(R"([{"name":"In","length":1,"curves":[{"property":"active","keys":[[1.5,1]]}]}])"),
                "key 0: time must lie in 0..1"},
        BadFile{"KeyNotAPair",
                Controller(R"([{"name":"In","length":1,"curves":[{"property":"active","keys":[[0,1,2]]}]}])"),
                "expected a [time, value] pair"},
        BadFile{"UnknownInterpolation", Controller(R"([{"name":"In","length":1,"curves":[{"property":"active",
                               "interpolation":"cubic","keys":[[0,1]]}]}])"),
                "\"interpolation\" must be"},
        BadFile{"EventAfterTheEnd",
                Controller(R"([{"name":"In","length":1,"events":[{"time":1.2,"function":"Pop"}]}])"),
                "state \"In\", event 0: \"time\" must lie in 0..1"},
        BadFile{"EventWithoutFunction", Controller(R"([{"name":"In","length":1,"events":[{"time":0.5}]}])"),
                "event 0: field \"function\" is missing"},
        BadFile{"EventIntAsFloat",
                Controller(R"([{"name":"In","length":1,"events":[{"time":0.5,"function":"F","int":1.5}]}])"),
                "field \"int\": expected an integer"}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(AnimatorController, HashesAreCrc32AndStatesAreFoundByEitherName) {
    // "123456789" is the usual check input for CRC-32 and 0xCBF43926 its known result. Hashes are
    // plain ints, so a value with the top bit set, like this one, turns negative and needs the
    // cast to compare equal.
    EXPECT_EQ(eng::Animator::StringToHash("123456789"), static_cast<int>(0xCBF43926u));
    EXPECT_EQ(eng::Animator::StringToHash(""), 0);
    std::string error;
    auto controller = eng::AnimatorController::ParseText(Controller(kTwoStates), "inline", error);
    ASSERT_TRUE(controller) << error;
    const eng::AnimLayer& layer = controller->layers()[0];
    // The result is the index in the layer's state list, so "B" is 1. A state also answers to its
    // layer's name, a dot and its own name, but a wrong layer name in front gives -1.
    EXPECT_EQ(layer.FindState("B"), 1);
    EXPECT_EQ(layer.FindState("Base Layer.B"), 1);
    EXPECT_EQ(layer.FindState("Other.B"), -1);
    EXPECT_EQ(layer.FindStateByHash(eng::Animator::StringToHash("Base Layer.B")), 1);
    // The full path hash is taken over the layer and state names together, so it differs from the
    // hash of "A" alone.
    EXPECT_EQ(layer.states[0].fullPathHash, eng::Animator::StringToHash("Base Layer.A"));
}

TEST_F(AnimTest, StateInfoAnswersByNameAndHash) {
    eng::Animator* animator = MakeAnimator("TestBasic");
    animator->Play("In");
    // Play is only a request. The state is entered in the next update, so the info is read after a
    // step.
    Step();
    const eng::AnimatorStateInfo info = animator->GetCurrentAnimatorStateInfo(0);
    EXPECT_TRUE(info.IsName("In"));
    EXPECT_TRUE(info.IsName("Base Layer.In"));
    EXPECT_FALSE(info.IsName("Wait"));
    EXPECT_EQ(info.fullPathHash, eng::Animator::StringToHash("Base Layer.In"));
    EXPECT_EQ(info.shortNameHash, eng::Animator::StringToHash("In"));
    EXPECT_FLOAT_EQ(info.length, 0.5f);
    const auto clips = animator->GetCurrentAnimatorClipInfo(0);
    ASSERT_EQ(clips.size(), 1u);
    // The clip name is separate from the state's name: the state here is "In".
    EXPECT_EQ(clips[0].clipName, "Panel_In");
    EXPECT_TRUE(animator->HasState(0, eng::Animator::StringToHash("Base Layer.Shown")));
    EXPECT_TRUE(animator->HasState(0, eng::Animator::StringToHash("Shown")));
    EXPECT_FALSE(animator->HasState(0, eng::Animator::StringToHash("Base Layer.Nope")));
    EXPECT_FALSE(animator->HasState(1, info.fullPathHash));
}

TEST_F(AnimTest, UnknownNamesWarnAndChangeNothing) {
    eng::Animator* animator = MakeAnimator("TestBasic");
    animator->Play("Nope");
    animator->SetTrigger("tri_Nope");
    animator->SetBool("tri_Show", true);  // a trigger, not a bool
    animator->Play("In", 3);
    Step();
    // A refused call must leave nothing pending either. The step gives a wrongly queued Play or
    // trigger the chance to show itself, and the animator is still in "Wait".
    EXPECT_EQ(StateOf(animator), "Wait");
    EXPECT_FALSE(animator->GetBool("tri_Show"));
    EXPECT_EQ(log.Count(eng::LogLevel::Warning), 4);
    EXPECT_TRUE(
        log.Contains(eng::LogLevel::Warning, "state \"Nope\" could not be found in \"Anim/TestBasic\""));
    EXPECT_TRUE(log.Contains(eng::LogLevel::Warning, "parameter \"tri_Show\" is a trigger, not a bool"));
}

TEST_F(AnimTest, LoadLogsOneErrorNamingTheFileAndCachesGoodOnes) {
    test::TempDir dir;
    dir.Write("Anim/Good.json", Controller(kTwoStates));
    dir.Write("Anim/Broken.json", Controller(R"([{"name":"Open","length":-2}])"));
    dir.Write("Anim/Garbled.json", "{\"layers\": [}");
    // Replaces the root set by the fixture. TearDown restores the earlier root and clears the
    // cache, so nothing loaded from the temporary folder reaches later tests.
    eng::AssetPaths::SetAssetRoot(dir.Path());

    const auto good = eng::AnimatorController::Load("Anim/Good");
    ASSERT_TRUE(good);
    // Comparing shared pointers compares addresses, so this shows that the second Load gives the
    // same controller and does not parse the file into a new one.
    EXPECT_EQ(eng::AnimatorController::Load("Anim/Good"), good);
    // The source is the path as it was asked for, without the asset root or the ".json" ending.
    EXPECT_EQ(good->source(), "Anim/Good");

    // Four ways to fail: a fault in the content, text that is not JSON, no such file, and a path
    // that climbs above the root. Clearing the log on each pass makes the count hold for that path
    // alone.
    for (const char* path : {"Anim/Broken", "Anim/Garbled", "Anim/Missing", "../Anim/Good"}) {
        log.Clear();
        EXPECT_EQ(eng::AnimatorController::Load(path), nullptr) << path;
        EXPECT_EQ(log.Count(eng::LogLevel::Error), 1) << path;
    }
    log.Clear();
    // This path has already failed in the loop above. It must log its error again, so a failure is
    // not remembered as a silent null.
    EXPECT_EQ(eng::AnimatorController::Load("Anim/Broken"), nullptr);
    // ASSERT, because back() below needs at least one entry.
    ASSERT_EQ(log.Count(eng::LogLevel::Error), 1);
    // The single error has to carry the asset path, the file's name and the place of the fault, so
    // that the file can be mended from the log alone.
    const std::string& message = log.Entries().back().text;
    EXPECT_NE(message.find("\"Anim/Broken\""), std::string::npos) << message;
    EXPECT_NE(message.find("Broken.json"), std::string::npos) << message;
    EXPECT_NE(message.find("state \"Open\": \"length\" must be above 0"), std::string::npos) << message;

    auto* animator = eng::GameObject::Create("a")->AddComponent<eng::Animator>();
    EXPECT_FALSE(animator->LoadController("Anim/Broken"));
    // A failed load leaves an animator that had no controller still without one.
    EXPECT_EQ(animator->runtimeAnimatorController(), nullptr);
}

}  // namespace
