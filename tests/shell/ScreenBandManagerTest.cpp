/*
 * Builds the screen band manager on screens of several shapes and checks the four bands that cover
 * what lies outside the design area: their thickness, place, lines, sprite, colours and
 * visibility. The top and bottom bands live on one canvas and the left and right ones on another,
 * each scaled in its own way, so the expected numbers are worked out per canvas. Most tests build
 * the manager, step a frame or two so that its first-frame work is done, and then read the bands;
 * errors in the set-up are recognised by their log text.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/render/Camera.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiBuilder.h"
#include "src/content/ScreenObjectBuilder.h"
#include "src/shell/ScreenBandManager.h"
#include "tests/shell/ShellFixture.h"

namespace {

using eng::Vector2;
using eng::Vector4;
using Dir = ScreenBandManager::eBundDirectionType;
using Look = ScreenBandManager::eBundSpriteType;

// The log checks look for these texts, so a change of wording in the manager has to be made here
// as well.
constexpr const char* kNoMainCanvas =
    "MainCanvasがNullです。このプロジェクトで扱うメインのキャンバスを設定してください。";
constexpr const char* kBadLook = "無効な列挙番号: 配列の最大要素番号を超えている可能性があります。";
constexpr const char* kNoSprite = "スプライトの設定がされていません。";
constexpr const char* kFaintLine = "帯線のα値が極端に低いです！もしかしたらほぼ見えないかも・・・";

// Offers the manager and short ways to a band's size and image. The design size of the fixture's
// screen is 720 x 1280, so without a call to SetScreen no band is needed.
class BandTest : public shell_test::ShellTest {
protected:
    // The game's main canvas: 720 x 1280 design, matching the width.
    ScreenBandManager* Build(bool withMainCanvas = true) {
        // Without a main canvas the member stays null and is handed to the builder as it is, which
        // is how the missing-canvas error is provoked.
        mainCanvas = withMainCanvas ? eng::UiBuilder::CreateCanvas("MainCanvas") : nullptr;
        return ScreenObjectBuilder::BuildScreenBandManager(mainCanvas);
    }
    static eng::GameObject* Band(ScreenBandManager* m, Dir d) {
        // The array is indexed by the direction's enum value, so the order of the enum and of the
        // built bands must agree.
        return m->_ScreenBandArray[static_cast<size_t>(d)].Get();
    }
    static Vector2 SizeOf(eng::GameObject* go) {
        return go->GetComponent<eng::RectTransform>()->rect().size();
    }
    static eng::Image* ImageOf(eng::GameObject* go) { return go->GetComponent<eng::Image>(); }

    eng::Canvas* mainCanvas = nullptr;
};

struct BandCase {
    int width;
    int height;
    float tb;      // thickness of the top and bottom bands, canvas units
    float tbLine;  // and of their lines
    float lr;
    float lrLine;
};

class BandSizeTest : public BandTest, public ::testing::WithParamInterface<BandCase> {};

// A band is as thick as the whole excess of its canvas over the design, not half of it. For 1080 x
// 1923 the TB scale is 1080 / 720 = 1.5, the canvas is 1282 high, and 1282 - 1280 gives 2, which
// also caps the line at 2. For 1536 x 2048 the LR scale is 2048 / 1280 = 1.6, the canvas is 960
// wide, and 960 - 720 gives 240.
TEST_P(BandSizeTest, BandsAreAsThickAsTheCanvasExceedsTheDesign) {
    const BandCase& c = GetParam();
    SetScreen(c.width, c.height);
    ScreenBandManager* manager = Build();
    Step(2);

    EXPECT_EQ(manager->ResolutionWidth(), 720);
    EXPECT_EQ(manager->ResolutionHeight(), 1280);
    // The long side of a band is compared with the canvas's own size, since that differs from the
    // design whenever there is a band to show.
    const float tbWidth = manager->_TBCanvas->size().x;
    const float lrHeight = manager->_LRCanvas->size().y;
    for (Dir d : {Dir::TOP, Dir::BOTTOM}) {
        const Vector2 band = SizeOf(Band(manager, d));
        const Vector2 line = SizeOf(manager->BandLine(d));
        EXPECT_NEAR(band.x, tbWidth, 1e-3f);
        EXPECT_NEAR(band.y, c.tb, 1e-2f);
        EXPECT_NEAR(line.y, c.tbLine, 1e-2f);
    }
    for (Dir d : {Dir::LEFT, Dir::RIGHT}) {
        const Vector2 band = SizeOf(Band(manager, d));
        const Vector2 line = SizeOf(manager->BandLine(d));
        EXPECT_NEAR(band.x, c.lr, 1e-2f);
        EXPECT_NEAR(band.y, lrHeight, 1e-3f);
        EXPECT_NEAR(line.x, c.lrLine, 1e-2f);
        EXPECT_EQ(ImageOf(manager->BandLine(d))->color(), manager->BandLineColor());
    }
}

// TB canvas matches the width, LR canvas the height; lines are 4 units at most.
INSTANTIATE_TEST_SUITE_P(
    Screens, BandSizeTest,
    ::testing::Values(BandCase{720, 1280, 0, 0, 0, 0},
                      BandCase{1080, 2340, 280, 4, 0, 0},  // 720 x 1560 and 591 x 1280
                      BandCase{1080, 1923, 2, 2, 0, 0},    // a band thinner than the line
                      // The TB canvas is only 960 high, below its reference: no top or bottom bands.
                      BandCase{1536, 2048, 0, 0, 240, 4}),
    [](const auto& info) {
        // Test names may hold only letters, digits and underscores, hence the plain "x" between
        // the numbers.
        return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
    });

// The screen's centre is at 1170 and half the design is 640 * 1.5 = 960 pixels, so the design runs
// from 210 to 2130. The line is 4 units, or 6 pixels, and grows outwards from 2130 to 2136. Corner
// 0 is a lower corner and corner 1 an upper one; the outer edges need only reach the screen's
// edge, as the bands are thicker than the gap.
TEST_F(BandTest, BandsLieOutsideTheDesignWithTheirLineOnTheInnerEdge) {
    SetScreen(1080, 2340);  // TB canvas: 1.5 px per unit, design top edge at 1170 + 640 * 1.5
    ScreenBandManager* manager = Build();
    Step(2);
    const auto top = Band(manager, Dir::TOP)->GetComponent<eng::RectTransform>()->GetWorldCorners();
    EXPECT_NEAR(top[0].y, 2130.0f, 0.01f);
    EXPECT_GE(top[1].y, 2340.0f);
    const auto topLine = manager->BandLine(Dir::TOP)->GetComponent<eng::RectTransform>()->GetWorldCorners();
    EXPECT_NEAR(topLine[0].y, 2130.0f, 0.01f);
    EXPECT_NEAR(topLine[1].y, 2136.0f, 0.01f);
    const auto bottom = Band(manager, Dir::BOTTOM)->GetComponent<eng::RectTransform>()->GetWorldCorners();
    EXPECT_NEAR(bottom[1].y, 210.0f, 0.01f);
    EXPECT_LE(bottom[0].y, 0.0f);
    EXPECT_EQ(manager->BandLine(Dir::BOTTOM)->transform()->parent(), Band(manager, Dir::BOTTOM)->transform());
}

TEST_F(BandTest, BandCanvasesTakeTheMainCanvasReferenceAndLinesAreFirstChildren) {
    eng::Canvas* main = eng::UiBuilder::CreateCanvas("MainCanvas");
    // Changed before the manager is built, because the builder is what passes the reference on to
    // both band canvases.
    main->GetComponent<eng::CanvasScaler>()->SetReferenceResolution(Vector2(640, 1136));
    ScreenBandManager* manager = ScreenObjectBuilder::BuildScreenBandManager(main);
    for (eng::Canvas* canvas : {manager->_TBCanvas.Get(), manager->_LRCanvas.Get()}) {
        EXPECT_EQ(canvas->GetComponent<eng::CanvasScaler>()->referenceResolution(), Vector2(640, 1136));
    }
    Step();
    EXPECT_EQ(manager->ResolutionWidth(), 640);
    EXPECT_EQ(manager->ResolutionHeight(), 1136);
    for (int i = 0; i < 4; ++i) {
        const auto d = static_cast<Dir>(i);
        // The line must be child 0 of its band.
        EXPECT_EQ(manager->BandLine(d), Band(manager, d)->transform()->GetChild(0)->gameObject());
        EXPECT_EQ(ImageOf(Band(manager, d))->color(), Vector4(0, 0, 0, 1));
        EXPECT_EQ(ImageOf(Band(manager, d))->sprite(), manager->BundSpriteDataList()[0]._BundSprite);
    }
    EXPECT_EQ(log.Count(eng::LogLevel::Error) + log.Count(eng::LogLevel::Warning), 0);
}

// The error is already there after building, before any frame. The resolution then stays 0, as
// there is no canvas to take it from.
TEST_F(BandTest, MissingMainCanvasIsReported) {
    ScreenBandManager* manager = Build(false);
    EXPECT_TRUE(log.Contains(eng::LogLevel::Error, kNoMainCanvas));
    Step(2);  // the bands still size from their own canvases
    EXPECT_EQ(manager->ResolutionHeight(), 0);
}

TEST_F(BandTest, LookIndexBeyondTheListStopsTheFirstFrame) {
    ScreenBandManager* manager = Build();
    manager->_BundSpriteEnum = Look::MAX;
    // A fully transparent line would set off the faint-line warning. Its absence below proves that
    // the bad index ended the first-frame work before that check.
    manager->SetBandLineColor(Vector4(0, 0, 0, 0));
    Step();
    EXPECT_TRUE(log.Contains(eng::LogLevel::Error, kBadLook));
    EXPECT_EQ(ImageOf(Band(manager, Dir::TOP))->sprite(), nullptr);
    EXPECT_FALSE(log.Contains(kFaintLine));  // the step stopped before the check

    log.Clear();
    manager->BandSpriteChange();
    EXPECT_TRUE(log.Contains(eng::LogLevel::Error, kBadLook));
}

// The limit is exclusive: 0.1 warns, and exactly 0.15 does not.
TEST_F(BandTest, FaintLineWarnsOnTheFirstFrame) {
    for (float alpha : {0.1f, 0.15f}) {
        ScreenBandManager* manager = Build();
        manager->SetBandLineColor(Vector4(1, 1, 1, alpha));
        log.Clear();
        Step();
        EXPECT_EQ(log.Contains(eng::LogLevel::Warning, kFaintLine), alpha < 0.15f) << alpha;
        // Both objects have to be gone before the next round, since a second manager removes
        // itself while the first one lives. The step carries out the pending destruction.
        eng::Destroy(manager->gameObject());
        eng::Destroy(mainCanvas->gameObject());
        Step();
    }
}

TEST_F(BandTest, ChangingTheLookNeedsASprite) {
    ScreenBandManager* manager = Build();
    Step();
    const auto original = ImageOf(Band(manager, Dir::LEFT))->sprite();
    ASSERT_NE(original, nullptr);

    // An entry with a colour but no sprite. The change is refused as a whole: neither the sprite
    // nor the colour of the bands may move.
    ScreenBandManager::BundSpriteData plain;
    plain._BundColor = Color32{10, 20, 30, 255};
    manager->SetBundSpriteDataList({plain});
    manager->BandSpriteChange(Look::DEFAULT);
    EXPECT_TRUE(log.Contains(eng::LogLevel::Warning, kNoSprite));
    EXPECT_EQ(ImageOf(Band(manager, Dir::LEFT))->sprite(), original);
    EXPECT_EQ(ImageOf(Band(manager, Dir::LEFT))->color(), Vector4(0, 0, 0, 1));

    // Edits the manager's own list in place, after which the same call applies both sprite and
    // colour to all four bands.
    manager->BundSpriteDataList()[0]._BundSprite = eng::UiBuilder::RoundedRectSprite();
    manager->BandSpriteChange(Look::DEFAULT);
    for (int i = 0; i < 4; ++i) {
        eng::Image* image = ImageOf(Band(manager, static_cast<Dir>(i)));
        EXPECT_EQ(image->sprite(), manager->BundSpriteDataList()[0]._BundSprite);
        EXPECT_EQ(image->color(), (Color32{10, 20, 30, 255}.ToColor()));
    }
}

// Setting a flag alone shows nothing; BandDispFlagSetting carries the flags over to the objects.
// The line flag works apart from the band flags, so the left line is hidden here on a band that
// stays visible.
TEST_F(BandTest, DisplayFlagsShowAndHideBandsAndLines) {
    ScreenBandManager* manager = Build();
    Step();
    manager->SetBandTB_DispFlag(false);
    manager->_LineDispFlag = false;
    manager->BandDispFlagSetting();
    EXPECT_FALSE(Band(manager, Dir::TOP)->activeSelf());
    EXPECT_FALSE(Band(manager, Dir::BOTTOM)->activeSelf());
    EXPECT_TRUE(Band(manager, Dir::LEFT)->activeSelf());
    EXPECT_FALSE(manager->BandLine(Dir::LEFT)->activeSelf());

    manager->SetBandTB_DispFlag(true);
    manager->_BandLR_DispFlag = false;
    manager->_LineDispFlag = true;
    manager->BandDispFlagSetting();
    EXPECT_TRUE(Band(manager, Dir::TOP)->activeSelf());
    EXPECT_FALSE(Band(manager, Dir::RIGHT)->activeSelf());
    EXPECT_TRUE(manager->BandLine(Dir::TOP)->activeSelf());
}

// No frame passes before the checks, so the copy is only marked for destruction and can still be
// read.
TEST_F(BandTest, ASecondManagerRemovesItself) {
    ScreenBandManager* first = Build();
    ScreenBandManager* copy = ScreenObjectBuilder::BuildScreenBandManager(mainCanvas);
    EXPECT_EQ(ScreenBandManager::Instance(), first);
    EXPECT_TRUE(copy->gameObject()->IsDestroyPending());
}

}  // namespace

namespace {

// With a scene on screen the bands read as more of it: a camera looking out level sees
// sky above and beside and the ground below; looking straight down it sees ground all
// round, unless the ground ends before the view's edges; once the ground goes, sky
// everywhere.
TEST_F(BandTest, BandsTakeTheColoursTheViewShowsAtItsEdges) {
    // The background is given alpha 0 and the ground alpha 0.5, yet the bands are expected with
    // alpha 1: only the colour is taken over, so that the bands stay opaque.
    ScreenBandManager* manager = Build();
    eng::GameObject* cameraObject = eng::GameObject::Create("Main Camera");
    cameraObject->SetTag("MainCamera");
    cameraObject->transform()->SetPosition(eng::Vector3(0, 10, -30));
    cameraObject->transform()->LookAt(eng::Vector3(0, 10, 0));
    auto* camera = cameraObject->AddComponent<eng::Camera>();
    camera->backgroundColor = Vector4(0.5f, 0.8f, 0.9f, 0.0f);
    eng::GameObject* ground = eng::GameObject::Create("Ground");
    const Vector4 grass(0.3f, 0.6f, 0.2f, 1.0f);
    const Vector4 sky(0.5f, 0.8f, 0.9f, 1.0f);
    manager->SetGround(ground, Vector4(0.3f, 0.6f, 0.2f, 0.5f), Vector2(500, 500));
    Step(2);
    EXPECT_EQ(manager->BandColor(Dir::TOP), sky);
    EXPECT_EQ(manager->BandColor(Dir::LEFT), sky);
    EXPECT_EQ(manager->BandColor(Dir::RIGHT), sky);
    EXPECT_EQ(manager->BandColor(Dir::BOTTOM), grass);
    EXPECT_EQ(ImageOf(manager->BandLine(Dir::BOTTOM))->color(), grass);

    // Aims 0.1 to the front over a drop of 10, almost straight down, without the view direction
    // running exactly along the up axis.
    cameraObject->transform()->LookAt(eng::Vector3(0, 0, -29.9f));
    Step(2);
    for (Dir d : {Dir::TOP, Dir::BOTTOM, Dir::LEFT, Dir::RIGHT}) EXPECT_EQ(manager->BandColor(d), grass);
    // The ground shrinks to 2 x 2 around the origin, about 30 units from the point below the
    // camera, so no edge of the view meets it.
    manager->SetGround(ground, grass, Vector2(2, 2));
    Step(2);
    for (Dir d : {Dir::TOP, Dir::BOTTOM, Dir::LEFT, Dir::RIGHT}) EXPECT_EQ(manager->BandColor(d), sky);

    // The manager still holds the destroyed ground and must treat it as none. The new background
    // colour shows that the bands are read afresh and not left over from the step before.
    eng::Destroy(ground);
    camera->backgroundColor = Vector4(0.1f, 0.1f, 0.2f, 1.0f);
    Step(2);
    for (Dir d : {Dir::TOP, Dir::BOTTOM, Dir::LEFT, Dir::RIGHT})
        EXPECT_EQ(manager->BandColor(d), Vector4(0.1f, 0.1f, 0.2f, 1.0f));
}

}  // namespace
