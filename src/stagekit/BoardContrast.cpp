/*
 * Measures how well the pieces of a stage's board stand out from what lies around them.
 * MeasureStage boots an engine of its own, taps through the title and waits for the drawing phase;
 * MeasureBoard then gathers the renderers of each kind of piece and has DrawFrame picture them as
 * they are, hidden and in a key colour. MeasurePieces finds the pieces where those pictures differ
 * and compares the brightness inside with that of a ring outside. The steps of MeasureBoard depend
 * on their order, as it switches renderers off and on and finally draws lines on the board.
 */
#include "src/stagekit/BoardContrast.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>

#include "engine/core/Core.h"
#include "engine/input/Input.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "src/board/StageManager.h"
#include "src/common/ConstDefine.h"
#include "src/content/GameContent.h"
#include "src/drawing/DrawArea.h"
#include "src/game/MainGameManager.h"
#include "src/media/ParticleManager.h"
#include "src/presentation/CameraControl.h"
#include "src/presentation/StageIdeaCard.h"
#include "src/shell/GameContentsAnimManager.h"
#include "src/shell/GlobalFunctionManager.h"
#include "src/trains/FieldItemManager.h"
#include "src/trains/RunTrainData.h"
#include "src/trains/TrainClass.h"
#include "src/trains/TrainManager.h"

namespace {

using Element = BoardContrast::Element;

// Undoes the sRGB curve for one channel from 0 to 1, since brightness may be weighted and summed
// only in linear light. A channel of 0.5 comes out as about 0.21.
float Linear(float c) { return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f); }

// Any channel off by more than this (of 255) counts as changed.
constexpr int kChangeThreshold = 3;

// Compares red, green and blue and leaves alpha out. With the threshold of 3, a channel going from
// 100 to 103 is still the same and 104 is a change.
bool Differs(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b, size_t pixel) {
    const size_t i = pixel * 4;
    for (size_t c = 0; c < 3; ++c) {
        if (std::abs(static_cast<int>(a[i + c]) - static_cast<int>(b[i + c])) > kChangeThreshold) return true;
    }
    return false;
}

float PixelLuminance(const std::vector<uint8_t>& px, size_t pixel) {
    const size_t i = pixel * 4;
    return BoardContrast::Luminance(eng::Vector4(px[i] / 255.0f, px[i + 1] / 255.0f, px[i + 2] / 255.0f, 1));
}

// Reorders the caller's vector. With an even count it takes the upper of the two middle values, so
// 0.2 and 0.8 give 0.8; an empty vector gives 0.
float Median(std::vector<float>& values) {
    if (values.empty()) return 0.0f;
    const size_t mid = values.size() / 2;
    std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(mid), values.end());
    return values[mid];
}

const std::shared_ptr<eng::Material>& KeyMaterial() {
    static const std::shared_ptr<eng::Material> key =
        eng::Material::Create("ContrastKey", eng::Vector4(1, 0, 1, 1), true);
    return key;
}

// Walks the tree depth first. An inactive object or a skipped name drops its whole subtree, and a
// null root adds nothing, so callers can pass the result of Find unchecked. Disabled renderers
// have to stay out: whoever hides the collected ones later enables them all again, which would
// make a disabled one appear.
void CollectRenderers(eng::Transform* root, std::vector<eng::Renderer*>& out,
                      const std::set<std::string>& skip = {}) {
    if (!root || !root->gameObject()->activeInHierarchy()) return;
    if (skip.count(root->gameObject()->name())) return;
    for (eng::Renderer* r : root->gameObject()->GetComponents<eng::Renderer>()) {
        if (r->enabled() && r->kind() != eng::Renderer::Kind::Particles) out.push_back(r);
    }
    for (eng::Transform* child : root->children()) CollectRenderers(child, out, skip);
}

