#pragma once

#include <memory>
#include <vector>

#include "engine/core/Core.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

class CounterAnimController;
class SkinSelectManager;

// The shop's second shelf: board looks the player chooses and buys for coins (unlike the
// skins' random unlock), then uses on every stage. Row 0 is each stage's own colour.
// A purchase takes the coins and stores the look in one flush.
class BoardLookShelf : public eng::Component {
public:
    enum class Outcome { Used, Bought, TooDear, Unknown };

    // Uses look `id` (0: each stage's own), buying it first when it is not owned and the
    // coins reach its price. Stores and flushes what changed.
    static Outcome UseOrBuy(int id);
    // Stored status of a look (SkinPanel::STATUS values); row 0 is always owned.
    static int Status(int id);

    // ---- set by the screen's builder ----
    struct Row {
        eng::Ref<eng::Button> button;
        eng::Ref<eng::Image> face;
        eng::Ref<eng::Text> name;
        eng::Ref<eng::Text> state;  // price, USE or IN USE
        eng::Ref<eng::GameObject> coin;
    };
    eng::Ref<eng::GameObject> Panel;
    std::vector<Row> Rows;
    std::vector<int> Prices;  // per row; 0 for row 0
    // Faces: too dear, for sale, owned, in use.
    std::shared_ptr<eng::Sprite> LockedSprite, BuyableSprite, OwnedSprite, SelectedSprite;
    eng::Ref<CounterAnimController> Counter;
    eng::Ref<SkinSelectManager> Shop;

    void Open();
    void Close();
    void OnPushRow(int id);
    // Shows each row's state from the store.
    void Refresh();
};