std::vector<DrawArea*> DrawAreas(StageManager& board) {
    std::vector<DrawArea*> areas;
    std::set<DrawArea*> seen;
    // An area can fill several cells of the grid, so each is taken once, in the order it is first
    // met. The cast drops empty cells and other kinds of panel.
    for (const auto& row : board.m_cPanels) {
        for (const auto& cell : row) {
            auto* area = dynamic_cast<DrawArea*>(cell.Get());
            if (area && seen.insert(area).second) areas.push_back(area);
        }
    }
    return areas;
}

// One line per slot, each between two free anchors as far apart as they lie, drawn
// through the area's own operations as a finger would.
void DrawLines(DrawArea& area) {
    std::vector<AnchorData*> free;
    for (const auto& ref : area.m_cAnchorsData) {
        if (ref && ref->gameObject()->activeInHierarchy()) free.push_back(ref.Get());
    }
    // Each pass uses up two anchors. With five free anchors and three slots this makes two lines
    // and leaves one anchor over.
    for (size_t slot = 0; slot < area._DrawLineArray.size() && free.size() >= 2; ++slot) {
        AnchorData* from = free.front();
        auto far = std::max_element(free.begin() + 1, free.end(), [&](AnchorData* a, AnchorData* b) {
            return glm::distance(a->Position(), from->Position()) < glm::distance(b->Position(), from->Position());
        });
        AnchorData* to = *far;
        const eng::Vector3 p = from->Position();
        const eng::Vector3 q = to->Position();
        area.StartPos(p);
        // Seven points between the ends, at 1/8 to 7/8 of the way; StartPos and EndPos give the
        // ends themselves.
        for (int i = 1; i < 8; ++i) area.AddPos(p + (q - p) * (static_cast<float>(i) / 8.0f));
        area.EndPos(q);
        // The far anchor has to go first: erasing the front would shift the vector and invalidate
        // the iterator.
        free.erase(far);
        free.erase(free.begin());
    }
}

}  // namespace

const char* BoardContrast::ElementName(Element element) {
    switch (element) {
        case Element::Pad: return "pad";
        case Element::Anchor: return "anchor";
        case Element::GoalFrame: return "goal-frame";
        case Element::GoalNumber: return "goal-number";
        case Element::Train: return "train";
        case Element::Line: return "line";
        case Element::Count: break;
    }
    return "?";
}

// The weights add up to 1, so black gives 0 and white gives 1. Alpha has no part in it.
float BoardContrast::Luminance(const eng::Vector4& srgb) {
    return 0.2126f * Linear(srgb.r) + 0.7152f * Linear(srgb.g) + 0.0722f * Linear(srgb.b);
}

// The order of the arguments does not matter. Equal values give 1 and black against white gives
// 1.05 / 0.05 = 21, the highest possible for luminances from 0 to 1.
float BoardContrast::Ratio(float a, float b) {
    const float hi = std::max(a, b);
    const float lo = std::min(a, b);
    return (hi + 0.05f) / (lo + 0.05f);
}

// On equal ratios the earlier figure stays; without a figure for the element the result is empty.
std::optional<BoardContrast::Figure> BoardContrast::Report::Lowest(Element element) const {
    std::optional<Figure> lowest;
    for (const Figure& f : figures) {
        if (f.element == element && (!lowest || f.ratio < lowest->ratio)) lowest = f;
    }
    return lowest;
}

// A piece too small to measure or a coin that looks like an anchor fails the report, even when
// every measured ratio is high enough.
bool BoardContrast::Report::Passes() const {
    if (!error.empty() || !missing.empty() || !looks.empty()) return false;
    return std::all_of(figures.begin(), figures.end(), [](const Figure& f) { return f.ratio >= kMinimumRatio; });
}

// Works in three steps: mark the pixels that belong to the group, split them into connected
// pieces, then measure each piece in the shown picture against its surroundings. The hidden and
// keyed pictures serve only to find the pixels. Pictures of unequal size give an empty result.
std::vector<BoardContrast::Figure> BoardContrast::MeasurePieces(const eng::Texture& shown, const eng::Texture& hidden,
                                                                const eng::Texture& keyed, Element element,
                                                                bool asOne) {
    std::vector<Figure> out;
    const int w = shown.width();
    const int h = shown.height();
    if (hidden.width() != w || hidden.height() != h || keyed.width() != w || keyed.height() != h) return out;
    const auto& a = shown.pixels();
    const auto& b = hidden.pixels();
    const auto& k = keyed.pixels();
    const size_t n = static_cast<size_t>(w) * static_cast<size_t>(h);
    std::vector<uint8_t> footprint(n, 0);
    // Hiding a piece changes nothing where it has the colour of what lies behind it, which is just
    // the poor contrast to be found. The keyed picture still shows those pixels, so either
    // difference counts.
    for (size_t i = 0; i < n; ++i) footprint[i] = Differs(a, b, i) || Differs(a, k, i);

    // The ring width is set for a picture 720 pixels wide and grows with it: at 1440 it doubles.
    // It never falls below 2 pixels.
    const int ring = std::max(2, static_cast<int>(std::lround(kRingPixels * w / 720.0f)));
    std::vector<int> component(n, -1);
    // Holds the id of the last piece that counted the pixel in its ring. As ids differ, it needs
    // no clearing between pieces, and a pixel between two pieces can count for both.
    std::vector<int> ringStamp(n, -1);
    std::vector<size_t> stack;
    int id = 0;
    for (size_t start = 0; start < n; ++start) {
        if (!footprint[start] || component[start] >= 0) continue;
        // The piece: every footprint pixel 8-connected to this one.
        std::vector<size_t> pixels;
        stack.assign(1, start);
        component[start] = id;
        // Takes the whole footprint as one piece, connected or not. The scan has reached its first
        // pixel here, so nothing before it is missed. The emptied stack skips the fill below, and
        // later starts are passed over because their component is set.
        if (asOne) {
            stack.clear();
            for (size_t p = start; p < n; ++p) {
                if (footprint[p]) {
                    component[p] = id;
                    pixels.push_back(p);
                }
            }
        }
        while (!stack.empty()) {
            const size_t p = stack.back();
            stack.pop_back();
            pixels.push_back(p);
            const int x = static_cast<int>(p % static_cast<size_t>(w));
            const int y = static_cast<int>(p / static_cast<size_t>(w));
            for (int dy = -1; dy <= 1; ++dy) {
                for (int dx = -1; dx <= 1; ++dx) {
                    const int nx = x + dx;
                    const int ny = y + dy;
                    if (nx < 0 || ny < 0 || nx >= w || ny >= h) continue;
                    const size_t q = static_cast<size_t>(ny) * static_cast<size_t>(w) + static_cast<size_t>(nx);
                    if (footprint[q] && component[q] < 0) {
                        // Marked when pushed, not when popped, so that a pixel reached from
                        // several neighbours enters the stack once.
                        component[q] = id;
                        stack.push_back(q);
                    }
                }
            }
        }
        // Smaller specks give no figure. Their pixels stay in the footprint, though, and so are
        // kept out of the rings of other pieces.
        if (static_cast<int>(pixels.size()) >= kMinimumPixels) {
            std::vector<float> inside;
            std::vector<float> outside;
            std::array<std::vector<float>, 3> channels;
            double sx = 0;
            double sy = 0;
            int x0 = w, y0 = h, x1 = -1, y1 = -1;
            // The start values lie outside what a pixel can reach, so the first one sets all four.
            // These are the bounds of the piece along the two diagonals.
            int u0 = w + h, v0 = w + h, u1 = -w - h, v1 = -w - h;  // x + y and x - y
            for (const size_t p : pixels) {
                inside.push_back(PixelLuminance(a, p));
                for (size_t c = 0; c < 3; ++c) channels[c].push_back(a[p * 4 + c] / 255.0f);
                const int x = static_cast<int>(p % static_cast<size_t>(w));
                const int y = static_cast<int>(p / static_cast<size_t>(w));
                sx += x;
                sy += y;
                x0 = std::min(x0, x);
                y0 = std::min(y0, y);
                x1 = std::max(x1, x);
                y1 = std::max(y1, y);
                u0 = std::min(u0, x + y);
                u1 = std::max(u1, x + y);
                v0 = std::min(v0, x - y);
                v1 = std::max(v1, x - y);
                // Looks at a square around each pixel of the piece; together these squares cover
                // the piece and a band around it.
                for (int dy = -ring; dy <= ring; ++dy) {
                    for (int dx = -ring; dx <= ring; ++dx) {
                        const int nx = x + dx;
                        const int ny = y + dy;
                        if (nx < 0 || ny < 0 || nx >= w || ny >= h) continue;
                        const size_t q =
                            static_cast<size_t>(ny) * static_cast<size_t>(w) + static_cast<size_t>(nx);
                        // Pixels of a neighbouring piece of the same group are no background, so
                        // the whole footprint is left out, not just this piece.
                        if (footprint[q] || ringStamp[q] == id) continue;
                        ringStamp[q] = id;
                        outside.push_back(PixelLuminance(a, q));
                    }
                }
            }
            // A piece with no free pixel near it, such as one that fills the picture, has nothing
            // to be compared with and gives no figure.
            if (!outside.empty()) {
                Figure f;
                f.element = element;
                f.pixels = static_cast<int>(pixels.size());
                f.centre = eng::Vector2(static_cast<float>(sx / pixels.size()), static_cast<float>(sy / pixels.size()));
                f.inside = Median(inside);
                f.outside = Median(outside);
                f.ratio = Ratio(f.inside, f.outside);
                f.colour = eng::Vector3(Median(channels[0]), Median(channels[1]), Median(channels[2]));
                const float count = static_cast<float>(pixels.size());
                // The share of its upright bounding box that the piece fills. A 10 by 10 square
                // fills it all and gives 1; a large disc gives about 0.79.
                const float upright = count / static_cast<float>((x1 - x0 + 1) * (y1 - y0 + 1));
                // A turned box of u by v spans half that many pixels.
                const float turned = 2.0f * count / static_cast<float>((u1 - u0 + 1) * (v1 - v0 + 1));
                // Below zero for an upright square, near zero for a disc and above zero for a
                // square standing on its corner. The 10 by 10 square spans 19 by 19 along the
                // diagonals, so it has 200 / 361 - 1, about -0.45.
                f.corners = turned - upright;
                out.push_back(f);
            }
        }
        ++id;
    }
    return out;
}

// Turns an sRGB colour with channels from 0 to 1 into CIE Lab, where distances come closer to what
// the eye sees. The result holds lightness in x and the two colour axes in y and z; white gives
// about (100, 0, 0).
eng::Vector3 BoardContrast::Lab(const eng::Vector3& srgb) {
    const eng::Vector3 l(Linear(srgb.r), Linear(srgb.g), Linear(srgb.b));
    // XYZ, each over the white point.
    const eng::Vector3 xyz((0.4124f * l.r + 0.3576f * l.g + 0.1805f * l.b) / 0.95047f,
                           0.2126f * l.r + 0.7152f * l.g + 0.0722f * l.b,
                           (0.0193f * l.r + 0.1192f * l.g + 0.9505f * l.b) / 1.08883f);
    // The cube root becomes ever steeper towards zero, so dark values take a straight line, which
    // meets the root at about 0.207.
    auto f = [](float t) { return t > 0.008856f ? std::cbrt(t) : 7.787f * t + 16.0f / 116.0f; };
    const eng::Vector3 g(f(xyz.x), f(xyz.y), f(xyz.z));
    return eng::Vector3(116.0f * g.y - 16.0f, 500.0f * (g.x - g.y), 200.0f * (g.y - g.z));
}

// Checks colour and shape separately, so the result can hold two problems. If either kind is
// absent there is nothing to confuse, and the list is empty.
std::vector<std::string> BoardContrast::CompareAnchorsAndCoins(const std::vector<Figure>& anchors,
                                                               const std::vector<Figure>& coins) {
    std::vector<std::string> problems;
    if (anchors.empty() || coins.empty()) return problems;
    // Each kind by its median piece: one anchor half under a goal frame, or a coin turned
    // edge-on as it spins, is not the look of its kind.
    auto typical = [](const std::vector<Figure>& pieces) {
        std::array<std::vector<float>, 4> values;
        for (const Figure& f : pieces) {
            for (int c = 0; c < 3; ++c) values[static_cast<size_t>(c)].push_back(f.colour[c]);
            values[3].push_back(f.corners);
        }
        Figure f;
        // Each channel has its own median, so the typical colour need not be that of any single
        // piece.
        f.colour = eng::Vector3(Median(values[0]), Median(values[1]), Median(values[2]));
        f.corners = Median(values[3]);
        return f;
    };
    const Figure anchor = typical(anchors);
    const Figure coin = typical(coins);
    char line[160];
    const eng::Vector3 a = Lab(anchor.colour);
    const eng::Vector3 c = Lab(coin.colour);
    constexpr float kGrey = 10.0f;  // chroma below which a hue means little
    // The angle of a nearly grey colour swings with the smallest change. If either colour is that
    // weak, the plain distance in Lab decides instead of the hue.
    if (std::hypot(a.y, a.z) < kGrey || std::hypot(c.y, c.z) < kGrey) {
        const float apart = glm::distance(a, c);
        if (apart < kMinimumColourDifference) {
            std::snprintf(line, sizeof line, "the coins have the anchors' colour (delta E %.1f)", apart);
            problems.push_back(line);
        }
    } else {
        float hue = std::abs(std::atan2(a.z, a.y) - std::atan2(c.z, c.y)) * 180.0f / 3.14159265f;
        // Hues lie on a circle. Angles of 170 and -170 degrees differ by 340 as numbers, but are
        // only 20 degrees apart.
        if (hue > 180.0f) hue = 360.0f - hue;
        if (hue < kMinimumHueDifference) {
            std::snprintf(line, sizeof line, "the coins have the anchors' colour (hue %.0f degrees apart)",
                          hue);
            problems.push_back(line);
        }
    }
    if (std::abs(anchor.corners - coin.corners) < kMinimumCornersDifference) {
        std::snprintf(line, sizeof line, "the coins have the anchors' shape (corners %.2f against %.2f)",
                      coin.corners, anchor.corners);
        problems.push_back(line);
    }
    return problems;
}

// Changes the renderers for one picture and puts them back before returning. For the hidden look
// they must be enabled on entry, as all of them are enabled afterwards. Without a render backend
// it returns null and touches nothing.
BoardContrast::Frame BoardContrast::DrawFrame(eng::Engine& engine, const std::vector<eng::Renderer*>& renderers,
                                              Look look) {
    eng::RenderSystem& render = engine.GetSystem<eng::RenderSystem>();
    if (!render.hasBackend()) return nullptr;
    struct Saved {
        std::vector<std::shared_ptr<eng::Material>> materials;
        eng::Vector4 colour{1};
        eng::Vector4 start{1};
        eng::Vector4 end{1};
    };
    std::vector<Saved> saved(renderers.size());
    for (size_t i = 0; i < renderers.size(); ++i) {
        eng::Renderer* r = renderers[i];
        if (look == Look::Hidden) {
            r->SetEnabled(false);
        } else if (look == Look::Keyed) {
            saved[i].materials = r->sharedMaterials();
            if (auto* sprite = dynamic_cast<eng::SpriteRenderer*>(r)) {
                saved[i].colour = sprite->color;
                // Keeps the sprite's own alpha, so a see-through sprite stays as see-through in
                // the key colour.
                sprite->color = eng::Vector4(1, 0, 1, sprite->color.a);
            } else if (auto* line = dynamic_cast<eng::LineRenderer*>(r)) {
                saved[i].start = line->startColor;
                saved[i].end = line->endColor;
                line->startColor = line->endColor = eng::Vector4(1, 0, 1, 1);
                r->SetSharedMaterial(KeyMaterial());
            } else {
                // One key per material slot, so that no part of a mesh keeps its own look, and at
                // least one where the renderer has no materials.
                std::vector<std::shared_ptr<eng::Material>> keys(std::max<size_t>(1, saved[i].materials.size()),
                                                                 KeyMaterial());
                r->SetSharedMaterials(std::move(keys));
            }
        }
    }
    render.Render();
    Frame frame = render.ReadFrame();
    for (size_t i = 0; i < renderers.size(); ++i) {
        eng::Renderer* r = renderers[i];
        if (look == Look::Hidden) {
            r->SetEnabled(true);
        } else if (look == Look::Keyed) {
            // Runs for sprites too, whose materials were saved but not replaced; only their colour
            // needs restoring.
            r->SetSharedMaterials(saved[i].materials);
            if (auto* sprite = dynamic_cast<eng::SpriteRenderer*>(r)) sprite->color = saved[i].colour;
            if (auto* line = dynamic_cast<eng::LineRenderer*>(r)) {
                line->startColor = saved[i].start;
                line->endColor = saved[i].end;
            }
        }
    }
    return frame;
}

// Measures the pads first, then anchors, goals and trains, then the coins, and the lines last. The
// lines it draws stay on the board afterwards, so a second call on the same game would not start
// from the same picture.
BoardContrast::Report BoardContrast::MeasureBoard(eng::Engine& engine, MainGameManager& game) {
    Report report;
    StageManager* board = game.m_cStageManager.Get();
    if (!board) {
        report.error = "the game has no board";
        return report;
    }
    // Indexed by the value of Element, which the literal indexes below must follow. Slot 0 stays
    // empty, because each pad is measured from a list of its own.
    std::array<std::vector<eng::Renderer*>, kElementCount> groups;
    const std::vector<DrawArea*> areas = DrawAreas(*board);
    std::vector<std::vector<eng::Renderer*>> pads;
    for (DrawArea* area : areas) {
        // This reference holds only until the next emplace_back, so it must not be kept beyond
        // this pass.
        std::vector<eng::Renderer*>& pad = pads.emplace_back();
        if (eng::Transform* plate = area->transform()->Find("Plate")) CollectRenderers(plate, pad);
        for (const auto& anchor : area->m_cAnchorsData) {
            if (!anchor) continue;
            // The pad reaches under the anchor; the mark itself is the anchor, its touch
            // range and arrow are hints around it.
            CollectRenderers(anchor->transform()->Find("Socket"), pad);
            // The range takes the anchor's name once the anchor has started.
            const eng::Transform* range = anchor->_cAnchorRange.Get();
            CollectRenderers(anchor->transform(), groups[1],
                             {range ? range->gameObject()->name() : "Range", "Arrow", "Socket"});
        }
    }
    for (const auto& goal : board->_GoalObjArray) {
        if (!goal) continue;
        CollectRenderers(goal->transform()->Find("GoalUIRoot"), groups[2]);
        CollectRenderers(goal->transform()->Find("Number"), groups[3]);
    }
    if (TrainManager* trains = game._TrainManager.Get()) {
        for (const auto& set : trains->_proRunTrainArray()) {
            if (!set) continue;
            for (const auto& car : set->_AllTrainClassArray) {
                // The start arrow in front of the lead car is a cue of its own.
                if (car) CollectRenderers(car->transform(), groups[4], {"StartArrow"});
            }
        }
    }

    // The start arrows point from each train into the board; where a train starts next to
    // a draw area its arrow lies over the pad's edge and entry anchor. They are a cue of
    // their own, so the pieces are measured against the board without them.
    std::vector<eng::Renderer*> arrows;
    if (TrainManager* trains = game._TrainManager.Get()) {
        for (const auto& set : trains->_proRunTrainArray()) {
            if (!set) continue;
            if (eng::Transform* arrow = set->transform()->FindDeep("StartArrow")) CollectRenderers(arrow, arrows);
        }
    }
    // They stay off for all the measuring and come back just before the final picture.
    for (eng::Renderer* r : arrows) r->SetEnabled(false);

    auto measureGroup = [&](Element element, const std::vector<eng::Renderer*>& group, bool asOne) {
        // A kind of piece that the stage does not have is not reported as missing; that is for
        // renderers that exist but leave no piece large enough to measure.
        if (group.empty()) return;
        // The three pictures are taken without an engine step between them, so the game does not
        // move on and the differences come from the look alone.
        const Frame shown = DrawFrame(engine, group, Look::AsIs);
        const Frame hidden = DrawFrame(engine, group, Look::Hidden);
        const Frame keyed = DrawFrame(engine, group, Look::Keyed);
        if (!shown || !hidden || !keyed) {
            report.error = "nothing to render with";
            return;
        }
        report.picture = shown;
        std::vector<Figure> found = MeasurePieces(*shown, *hidden, *keyed, element, asOne);
        if (found.empty()) report.missing.push_back(element);
        report.figures.insert(report.figures.end(), found.begin(), found.end());
    };
    auto measure = [&](Element element) { measureGroup(element, groups[static_cast<size_t>(element)], false); };
    // What sits on the pad (its anchors and lines) is measured against the pad; the pad
    // itself against the board around it, in one piece with the sockets under its anchors.
    std::vector<eng::Renderer*> anchors;
    for (DrawArea* area : areas) {
        for (const auto& anchor : area->m_cAnchorsData) {
            // Leaves out just the sockets, so the touch range and arrow vanish together with the
            // anchor. The anchor group above holds neither of those two.
            if (anchor) CollectRenderers(anchor->transform(), anchors, {"Socket"});
        }
    }
    for (eng::Renderer* r : anchors) r->SetEnabled(false);
    // One call per pad, so that two pads side by side do not merge into one figure.
    for (const std::vector<eng::Renderer*>& pad : pads) measureGroup(Element::Pad, pad, true);
    for (eng::Renderer* r : anchors) r->SetEnabled(true);
    // Stops before Line, as no line has been drawn yet.
    for (int e = static_cast<int>(Element::Anchor); e < static_cast<int>(Element::Line); ++e)
        measure(static_cast<Element>(e));

    // The coins, only to hold their look against the anchors'.
    std::vector<eng::Renderer*> coins;
    if (eng::GameObject* layout = board->_FieldItemObj.Get()) {
        if (const auto* items = layout->GetComponent<FieldItemManager>()) {
            for (const auto& coin : items->_CoinTransList) CollectRenderers(coin.Get(), coins);
        }
    }
    if (!coins.empty()) {
        const Frame shown = DrawFrame(engine, coins, Look::AsIs);
        const Frame hidden = DrawFrame(engine, coins, Look::Hidden);
        const Frame keyed = DrawFrame(engine, coins, Look::Keyed);
        // The element is only a label here. Coins stay out of the figures, so their contrast is
        // not judged; they count through the comparison of looks below.
        if (shown && hidden && keyed) report.coins = MeasurePieces(*shown, *hidden, *keyed, Element::Anchor);
    }
    std::vector<Figure> anchorFigures;
    for (const Figure& f : report.figures) {
        if (f.element == Element::Anchor) anchorFigures.push_back(f);
    }
    report.looks = CompareAnchorsAndCoins(anchorFigures, report.coins);

    // Comes after the other pieces and the coins, as the strokes would lie over them in their
    // pictures.
    for (DrawArea* area : areas) DrawLines(*area);
    // The touch effects of the strokes would stand over the lines.
    if (ParticleManager* particles = ParticleManager::Instance()) particles->ParticleReset();
    for (DrawArea* area : areas) {
        // A slot without a finished stroke is passed over. If no stroke was finished at all, the
        // group stays empty and the line is not measured.
        for (const DrawArea::LineData& line : area->_DrawLineArray) {
            if (line._DrawStatus == DrawArea::LineData::DrawStatus::EndDraw && line.m_cLineRenderer)
                groups[5].push_back(line.m_cLineRenderer.Get());
        }
    }
    // A line runs from anchor to anchor and the arrows point along it; it has to stand
    // out from the pad, so the anchors (measured above) are left out of its picture.
    for (eng::Renderer* r : anchors) r->SetEnabled(false);
    measure(Element::Line);
    for (eng::Renderer* r : anchors) r->SetEnabled(true);
    for (eng::Renderer* r : arrows) r->SetEnabled(true);
    // With no renderers to change, this is the whole board with anchors, arrows and lines, and it
    // replaces the last group's picture.
    if (Frame whole = DrawFrame(engine, {}, Look::AsIs)) report.picture = whole;
    return report;
}

// Plays the game from the title up to the drawing phase of the given stage and measures it there.
// It replaces the preference store and the network probe, which are global, and resets both at the
// end, so it must not run beside another game in the same process.
BoardContrast::Report BoardContrast::MeasureStage(int stage, const std::function<void(eng::Engine&)>& attach) {
    Report report;
    eng::KeyValueStore store;
    // Set before the first SetInt, so that the stage number goes into this call's own store and
    // not into one set before.
    eng::PlayerPrefs::SetStore(&store);
    eng::PlayerPrefs::SetInt(ConstDefine::SAVENAME_STAGE_NUM, stage);
    // The board as the player draws on it: an idea card's rings go at the first line.
    eng::PlayerPrefs::SetInt(StageIdeaCard::SeenStageKey, stage);
    GameContentsAnimManager::ApplicationStartFlg = false;
    // A fixed answer, so the result does not depend on the machine's network.
    GlobalFunctionManager::SetReachabilityProbe(
        [] { return eng::NetworkReachability::Status::ReachableViaLocalAreaNetwork; });
    {
        eng::EngineOptions options;
        options.headless = false;
        eng::Engine engine(options);
        // Runs before the content is registered and the title boots, so whatever the caller adds
        // is there from the first scene.
        if (attach) attach(engine);
        RegisterGameContent(engine);
        engine.Boot("TitleScene");
        engine.StepFrames(60);
        eng::GameObject* start = eng::GameObject::Find("StartButton");
        auto* rect = start ? start->GetComponent<eng::RectTransform>() : nullptr;
        if (rect) {
            const eng::Vector2 at = eng::RectTransformUtility::GetScreenCenter(*rect);
            // Press and release each get a step of their own, so that they arrive in separate
            // frames as a tap.
            eng::Input::InjectTouch(eng::TouchPhase::Began, at);
            engine.Step();
            eng::Input::InjectTouch(eng::TouchPhase::Ended, at);
            engine.Step();
        }
        MainGameManager* game = MainGameManager::Instance();
        // The camera glides from the quarter view to the top view as the drawing begins.
        for (int i = 0; i < 300 && game; ++i) {
            const CameraControl* camera = game->_CameraControl.Get();
            if (game->m_ePhase == MainGameManager::PHASE::Draw && camera &&
                camera->_CurrentViewStatus == CameraControl::eViewType::Top &&
                camera->_CurrentMoveStatus == CameraControl::eMoveStatus::Stop)
                break;
            engine.Step();
        }
        engine.StepFrames(10);
        // Checked in the order of play, so the error names the first step that failed: without the
        // button, the later checks would fail as well.
        if (!rect) {
            report.error = "the title has no start button";
        } else if (!game || game->m_ePhase != MainGameManager::PHASE::Draw) {
            report.error = "the game did not reach the drawing phase";
        } else if (!game->m_cStageManager || game->m_cStageManager->PlayStageName != StageManager::StageName(stage)) {
            report.error = "the game did not load " + StageManager::StageName(stage);
        } else {
            report = MeasureBoard(engine, *game);
        }
        // The engine ends inside this block, while the store and the probe it uses are still in
        // place; they are taken away only below.
        engine.Quit();
    }
    GlobalFunctionManager::SetReachabilityProbe({});
    GameContentsAnimManager::ApplicationStartFlg = false;
    eng::PlayerPrefs::SetStore(nullptr);
    return report;
}
